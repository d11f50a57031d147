// The stock import's ends other than a commit: a cancel pressed during the run, and an
// exception raised between rows. Both leave the project, Stock and the image store as they
// were, and no transaction open. And a refused row among many rows, dropped alone.
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/exchange/ImportPattern.h"
#include "model/exchange/StockImport.h"
#include "platform/vcl/ComCtrls.h"
#include "model/imaging/ImagePaths.h"
#include "platform/vcl/Exception.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/exchange/ImportProject.h"
#include "model/MovementCommit.h"
#include "platform/vcl/WholeFile.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/SmallDisk.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

class StockImportRun : public testing_support::ImportProject {
protected:
    void SetUp() override
    {
        ImportProject::SetUp();
        AddStock(u"OLD"_s, u"仕入個数"_s, u"5"_s);
        ShowMainWindow();
    }
    std::vector<QStringList> State() const
    {
        auto rows = Rows(u"SELECT 品番,商品名,仕入個数,在庫数 FROM 在庫データ ORDER BY 品番"_s);
        const auto history = Rows(u"SELECT 品番,入庫数 FROM 入庫履歴 ORDER BY 品番"_s);
        rows.insert(rows.end(), history.begin(), history.end());
        rows.push_back({QString::number(Stock.size())});
        return rows;
    }
    // The rows imported through the links without the dialog, their lines counted from firstLine.
    static Tavrel::StockImportResult ImportRows(const std::vector<std::vector<UnicodeString>>& rows,
                                                std::vector<Tavrel::StockImportLink> links,
                                                ClsWarehousingHistoryList& history, int firstLine = 1)
    {
        Tavrel::StockImportRequest request;
        request.Links = std::move(links);
        request.Rows = &rows;
        request.FirstLine = firstLine;
        request.GridRowCount = 2 + static_cast<int>(rows.size());
        request.History = &history;
        return Tavrel::ImportStockRows(request);
    }
    static int StoredFiles()
    {
        int n = 0;
        for (QDirIterator it(Tavrel::GetImageRootPath(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++n;
        return n;
    }
};

TEST_F(StockImportRun, ACancelDuringTheRunUndoesItAndKeepsTheDialogOpen)
{
    input_.Write(u"p.jpg"_s, QByteArray(300, 'j'));
    QString csv = u"品番,商品名,仕入個数,写真１\r\nOLD,変えた,2,p.jpg\r\n"_s;
    for (int i = 0; i < 8; ++i)
        csv += u"NEW-%1,新,1,p.jpg\r\n"_s.arg(i);
    const auto before = State();
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDOK);
    CancelledRun run;
    int filesMidway = 0;
    RunStockCommand(WriteCsv(csv), [&](TInportForm& form) {
        run = RunAndCancel(form, [&] { filesMidway = StoredFiles(); });
    });
    EXPECT_TRUE(run.open);
    EXPECT_TRUE(run.enabled);
    EXPECT_TRUE(run.hidden);
    EXPECT_GT(filesMidway, 0);
    EXPECT_EQ(boxes_.Last().text, u"在庫データ取り込みはユーザによって中断されました。\n在庫情報に変更はありません。"_s);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(StoredFiles(), 0);
    EXPECT_TRUE(InportForm->WareHistList.empty());
    OtherCopyWrites();
}

// While the import runs only its cancel takes input: a click on the first-row box or on 削除,
// a key in the dialog or a click on the main window changes nothing and opens no box.
TEST_F(StockImportRun, ClicksDuringTheRunChangeNothingButTheCancel)
{
    QString csv = u"品番,商品名,仕入個数\r\n"_s;
    for (int i = 0; i < 8; ++i)
        csv += u"NEW-%1,新,1\r\n"_s.arg(i);
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDOK);
    bool checkedBefore = false, checkedDuring = false, changedBefore = false, changedDuring = true;
    int pressed = 0;
    RunStockCommand(WriteCsv(csv), [&](TInportForm& form) {
        checkedBefore = form.FirstRowItemNameChkBox->Checked();
        changedBefore = form.LinkChanged;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, &form, [&] {
            if (pressed++ != 2)
                return;
            QTest::mouseClick(form.FirstRowItemNameChkBox, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(form.DeleteBtn, Qt::LeftButton);
            QTest::keyClick(&form, Qt::Key_Escape);
            QTest::mouseClick(MainForm, Qt::LeftButton);
            checkedDuring = form.FirstRowItemNameChkBox->Checked();
            changedDuring = form.LinkChanged;
        });
        ticker.start();
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrOk);
    });
    EXPECT_GT(pressed, 2);
    EXPECT_EQ(checkedDuring, checkedBefore);
    EXPECT_EQ(changedDuring, changedBefore);
    EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。"_s);
    EXPECT_EQ(Rows(u"SELECT 品番 FROM 在庫データ WHERE 品番 LIKE 'NEW-*'"_s).size(), 8u);
}

// A run with a saved pattern chosen: a click on the first-row box and on 削除 while it runs
// would rebuild the rows being read and delete the pattern inside the run's transaction. The
// run ends as the same run without the clicks, and the pattern stays.
TEST_F(StockImportRun, ClicksOnTheBoxAndDeleteDuringTheRunLeaveTheSameRowsAndSums)
{
    typImportPatternMaster pattern{{}, u"InportForm"_s, 0, u"数だけ"_s, 0, {{u"品番"_s, u"品番"_s}, {u"仕入個数"_s, u"仕入個数"_s}}};
    ASSERT_TRUE(Tavrel::SaveImportPattern(u"InportForm"_s, pattern));
    const testing_support::ScopedGlobal<RateStru> rate(RateInf);
    RateInf.STOCKCSVPATTERN = pattern.ID;
    QString csv = u"品番,仕入個数\r\n"_s;
    for (int i = 0; i < 8; ++i)
        csv += u"Q-%1,1\r\n"_s.arg(i);
    const QString path = WriteCsv(csv);
    const auto outcome = [this] {
        auto rows = Rows(u"SELECT 品番,仕入個数,在庫数 FROM 在庫データ WHERE 品番 LIKE 'Q-*' ORDER BY 品番"_s);
        const auto history = Rows(u"SELECT 品番,count(*),sum(入庫数) FROM 入庫履歴 GROUP BY 品番 ORDER BY 品番"_s);
        rows.insert(rows.end(), history.begin(), history.end());
        return rows;
    };
    std::vector<QStringList> without;
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click);
        Exec(u"DELETE FROM 在庫データ WHERE 品番 LIKE 'Q-*'"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        boxes_.Answer(vcl::IDOK);
        int ticks = 0;
        RunStockCommand(path, [&](TInportForm& form) {
            ASSERT_EQ(form.PatternCBox->ItemIndex(), 1);
            QTimer ticker;
            ticker.setInterval(0);
            QObject::connect(&ticker, &QTimer::timeout, &form, [&] {
                if (++ticks != 3 || !click)
                    return;
                QTest::mouseClick(form.FirstRowItemNameChkBox, Qt::LeftButton, {}, QPoint(5, 5));
                QTest::mouseClick(form.DeleteBtn, Qt::LeftButton);
            });
            ticker.start();
            form.OkBtn->click();
            EXPECT_EQ(form.ModalResult(), mrOk);
        });
        EXPECT_GT(ticks, 3);
        EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。"_s);
        if (!click)
            without = outcome();
        else
            EXPECT_EQ(outcome(), without);
    }
    ASSERT_EQ(without.size(), 16u);
    EXPECT_EQ(without.front(), (QStringList{u"Q-0"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(without.back(), (QStringList{u"Q-7"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(Rows(u"SELECT NAME FROM 取込パターンマスタ"_s), (std::vector<QStringList>{{u"数だけ"_s}}));
    OtherCopyWrites();
}

TEST_F(StockImportRun, AnExceptionBetweenRowsRollsBackAndNamesItsReason)
{
    const auto before = State();
    const std::vector<std::vector<UnicodeString>> rows{{u"OLD"_s, u"1"_s}, {u"N-1"_s, u"2"_s}, {u"N-2"_s, u"3"_s}, {u"N-3"_s, u"4"_s}};
    ClsWarehousingHistoryList history;
    for (const int at : {2, 4}) {
        SCOPED_TRACE(at);
        Tavrel::StockImportRequest request;
        request.Links = {{dfGoodsTurn, u"品番"_s, 0}, {dfPurchaseCount, u"仕入個数"_s, 1}};
        request.Rows = &rows;
        request.GridRowCount = 6;
        request.History = &history;
        int row = 0;
        request.CancelRequested = [&] {
            if (++row == at)
                throw Exception(u"途中の失敗"_s);
            return false;
        };
        const Tavrel::StockImportResult result = Tavrel::ImportStockRows(request);
        EXPECT_EQ(result.Outcome, Tavrel::StockImportResult::End::Failed);
        EXPECT_EQ(result.Error, u"途中の失敗"_s);
        EXPECT_EQ(State(), before);
        EXPECT_TRUE(history.empty());
        OtherCopyWrites();
    }
}

// A refused row among more rows than a small batch: the run's single batch is undone, the
// rows are written again in small batches and the refused one is dropped alone; the running
// numbers are drawn again, with no gap.
TEST_F(StockImportRun, ARefusedRowAmongManyIsDroppedAloneAndTheNumbersDrawnAgain)
{
    Exec(u"CREATE TRIGGER refuse_bad BEFORE INSERT ON 入庫履歴 WHEN NEW.品番='BAD' "
         u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    std::vector<std::vector<UnicodeString>> rows;
    for (int i = 0; i < 150; ++i)
        rows.push_back({i == 100 ? u"BAD"_s : i == 120 ? u"OLD"_s : u"N-%1"_s.arg(i, 3, 10, QChar(u'0')), u"1"_s});
    const int next = Rows(u"SELECT 番号 FROM 通し番号テーブル"_s).at(0).at(0).toInt(); // the next number drawn
    ClsWarehousingHistoryList history;
    const Tavrel::StockImportResult result =
        ImportRows(rows, {{dfGoodsTurn, u"品番"_s, 0}, {dfPurchaseCount, u"仕入個数"_s, 1}}, history);
    ASSERT_EQ(result.Outcome, Tavrel::StockImportResult::End::Committed);
    EXPECT_EQ(result.Imported, 149);
    EXPECT_EQ(result.Skipped, 1);
    EXPECT_EQ(result.SkippedGoods, std::vector<UnicodeString>{u"BAD"_s});
    EXPECT_EQ(history.size(), 149u);
    EXPECT_EQ(Rows(u"SELECT count(*) FROM 在庫データ WHERE 品番 <> 'BAD'"_s).at(0).at(0), u"149"_s);
    EXPECT_EQ(Rows(u"SELECT count(*) FROM 入庫履歴 WHERE 品番 <> 'BAD'"_s).at(0).at(0), u"149"_s);
    EXPECT_TRUE(Rows(u"SELECT 品番 FROM 在庫データ WHERE 品番 = 'BAD' UNION ALL SELECT 品番 FROM 入庫履歴 WHERE 品番 = 'BAD'"_s).empty());
    // 148 new items take a number for their stock row and one for their warehousing, the held
    // one a number for its warehousing: each drawn once, in a row.
    QStringList numbers;
    for (const QStringList& row : Rows(u"SELECT 通し番号 FROM 在庫データ WHERE 品番 <> 'OLD' UNION ALL "
                                       u"SELECT 通し番号 FROM 入庫履歴 ORDER BY 1"_s))
        numbers << row.at(0);
    QStringList expected;
    for (int n = next; n < next + 297; ++n)
        expected << QString::number(n);
    EXPECT_EQ(numbers, expected);
    OtherCopyWrites();
}

// A 仕入日 cell that holds no date is stored as today's date, with or without a quantity,
// and the end box says how many rows that was and names the first lines; an empty cell
// takes today's date as well but is not counted.
TEST_F(StockImportRun, RowsWhosePurchaseDateIsNoDateGetTodayAndTheEndBoxCountsThem)
{
    const QString csv = u"品番,仕入日,仕入個数\r\nA,2024-01-05,1\r\nB,不明,\r\nC,,2\r\nD,2024/13/45,1\r\n"
                        u"E,x,\r\nF,y,\r\nG,z,\r\nH,w,\r\n"_s;
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDOK);
    RunStockCommand(WriteCsv(csv), [](TInportForm& form) { form.OkBtn->click(); });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Information);
    EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。\n"
                                  u"仕入日を日付として読めなかった6行は、今日の日付で取り込みました。\n"
                                  u"3行目, 5行目, 6行目, 7行目, 8行目 ほか"_s);
    const std::vector<QStringList> expected{{u"A"_s, u"2024/01/05"_s}, {u"B"_s, u"2026/03/14"_s}, {u"C"_s, u"2026/03/14"_s},
                                            {u"D"_s, u"2026/03/14"_s}, {u"E"_s, u"2026/03/14"_s}, {u"F"_s, u"2026/03/14"_s},
                                            {u"G"_s, u"2026/03/14"_s}, {u"H"_s, u"2026/03/14"_s}};
    EXPECT_EQ(Rows(u"SELECT 品番,仕入日 FROM 在庫データ WHERE 品番 <> 'OLD' ORDER BY 品番"_s), expected);
}

// Goods numbers that differ only in characters the store cannot hold would all be stored as
// one ("X?1", with the sum of their stocks and the last name): each such row is refused and
// named with the characters, the others are stored as they are.
TEST_F(StockImportRun, RowsWithCharactersTheStoreCannotHoldAreRefusedAndNamed)
{
    const std::vector<std::vector<UnicodeString>> rows{{u"X😀1"_s, u"一"_s, u"1"_s},
                                                       {u"X😁1"_s, u"二"_s, u"2"_s},
                                                       {u"X한1"_s, u"三"_s, u"3"_s},
                                                       {u"X1"_s, u"絵～①"_s, u"4"_s},
                                                       {u"X2"_s, u"€"_s, u"5"_s}};
    ClsWarehousingHistoryList history;
    const Tavrel::StockImportResult result = ImportRows(
        rows, {{dfGoodsTurn, u"品番"_s, 0}, {dfTradeName, u"商品名"_s, 1}, {dfPurchaseCount, u"仕入個数"_s, 2}}, history, 2);
    ASSERT_EQ(result.Outcome, Tavrel::StockImportResult::End::Committed);
    EXPECT_EQ(result.Imported, 1);
    EXPECT_EQ(result.Skipped, 4);
    EXPECT_EQ(Tavrel::RefusalLines(result.Refused),
              u"2行目\tX😀1\t[品番]の「😀」は保存できない文字です。\n"
              u"3行目\tX😁1\t[品番]の「😁」は保存できない文字です。\n"
              u"4行目\tX한1\t[品番]の「한」は保存できない文字です。\n"
              u"6行目\tX2\t[商品名]の「€」は保存できない文字です。"_s);
    EXPECT_EQ(Rows(u"SELECT 品番,商品名,在庫数 FROM 在庫データ WHERE 品番 <> 'OLD'"_s),
              (std::vector<QStringList>{{u"X1"_s, u"絵～①"_s, u"4"_s}}));
}

// A character the store holds as a look-alike (what CP932 gives back for it) is stored as that
// look-alike, in the lists as in the database, a goods number's made half-width as any other;
// one it cannot keep ("?" in its place, "\\" for "¥") refuses its row, named. A goods number
// whose look-alike is another spelling of the rows is refused too, named; one whose look-alike
// is a stored goods number is that item, and the same goods number on two rows is one item,
// as ever.
TEST_F(StockImportRun, LookAlikesAreStoredAsTheStoreGivesThemBackAndLostCharactersRefused)
{
    AddStock(u"S~1"_s);
    struct Case {
        QString goods, name;
        QString storedGoods, storedName; // empty: the row is refused
        QString refusal;
    };
    const Case cases[] = {
        {u"W〜1"_s, u"サイズ10〜20cm"_s, u"W~1"_s, u"サイズ10～20cm"_s, {}},
        {u"W2"_s, u"温度−5度"_s, u"W2"_s, u"温度－5度"_s, {}},
        {u"W3"_s, u"A—B型"_s, u"W3"_s, u"A―B型"_s, {}},
        {u"W4"_s, u"‖¢£¬"_s, u"W4"_s, u"∥￠￡￢"_s, {}},
        {u"W−5"_s, u"負"_s, u"W-5"_s, u"負"_s, {}},
        {u"W¢6"_s, u"セント"_s, u"W￠6"_s, u"セント"_s, {}},
        {u"W7"_s, u"顔😀"_s, {}, {}, u"W7\t[商品名]の「😀」は保存できない文字です。"_s},
        {u"W8"_s, u"¥100"_s, {}, {}, u"W8\t[商品名]の「¥」は保存できない文字です。「¥」の代わりに全角の「￥」を使ってください。"_s},
        {u"W¥9"_s, u"円"_s, {}, {}, u"W¥9\t[品番]の「¥」は保存できない文字です。「¥」の代わりに全角の「￥」を使ってください。"_s},
        {u"C~1"_s, u"元"_s, u"C~1"_s, u"元"_s, {}},
        {u"C〜1"_s, u"重なる"_s, {}, {}, u"C~1\t[品番]の「C〜1」は「C~1」として保存され、11行目の「C~1」と重なります。"_s},
        {u"S〜1"_s, u"店のもの"_s, u"S~1"_s, u"店のもの"_s, {}},
        {u"D〜1"_s, u"二"_s, u"D~1"_s, u"二"_s, {}},
        {u"d〜1"_s, u"二"_s, u"D~1"_s, u"二"_s, {}},
    };
    std::vector<std::vector<UnicodeString>> rows;
    for (const Case& c : cases)
        rows.push_back({c.goods, c.name, u"1"_s});
    ClsWarehousingHistoryList history;
    const Tavrel::StockImportResult result = ImportRows(
        rows, {{dfGoodsTurn, u"品番"_s, 0}, {dfTradeName, u"商品名"_s, 1}, {dfPurchaseCount, u"仕入個数"_s, 2}}, history, 2);
    ASSERT_EQ(result.Outcome, Tavrel::StockImportResult::End::Committed);
    QStringList refusals;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.goods.toStdString());
        if (!c.refusal.isEmpty()) {
            refusals << u"%1行目\t"_s.arg(i + 2) + c.refusal;
            continue;
        }
        EXPECT_EQ(Rows(u"SELECT 商品名,在庫数 FROM 在庫データ WHERE 品番 = '%1'"_s.arg(c.storedGoods)),
                  (std::vector<QStringList>{{c.storedName, c.storedGoods == u"D~1"_s ? u"2"_s : u"1"_s}}));
        // An item stored before the run is read into the list again by the window after it.
        if (c.storedGoods == u"S~1"_s)
            continue;
        const ClsStockData* held = Stock.GetStockDataFromGoodsTurn(c.storedGoods);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->商品名, c.storedName);
    }
    EXPECT_EQ(Tavrel::RefusalLines(result.Refused), refusals.join(u'\n'));
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 在庫データ"_s).at(0).at(0), u"10"_s) << "OLD, S~1 and eight rows stored";
}

// The same UTF-8 file imported twice: the goods number Y〜1, stored as Y~1 by the first
// import, is on the second one the item the first one stored, updated and warehoused again
// as the plain Z1 is, and no row is refused.
TEST_F(StockImportRun, TheSameFileImportedTwiceUpdatesAGoodsNumberWithLookAlikesAsAPlainOne)
{
    const QString path = input_.Write(u"入力.csv"_s, u"品番,商品名,仕入個数\r\nY〜1,波,2\r\nZ1,平,3\r\n"_s.toUtf8());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        AnswerNames({u"取込%1"_s.arg(run)});
        boxes_.Answer(vcl::IDYES); // read as UTF-8
        boxes_.Answer(vcl::IDOK);
        RunStockCommand(path, [](TInportForm& form) {
            form.OkBtn->click();
            EXPECT_EQ(form.ModalResult(), mrOk);
        });
        EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。"_s);
        EXPECT_EQ(Rows(u"SELECT 品番,商品名,在庫数 FROM 在庫データ WHERE 品番 <> 'OLD' ORDER BY 品番"_s),
                  (std::vector<QStringList>{{u"Y~1"_s, u"波"_s, QString::number(2 * run)},
                                            {u"Z1"_s, u"平"_s, QString::number(3 * run)}}));
        EXPECT_EQ(Rows(u"SELECT 品番,count(*) FROM 入庫履歴 GROUP BY 品番 ORDER BY 品番"_s),
                  (std::vector<QStringList>{{u"Y~1"_s, QString::number(run)}, {u"Z1"_s, QString::number(run)}}));
    }
    EXPECT_EQ(boxes_.Pending(), 0u);
}

// Two spellings of one goods number in one UTF-8 file, X〜1 on line 2 and X～1 on line 3:
// line 3 was kept for its spelling and line 2 refused, so the box refused X~1 that the list
// then showed. The first row in the file is kept whatever its spelling, the later one
// refused, and the end box names both lines and the goods number stored.
TEST_F(StockImportRun, TheFirstOfTwoSpellingsOfAGoodsNumberIsKeptAndTheBoxNamesBothLines)
{
    const QString path =
        input_.Write(u"入力.csv"_s, u"品番,商品名,仕入個数\r\nX〜1,波ダッシュ,2\r\nX～1,全角チルダ,1\r\n"_s.toUtf8());
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDYES); // read as UTF-8
    boxes_.Answer(vcl::IDOK);
    RunStockCommand(path, [](TInportForm& form) {
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrOk);
    });
    EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。\n"
                                  u"取り込めなかった行が1件あります。\n"
                                  u"品番: X~1\n"
                                  u"3行目は、2行目と同じ品番「X~1」として保存されるため取り込みませんでした。\n"
                                  u"行ごとの理由は「詳細を表示」から確かめ、コピーできます。"_s);
    EXPECT_EQ(boxes_.Last().details, u"3行目\tX~1\t[品番]の「X～1」は「X~1」として保存され、2行目の「X〜1」と重なります。"_s);
    EXPECT_EQ(Rows(u"SELECT 品番,商品名,在庫数 FROM 在庫データ WHERE 品番 <> 'OLD'"_s),
              (std::vector<QStringList>{{u"X~1"_s, u"波ダッシュ"_s, u"2"_s}}));
    const ClsStockData* listed = Stock.GetStockDataFromGoodsTurn(u"X~1"_s);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->商品名, u"波ダッシュ"_s);
    EXPECT_EQ(boxes_.Pending(), 0u);
}

// The disk fills up between the rows' writes and the commit: the run is undone and its box
// names the commit's own cause, not an older statement's error.
TEST_F(StockImportRun, ADiskFullAtTheCommitIsToldWithItsCause)
{
    testing_support::SmallDisk disk(u"4m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    // The project's database on the small disk, an older failure of another statement kept.
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(QFile::copy(ProjectFolder() + u"/tvpro.mdb"_s, disk.File(u"tvpro.mdb"_s)));
    ASSERT_TRUE(Tavrel::OpenDataBase(disk.File(u"tvpro.mdb"_s)));
    EXPECT_FALSE(DB.Execute(u"UPDATE 無い表 SET x = 1"_s));
    const auto before = State();
    QString csv = u"品番,商品名,仕入個数\r\n"_s;
    for (int i = 0; i < 200; ++i)
        csv += u"FULL-%1,%2,1\r\n"_s.arg(i).arg(QString(100, u'長'));
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDOK);
    {
        const testing_support::ScopedSeam atCommit(Tavrel::SetBeforeMovementCommit, std::function<void()>([&] { disk.Fill(); }));
        RunStockCommand(WriteCsv(csv), [](TInportForm& form) {
            form.OkBtn->click();
            EXPECT_TRUE(form.OkBtn->isEnabled());
        });
    }
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"在庫データの取り込みに失敗しました。\n在庫情報に変更はありません。"_s);
    const QString details = boxes_.Last().details;
    EXPECT_TRUE(details.contains(u"COMMIT"_s)) << details.toStdString();
    EXPECT_TRUE(details.contains(u"disk is full"_s) || details.contains(vcl::SystemErrorText(ENOSPC))) << details.toStdString();
    EXPECT_FALSE(details.contains(u"無い表"_s)) << details.toStdString();
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(Tavrel::CloseDataBase()); // the small disk goes with the test
    ReopenDataBase();
}

// The disk fills in the middle of the rows' writes, the engine writing changed pages out
// before the commit (as a large import does): the engine undoes the whole run by itself. The
// run stops there, its box says nothing changed and names the disk's reason, and the file
// reopened holds nothing of it; the same file imported again once there is room gives each
// item once.
TEST_F(StockImportRun, ADiskThatFillsInTheMiddleOfTheRowsLeavesNothingAndTheSameImportAgainGivesEachItemOnce)
{
    testing_support::SmallDisk disk(u"16m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    const auto ownFile = OpenCopyIn(disk.Path());
    ASSERT_FALSE(HasFailure());
    const auto before = State();
    constexpr int kItems = 3000;
    QString csv = u"品番,商品名,仕入個数\r\n"_s;
    for (int i = 0; i < kItems; ++i)
        csv += u"FULL-%1,%2,1\r\n"_s.arg(i, 4, 10, QChar(u'0')).arg(QString(100, u'長'));
    const QString path = WriteCsv(csv);
    disk.Fill(400 * 1024);
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDOK);
    RunStockCommand(path, [](TInportForm& form) {
        form.OkBtn->click();
        EXPECT_TRUE(form.OkBtn->isEnabled());
    });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"在庫データの取り込みに失敗しました。\n在庫情報に変更はありません。"_s);
    const QString details = boxes_.Last().details;
    EXPECT_TRUE(details.contains(u"disk is full"_s) || details.contains(vcl::SystemErrorText(ENOSPC))) << details.toStdString();
    EXPECT_FALSE(details.contains(u"COMMIT"_s) || details.contains(u"RELEASE"_s))
        << "failed in the middle of the rows: " << details.toStdString();
    EXPECT_EQ(DB.GetDataBase()->TransactionDepth(), 0);
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(Tavrel::OpenDataBase(disk.File(u"tvpro.mdb"_s)));
    EXPECT_EQ(State(), before);

    disk.Empty();
    AnswerNames({u"取込2"_s});
    boxes_.Answer(vcl::IDOK);
    RunStockCommand(path, [](TInportForm& form) { form.OkBtn->click(); });
    EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。"_s);
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(Tavrel::OpenDataBase(disk.File(u"tvpro.mdb"_s)));
    const QString items = QString::number(kItems);
    EXPECT_EQ(Rows(u"SELECT count(*), count(DISTINCT 品番), min(在庫数), max(在庫数) FROM 在庫データ WHERE 品番 LIKE 'FULL-*'"_s),
              (std::vector<QStringList>{{items, items, u"1"_s, u"1"_s}}));
    EXPECT_EQ(Rows(u"SELECT count(*), count(DISTINCT 品番), sum(入庫数) FROM 入庫履歴 WHERE 品番 LIKE 'FULL-*'"_s),
              (std::vector<QStringList>{{items, items, items}}));
}

// Another copy of the program writes while the run is under way: a new item of a goods
// number the file also holds, or a column the file does not hold. The run decides on the rows
// as they are stored once it has the file, so nothing the other copy stored is undone and no
// goods number is stored twice; the same change made before the run (by this copy alone) is
// kept as well.
TEST_F(StockImportRun, WhatAnotherCopyStoresDuringTheRunIsKept)
{
    struct Case {
        const char* name;
        QString otherWrite;
        QString check;                  // what the project holds afterwards
        std::vector<QStringList> kept;  // when the other copy's write was stored
    };
    const Case cases[] = {
        {"a new item of a goods number the file adds",
         u"INSERT INTO 在庫データ (品番, 商品名, 備考, フォルダＩＤ) VALUES ('NEW', '他の机', '他', 0)"_s,
         u"SELECT 品番,商品名,備考 FROM 在庫データ WHERE 品番='NEW'"_s, {{u"NEW"_s, u"取込"_s, u"他"_s}}},
        {"a column of a stored item the file does not hold", u"UPDATE 在庫データ SET 備考='他の机' WHERE 品番='OLD'"_s,
         u"SELECT 品番,商品名,備考 FROM 在庫データ WHERE 品番='OLD'"_s, {{u"OLD"_s, u"変えた"_s, u"他の机"_s}}},
    };
    const std::vector<std::vector<UnicodeString>> rows{{u"OLD"_s, u"変えた"_s, u"1"_s}, {u"NEW"_s, u"取込"_s, u"2"_s}};
    for (const Case& c : cases) {
        for (const bool during : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (during ? ", during the run" : ", before the run"));
            Exec(u"DELETE FROM 在庫データ WHERE 品番 <> 'OLD'"_s);
            Exec(u"UPDATE 在庫データ SET 商品名='OLDの名', 備考=NULL, 在庫数=5, 仕入個数=5 WHERE 品番='OLD'"_s);
            Exec(u"DELETE FROM 入庫履歴"_s);
            bool stored = false;
            const auto otherCopy = [&] {
                nsDAODataBase other;
                ASSERT_TRUE(other.Init());
                ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
                // The other copy waits a while for the file, then gives up.
                other.GetDataBase()->SetBusyTimeout(300);
                stored = other.Execute(c.otherWrite);
                other.Close();
            };
            if (!during)
                otherCopy();
            Tavrel::StockImportRequest request;
            request.Links = {{dfGoodsTurn, u"品番"_s, 0}, {dfTradeName, u"商品名"_s, 1}, {dfPurchaseCount, u"仕入個数"_s, 2}};
            request.Rows = &rows;
            request.GridRowCount = 4;
            ClsWarehousingHistoryList history;
            request.History = &history;
            bool wrote = !during;
            request.Progress = [&](int) {
                if (!std::exchange(wrote, true))
                    otherCopy();
            };
            const Tavrel::StockImportResult result = Tavrel::ImportStockRows(request);
            ASSERT_EQ(result.Outcome, Tavrel::StockImportResult::End::Committed) << result.Error.toStdString();
            EXPECT_EQ(result.Imported, 2);
            EXPECT_EQ(Rows(u"SELECT count(*) FROM 在庫データ WHERE 品番='NEW'"_s).at(0).at(0), u"1"_s);
            if (stored)
                EXPECT_EQ(Rows(c.check), c.kept);
            else
                EXPECT_TRUE(during) << "this copy alone stores its change";
        }
    }
}

// More photos in one second than two-digit counters give: each row's photo is stored under a
// name of its own, and no box opens while the run's transaction is open.
TEST_F(StockImportRun, PhotosPastAHundredInOneSecondAreAllStoredWithNoBoxInsideTheRun)
{
    input_.Write(u"p.jpg"_s, QByteArray(200, 'f'));
    QString csv = u"品番,写真１\r\n"_s;
    for (int i = 0; i < 120; ++i)
        csv += u"F-%1,p.jpg\r\n"_s.arg(i, 3, 10, QChar(u'0'));
    AnswerNames({u"取込"_s});
    int depth = -1;
    boxes_.AnswerAfter([&depth] { depth = DB.GetDataBase()->TransactionDepth(); }, vcl::IDOK);
    RunStockCommand(WriteCsv(csv), [](TInportForm& form) { form.OkBtn->click(); });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"CSVファイルから在庫データの取り込みが終了しました。"_s);
    EXPECT_EQ(depth, 0);
    const auto refs = Rows(u"SELECT DISTINCT 写真１ FROM 在庫データ WHERE 品番 LIKE 'F-*'"_s);
    EXPECT_EQ(refs.size(), 120u);
    EXPECT_EQ(StoredFiles(), 120);
    for (const QStringList& ref : refs)
        EXPECT_EQ(exchange_cases::FileBytes(Tavrel::GetImageFullPath(ref.at(0))), QByteArray(200, 'f')) << ref.at(0).toStdString();
}

} // namespace
