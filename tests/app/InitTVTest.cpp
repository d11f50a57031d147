// Loading a project behind the progress window, on projects made from the template, boxes
// and forms answered by the test.
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "app/ProgressFrm.h"
#include "app/ResistFrm.h"
#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/DateFormRepair.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "platform/vcl/ExceptionBox.h"
#include "model/StockSummary.h"
#include "model/StockValueRefresh.h"
#include "model/TVRegIni.h"
#include "model/UserPassword.h"
#include "model/ZipList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Exception.h"
#include "tests/app/ProjectOpenFixture.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QResizeEvent>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

class InitTV : public testing_support::ProjectOpenFixture {};

QString ReasonBox(const QString& reason)
{
    return QStringLiteral("起動処理に失敗しました。\n\n原因： [%1]\n\nデータが破損しているか、インストールが正常でない可能性があ"
                          "ります。\nTavrelを終了します。")
        .arg(reason);
}

// Records the progress line's width each time it changes while the progress window is up,
// as the percentage of the base line it stands for, with the time it was seen.
class ProgressRecorder : public QObject {
public:
    ProgressRecorder() { qApp->installEventFilter(this); }
    ~ProgressRecorder() override { qApp->removeEventFilter(this); }

    std::vector<int> Percents;
    qint64 ZeroAtMs = -1; // when progress 0 was shown
    QElapsedTimer Clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && ProgressForm && watched == ProgressForm->ProgressLabel) {
            const int width = static_cast<QResizeEvent*>(event)->size().width();
            const int base = ProgressForm->BaseLabel->width();
            // Back from the width to the percentage that gives it.
            for (int percent = 0; percent <= 100; ++percent)
                if (percent * base / 100 == width && width != 1) {
                    Percents.push_back(percent);
                    if (percent == 0 && ZeroAtMs < 0)
                        ZeroAtMs = Clock.elapsed();
                    break;
                }
        }
        return false;
    }
};

TEST_F(InitTV, LoadsEverySharedListBehindTheProgressWindowForAtLeastASecondAfterTheLogo)
{
    TVRegItems().WriteString(u"ABC", u"SRCHBUTTON", u"OrgSrchBtn02");
    CloseProject();
    ProgressRecorder recorder;
    recorder.Clock.start();
    ASSERT_EQ(ProgressForm, nullptr);
    ASSERT_TRUE(ManageForm->InitTV(false));
    const qint64 endMs = recorder.Clock.elapsed();

    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_EQ(recorder.Percents, (std::vector<int>{0, 10, 30, 40, 50, 60, 70, 80, 90, 95, 100}));
    ASSERT_GE(recorder.ZeroAtMs, 0);
    EXPECT_GE(endMs - recorder.ZeroAtMs, 1000); // the real clock: the window is seen that long

    // The open project is the element of the list read again.
    ASSERT_NE(SelectAnken, nullptr);
    EXPECT_EQ(SelectAnken->symbol, QStringLiteral("ABC"));
    EXPECT_TRUE(SelectAnken >= AnkenList.data() && SelectAnken < AnkenList.data() + AnkenList.size());
    EXPECT_NE(DB.GetDataBase(), nullptr);

    // The sums of every goods number, the goods under stocktaking from their histories; the
    // rows are left to the list that shows them.
    EXPECT_TRUE(Stock.empty());
    EXPECT_EQ(InventoryList, (std::set<UnicodeString>{QStringLiteral("G2")}));
    ClsStockData counted;
    counted.品番 = QStringLiteral("G2");
    Tavrel::ApplyStockSummary(AllSSList, AllWSList, counted);
    EXPECT_EQ(counted.在庫数.value, 2) << "the stock counts from the stocktaking";
    ASSERT_EQ(StockPlaceMaster.size(), 1u);
    EXPECT_EQ(StockPlaceMaster[0].保管場所, QStringLiteral("棚A"));
    ASSERT_EQ(ShipmentNameMaster.size(), 1u);
    EXPECT_FALSE(DSets.empty());
    EXPECT_FALSE(FolderSetList.empty());
    ASSERT_NE(SelectFolderSet, nullptr);
    EXPECT_EQ(SelectFolderSet->FSID, QStringLiteral("STANDARD"));
    ASSERT_TRUE(SelectStockFolder.IsSelected());
    EXPECT_EQ(SelectStockFolder.ID(), 0);

    // The main window's grid and search buttons.
    EXPECT_TRUE(MainForm->OrgSrchBtn02->Down());
    EXPECT_FALSE(MainForm->AllSrchBtn->Down());
    EXPECT_GT(MainForm->StockGrid->ColCount(), 1);
    EXPECT_EQ(MainForm->StockGrid->RowHeights(0), ColorInf.STOCKGRID_TITLE_ROW_HEIGHT);
    ASSERT_GE(MainForm->CheckOffImageId, 0);
    ASSERT_GE(MainForm->CheckOnImageId, 0);
    EXPECT_NE(MainForm->CheckOffImageId, MainForm->CheckOnImageId);
    EXPECT_EQ(vcl::ApplicationTitle(), QStringLiteral("Tavrel Zodazoruzivi Revarir"));
    // The desktop appends Qt's display name to every window's title, where a narrow dialog's
    // title bar cut its own words for it.
    EXPECT_NE(QApplication::applicationDisplayName(), QStringLiteral("Tavrel Zodazoruzivi Revarir"));
}

TEST_F(InitTV, TheZipTableIsLeftForItsFirstLookUp)
{
    testing_support::TempFolder temp;
    const QString path = temp.Write(QStringLiteral("zip.csv"), QByteArray("1000001,a,b,c\r\n"));
    int reads = 0;
    testing_support::ScopedSeam source(Tavrel::SetZipListSource, [&] {
        ++reads;
        return path;
    });
    ZipList.clear();
    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false));
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(ZipList.empty());

    UnicodeString prefecture, city, town;
    ASSERT_TRUE(Tavrel::GetAdressFromZipCode(QStringLiteral("1000001"), prefecture, city, town));
    EXPECT_EQ(prefecture + city + town, QStringLiteral("abc"));
    EXPECT_EQ(reads, 1);
    ZipList.clear();
}

TEST_F(InitTV, AnUnknownSearchButtonPressesTheAllSearch)
{
    TVRegItems().WriteString(u"ABC", u"SRCHBUTTON", u"NoSuchButton");
    MainForm->OrgSrchBtn01->SetDown(true);
    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false));
    EXPECT_TRUE(MainForm->AllSrchBtn->Down());
    for (TSpeedButton* button : {MainForm->OrgSrchBtn00, MainForm->OrgSrchBtn01, MainForm->OrgSrchBtn02, MainForm->OrgSrchBtn03})
        EXPECT_FALSE(button->Down()) << button->objectName().toStdString();
}

TEST_F(InitTV, TheClearedPasswordMarkAndBlanksAskForNothing)
{
    for (const char* stored : {"VOID_CODE417", " VOID_CODE417  ", "   "}) {
        SCOPED_TRACE(stored);
        if (!DB.GetDataBase())
            ReopenProject();
        Project().Execute(QStringLiteral("UPDATE ユーザ SET PASS='%1' WHERE USER='ADMIN'").arg(QString::fromLatin1(stored)));
        CloseProject();
        ScriptedModal modal; // any dialog fails the test
        ScriptedBoxes boxes;
        ASSERT_TRUE(ManageForm->InitTV(false));
        EXPECT_TRUE(modal.Shown().empty());
        EXPECT_EQ(Project().Rows(QStringLiteral("SELECT PASS FROM ユーザ WHERE USER='ADMIN'")).at(0).at(0),
                  QString::fromLatin1(stored).trimmed() == QStringLiteral("VOID_CODE417") ? QString()
                                                                                         : QString::fromLatin1(stored));
        CloseProject();
    }
}

// Another copy sets a password while this one finds the old marker and waits to clear it:
// the password stays, and this copy asks for it.
TEST_F(InitTV, APasswordAnotherCopySetsOverTheClearedMarkStaysAndIsAsked)
{
    Project().Execute(QStringLiteral("UPDATE ユーザ SET PASS='VOID_CODE417' WHERE USER='ADMIN'"));
    const QString path = Project().DataBasePath();
    CloseProject();
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    ASSERT_TRUE(other.GetDataBaseFromPath(path, false, false, Tavrel::GetProjectDBPassword()));
    ASSERT_TRUE(other.BeginTrans());
    ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE ユーザ SET PASS='SECRET' WHERE USER='ADMIN'")));
    // Committed while this copy, having read the marker, waits for the lock to clear it.
    std::thread commit([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        EXPECT_TRUE(other.CommitTrans());
    });
    ScriptedModal modal;
    modal.On<TResistForm>([](TResistForm& shown) {
        shown.PasswordEdit->SetText(QStringLiteral("SECRET"));
        shown.UserResistBtn->click();
    });
    ScriptedBoxes boxes;
    const bool loaded = ManageForm->InitTV(false);
    commit.join();
    other.Close();

    EXPECT_TRUE(loaded);
    EXPECT_EQ(modal.Shown(), (std::vector<QString>{QStringLiteral("TResistForm")}));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("SECRET")));
    EXPECT_FALSE(Tavrel::CheckPassWord(QString()));
}

TEST_F(InitTV, AProtectedProjectLoadsOnlyAfterTheRightPassword)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("SECRET")));
    CloseProject();
    ScriptedModal modal;
    modal.Cancels<TResistForm>();
    EXPECT_FALSE(ManageForm->InitTV(false));
    EXPECT_EQ(DB.GetDataBase(), nullptr) << "closed again";
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_TRUE(Stock.empty());

    modal.On<TResistForm>([](TResistForm& shown) {
        shown.PasswordEdit->SetText(QStringLiteral(" SECRET "));
        shown.UserResistBtn->click();
    });
    EXPECT_TRUE(ManageForm->InitTV(false));
    EXPECT_EQ(modal.Shown(), (std::vector<QString>{QStringLiteral("TResistForm"), QStringLiteral("TResistForm")}));
    EXPECT_EQ(InventoryList.size(), 1u) << "the stock step ran";
}

TEST_F(InitTV, AnInconsistentColumnTableIsResetOnYesAndFailsTheLoadOnNo)
{
    MakeUnreadable(QStringLiteral("表示設定"));
    CloseProject();
    const QString question = QStringLiteral("「表示設定」のデータに不整合があります。\nインストール時の設定に戻しますか(在庫情報データは保持されます)\nいいえの場合はTavrelを終了します。");
    {
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDNO).Answer(vcl::IDOK);
        EXPECT_FALSE(ManageForm->InitTV(false));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, question);
        EXPECT_EQ(boxes.Shown()[1].text, ReasonBox(QStringLiteral("DBテーブル読み込み失敗(表示設定)")));
        EXPECT_EQ(boxes.Shown()[1].icon, vcl::MsgIcon::Error);
        EXPECT_EQ(ProgressForm, nullptr);
        EXPECT_EQ(DB.GetDataBase(), nullptr);
    }
    {
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDYES);
        EXPECT_TRUE(ManageForm->InitTV(false));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, question);
        EXPECT_FALSE(DSets.empty());
        EXPECT_EQ(InventoryList.size(), 1u) << "the stock step ran";
    }
}

// While the question is open another copy returns the table to order and its person
// widens a column: Yes then leaves the table as it is now and reads it.
TEST_F(InitTV, ATableAnotherCopyPutRightWhileAskingIsNotReset)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("SECRET")));
    CloseProject();
    // The table cannot be read by this copy from the password on, until the question.
    ScriptedModal modal;
    modal.On<TResistForm>([](TResistForm& shown) {
        DB.GetDataBase()->SetRefusals({.ReadTable = QStringLiteral("表示設定")});
        shown.PasswordEdit->SetText(QStringLiteral("SECRET"));
        shown.UserResistBtn->click();
    });
    ScriptedBoxes boxes;
    boxes.AnswerAfter(
        [] {
            DB.GetDataBase()->SetRefusals({});
            nsDAODataBase other;
            ASSERT_TRUE(other.Init());
            ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
            for (const QString& sql : {QStringLiteral("DELETE FROM 表示設定 WHERE 項目='品番'"),
                                       QStringLiteral("INSERT INTO 表示設定 VALUES('品番','品番',1,3,123)")})
                EXPECT_TRUE(other.ExecuteCount(sql).has_value()) << other.LastError().toStdString();
            other.Close();
        },
        vcl::IDYES);
    ASSERT_TRUE(ManageForm->InitTV(false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("「表示設定」のデータに不整合があります。\nインストール時の設定に戻しますか(在庫情報データは保持されます)\nいいえの場合はTavrelを終了します。"));
    EXPECT_EQ(Project().Rows(QStringLiteral("SELECT 表示幅 FROM 表示設定 WHERE 項目='品番'")),
              (std::vector<QStringList>{{QStringLiteral("123")}}));
    ASSERT_GT(DSets.size(), size_t(dfGoodsTurn));
    EXPECT_EQ(DSets[dfGoodsTurn].Width, 123);
}

TEST_F(InitTV, AnUnreadableOrMissingTableFailsTheLoadWithItsReason)
{
    const struct {
        const char* table;
        const char* reason;
        bool dropped; // else unreadable
    } cases[] = {
        {"出庫先マスタ", "出庫先マスタ", false}, {"保管場所マスタ", "保管場所マスタ", false},
        {"入力対象", "入力対象データ", false},   {"在庫データ", "在庫データ", false},
        {"出庫先マスタ", "出庫先マスタ", true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.table);
        SCOPED_TRACE(c.table + std::string(c.dropped ? " dropped" : " unreadable"));
        ReopenProject();
        if (c.dropped)
            Project().Execute(QStringLiteral("DROP TABLE %1").arg(name));
        else
            MakeUnreadable(name);
        CloseProject();
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        EXPECT_FALSE(ManageForm->InitTV(false));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, ReasonBox(QStringLiteral("DBテーブル読み込み失敗(%1)").arg(QString::fromUtf8(c.reason))));
        EXPECT_EQ(ProgressForm, nullptr);
        EXPECT_EQ(DB.GetDataBase(), nullptr);
        if (c.dropped)
            continue;
        // Readable again for the next case.
        ReopenProject();
        Project().Execute(QStringLiteral("DROP VIEW %1").arg(name));
        Project().Execute(QStringLiteral("ALTER TABLE %1_old RENAME TO %1").arg(name));
        CloseProject();
    }
}

TEST_F(InitTV, AProjectNoLongerRegisteredFailsTheLoad)
{
    Tavrel::SetSelAnken(QStringLiteral("GONE"));
    CloseProject();
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    EXPECT_FALSE(ManageForm->InitTV(false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, ReasonBox(QStringLiteral("在庫案件[GONE]は登録されていません")));
    EXPECT_EQ(SelectAnken, nullptr);
    EXPECT_EQ(DB.GetDataBase(), nullptr);
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(InitTV, AMissingDatabaseShowsItsOwnBoxOnly)
{
    CloseProject();
    ASSERT_TRUE(QFile::remove(Project().DataBasePath()));
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    EXPECT_FALSE(ManageForm->InitTV(false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("選択した在庫案件のデータベースファイル[%1]のオープンに失敗しました。")
                                     .arg(Project().DataBasePath()));
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(InitTV, AnExceptionDuringTheLoadStillFreesTheProgressWindow)
{
    MakeUnreadable(QStringLiteral("出庫表示設定"));
    CloseProject();
    testing_support::ScopedSeam throwing(vcl::SetMessageBoxResponder, [](const vcl::MessageBoxRequest&) -> vcl::MessageBoxReply {
        EXPECT_NE(ProgressForm, nullptr) << "asked behind the progress window";
        throw Exception(QStringLiteral("設定を読めません"));
    });
    EXPECT_THROW(ManageForm->InitTV(false), Exception);
    EXPECT_EQ(ProgressForm, nullptr);
}

} // namespace

// A project whose stored stock values an earlier reckoning wrote (the intake's own costs less
// the shipped quantity at today's cost) has them worked out once, on its first opening by this
// version, as the summary update stores them: G1, 5 in stock at 100, stored 1,200, gets 500;
// G3, 1 at 50.5, gets 50.5 (stored 50); G2 has no cost and keeps none. All rows are written in
// one transaction or none: a row refused leaves every row as it was and the flag off, and the
// opening goes on; the next opening does the work. Once done, an opening changes nothing.
TEST_F(InitTV, StoredStockValuesOfAnOldProjectAreWorkedOutOnceOnItsFirstOpening)
{
    Project().Execute(QStringLiteral("UPDATE 在庫データ SET 原価=100, 在庫金額=1200 WHERE 品番='G1'"));
    Project().Execute(QStringLiteral("UPDATE 在庫データ SET 原価=50.5, 在庫金額=50 WHERE 品番='G3'"));
    Project().Execute(QStringLiteral("CREATE TRIGGER 拒否 BEFORE UPDATE OF 在庫金額 ON 在庫データ WHEN NEW.品番='G3' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const auto values = [this] {
        std::vector<QString> out;
        for (const QStringList& row : Project().Rows(QStringLiteral("SELECT 在庫金額 FROM 在庫データ ORDER BY 品番")))
            out.push_back(row.at(0));
        return out;
    };
    const auto fixed = [] { return TVRegItems().ReadBool(u"ABC", Tavrel::kStockValueFixed, false); };
    ASSERT_FALSE(fixed());

    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false)) << "a refused row does not stop the opening";
    EXPECT_EQ(values(), (std::vector<QString>{u"1200"_qs, QString(), u"50"_qs})) << "no row written";
    EXPECT_FALSE(fixed());

    Project().Execute(QStringLiteral("DROP TRIGGER 拒否"));
    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false));
    EXPECT_EQ(values(), (std::vector<QString>{u"500"_qs, QString(), u"50.5"_qs}));
    EXPECT_TRUE(fixed());

    Project().Execute(QStringLiteral("UPDATE 在庫データ SET 在庫金額=7 WHERE 品番='G1'"));
    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false));
    EXPECT_EQ(values().front(), u"7"_qs) << "worked out once only";
}

// A project whose stored sums of an item with goods returned to its supplier an earlier
// reckoning wrote has them stored again once, on its first opening by this version, as the
// summary update stores them: G1, 20 in at 100, 1 shipped for 300 and 2 returned with their
// refund, gets 出庫数 3 (what left the stock), 在庫数 17, 在庫金額 1,700 and the sales price 300
// (the refund is no sale), whether its row held 出庫数 without the returns or the sales price
// with the refunds. G3, which has no return, keeps its row as stored. Once done, an opening
// changes nothing.
TEST_F(InitTV, StoredSumsOfItemsWithReturnsAreWorkedOutOnceOnTheFirstOpening)
{
    Project().Execute(QStringLiteral("UPDATE 在庫データ SET 原価=100 WHERE 品番='G1'"));
    Project().Execute(QStringLiteral("INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別,原価) "
                                     "VALUES ('{W9}','G1',20,'2026/06/01','090000',0,100)"));
    Project().Execute(QStringLiteral("INSERT INTO 販売データ (ID,品番,出庫数,販売価格,販売日,時刻,種別) "
                                     "VALUES ('{S1}','G1',1,300,'2026/06/02','090000',2)"));
    Project().Execute(QStringLiteral("INSERT INTO 販売データ (ID,品番,出庫数,販売価格,販売日,時刻,種別) "
                                     "VALUES ('{S2}','G1',2,100,'2026/06/03','090000',3)"));
    Project().Execute(QStringLiteral("UPDATE 在庫データ SET 出庫数=9, 販売価格=9 WHERE 品番='G3'"));
    const auto stored = [this](const QString& goods) {
        return Project().Rows(
            QStringLiteral("SELECT quote(出庫数),quote(在庫数),quote(在庫金額),quote(販売価格) FROM 在庫データ WHERE 品番='%1'")
                .arg(goods));
    };
    const std::vector<QStringList> right{{u"3"_qs, u"17"_qs, u"1700"_qs, u"300"_qs}};
    const auto fixed = [] { return TVRegItems().ReadBool(u"ABC", Tavrel::kReturnSumsFixed, false); };
    const struct {
        const char* what;
        QString shipped, salesPrice;
    } earlier[] = {{"returns left out of the shipped quantity", u"1"_qs, u"300"_qs},
                   {"refunds in the sales price", u"3"_qs, u"500"_qs}};
    for (const auto& e : earlier) {
        SCOPED_TRACE(e.what);
        TVRegItems().WriteBool(u"ABC", Tavrel::kReturnSumsFixed, false);
        Project().Execute(QStringLiteral("UPDATE 在庫データ SET 出庫数=%1, 在庫数=17, 在庫金額=1700, 販売価格=%2 WHERE 品番='G1'")
                              .arg(e.shipped, e.salesPrice));
        CloseProject();
        ASSERT_TRUE(ManageForm->InitTV(false));
        EXPECT_EQ(stored(u"G1"_qs), right);
        EXPECT_EQ(stored(u"G3"_qs), (std::vector<QStringList>{{u"9"_qs, u"1"_qs, u"NULL"_qs, u"9"_qs}}));
        EXPECT_TRUE(fixed());
    }

    Project().Execute(QStringLiteral("UPDATE 在庫データ SET 出庫数=1 WHERE 品番='G1'"));
    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false));
    EXPECT_EQ(stored(u"G1"_qs).front().front(), u"1"_qs) << "worked out once only";
}

// A project an earlier take-over of the free edition's data stored with the old files' dates
// ("2026/1/5"), or with a time written "9:30", has them written in the program's own form on
// its first opening by this version, and the sums of their items stored again: G1, 10 in on
// 2026/1/5, 1 shipped on 2026/1/6 and counted 7 on 2026/01/10, read as text had the count
// before the intake and 17 in stock. A text that is no date, a null and a single blank stay as
// they are, so do the rows already in the program's form, and the sums of items none of whose
// rows changed. While another copy holds the write lock nothing is written and the opening goes
// on; the next opening writes them, and once done an opening changes nothing.
TEST_F(InitTV, DatesAnEarlierTakeOverStoredInAnotherFormAreWrittenInTheProgramsFormOnce)
{
    for (const char* sql : {
             "UPDATE 在庫データ SET 原価=1000, 在庫数=17, 在庫金額=17000, 仕入日='2026/1/5', 初回仕入日='2026-1-5' "
             "WHERE 品番='G1'",
             "UPDATE 在庫データ SET 在庫数=99, 仕入日='2026/13/45' WHERE 品番='G3'",
             "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別) VALUES ('{W3}','G1',10,'2026/1/5','9:30',0)",
             "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別) VALUES ('{W4}','G1',7,'2026/01/10','090000',4)",
             "INSERT INTO 販売データ (ID,品番,出庫数,販売価格,販売日,時刻,種別) "
             "VALUES ('{S1}','g1',1,300,'２０２６/１/６','120000',2)",
             "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別) VALUES ('{W5}','G3',1,'2026/13/45',NULL,0)",
             "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別) VALUES ('{W6}','G3',1,'不明',' ',0)",
         })
        Project().Execute(QString::fromUtf8(sql));
    // The other reckonings of the first opening are done: only the dates are left.
    TVRegItems().WriteBool(u"ABC", Tavrel::kStockValueFixed, true);
    TVRegItems().WriteBool(u"ABC", Tavrel::kReturnSumsFixed, true);
    const auto cells = [this] {
        std::vector<QStringList> out;
        for (const QString& sql : {u"SELECT ID,quote(日付),quote(時刻),入庫数 FROM 入庫履歴 ORDER BY ID"_qs,
                                   u"SELECT ID,quote(販売日),quote(時刻),品番 FROM 販売データ ORDER BY ID"_qs,
                                   u"SELECT 品番,quote(仕入日),quote(初回仕入日),quote(在庫数),quote(在庫金額) FROM 在庫データ "
                                   u"ORDER BY 品番"_qs})
            for (const QStringList& row : Project().Rows(sql))
                out.push_back(row);
        return out;
    };
    const std::vector<QStringList> before = cells();
    const std::vector<QStringList> after{
        {u"{W1}"_qs, u"'2026/06/01'"_qs, u"'090000'"_qs, u"3"_qs},
        {u"{W2}"_qs, u"'2026/06/10'"_qs, u"'090000'"_qs, u"2"_qs},
        {u"{W3}"_qs, u"'2026/01/05'"_qs, u"'093000'"_qs, u"10"_qs},
        {u"{W4}"_qs, u"'2026/01/10'"_qs, u"'090000'"_qs, u"7"_qs},
        {u"{W5}"_qs, u"'2026/13/45'"_qs, u"NULL"_qs, u"1"_qs},
        {u"{W6}"_qs, u"'不明'"_qs, u"' '"_qs, u"1"_qs},
        {u"{S1}"_qs, u"'2026/01/06'"_qs, u"'120000'"_qs, u"g1"_qs},
        {u"G1"_qs, u"'2026/01/05'"_qs, u"'2026/01/05'"_qs, u"7"_qs, u"7000"_qs},
        {u"G2"_qs, u"NULL"_qs, u"NULL"_qs, u"5"_qs, u"NULL"_qs},
        {u"G3"_qs, u"'2026/13/45'"_qs, u"NULL"_qs, u"99"_qs, u"NULL"_qs},
    };
    const auto fixed = [] { return TVRegItems().ReadBool(u"ABC", Tavrel::kDateFormsFixed, false); };
    ASSERT_FALSE(fixed());

    {
        const testing_support::AnotherCopyWriting other;
        CloseProject();
        ASSERT_TRUE(ManageForm->InitTV(false)) << "a project another copy writes to still opens";
        EXPECT_EQ(cells(), before) << "nothing written";
        EXPECT_FALSE(fixed());
    }

    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false));
    EXPECT_EQ(cells(), after);
    EXPECT_TRUE(fixed());

    Project().Execute(u"UPDATE 入庫履歴 SET 日付='2026/1/5' WHERE ID='{W3}'"_qs);
    CloseProject();
    ASSERT_TRUE(ManageForm->InitTV(false));
    EXPECT_EQ(cells().at(2).at(1), u"'2026/1/5'"_qs) << "written once only";
}
