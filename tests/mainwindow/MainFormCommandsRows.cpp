// The commands that write: delete into the trash and for good, shipment of one row and of
// several, the stocktaking flag, moving rows to a folder; and the dialogs the menus open.
#include "analysis/SummaryFrm.h"
#include "app/PassChangeFrm.h"
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/OptionFrm.h"
#include "mainwindow/MainWindowLinks.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "masters/GoodsMasterFrm.h"
#include "model/imaging/ImagePaths.h"
#include "model/Globals.h"
#include "model/StockSummary.h"
#include "model/StockRowModel.h"
#include "movements/ShipmentListSettingFrm.h"
#include "movements/DeliveryFrm.h"
#include "imaging/PhotoSlots.h"
#include "movements/WarehousingFrm.h"
#include "platform/media/MoviePlayer.h"
#include "platform/shell/OpenUrl.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"
#include "printing/DocumentFrm.h"
#include "printing/PrintForms.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/media/SampleMedia.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainFormCommands;
using testing_support::ScopedSeam;

// Drives the main window through its own buttons, menus and keys against a real database, then
// compares what the tables hold with the in-memory lists (Stock, Sales, AllSSList) and with the
// grid. A command does not return until its boxes and dialogs are closed, so a test queues box
// answers in boxes_ and dialog handlers in modal_ before it triggers anything. Failures come from
// the engine through SQL triggers, from a second connection, or from a TDeliveryForm subclass put
// in place of the global DeliveryForm. FolderOf reads the stored state, while RowOf and the list
// lookups tell what the window believes.
class MainFormCommandsRows : public MainFormCommands {
protected:
    // Asks the database and not the loaded list, so a change made in memory alone is noticed. A
    // row that no longer exists gives "gone", which cannot be confused with the folder "0" of a
    // freshly added row. The goods number goes into the SQL as it is, so it must hold no
    // apostrophe.
    QString FolderOf(const QString& goods) const
    {
        const auto rows = Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
        return rows.empty() ? u"gone"_s : rows[0][0];
    }
    // Picks the trash as the current folder, then has the window list it, so a RowOf that follows
    // searches the trash.
    void SelectTrash()
    {
        // An ID may be null, so that is tested before its value is compared.
        for (ClsStockFolderData& folder : StockFolderList)
            if (!folder.ID.IsNull() && folder.ID.value == kTrashFolderID)
                SelectStockFolder.Set(&folder);
        MainForm->DispLatestInfo(false, false);
    }
};

TEST_F(MainFormCommandsRows, DeleteMovesToTheTrashAndFromItForGood)
{
    AddStockWithCount(u"A"_s, 5);
    // Gives the goods a sales row to lose. Without it the final count of 0 in 販売データ would prove
    // nothing.
    AddShipment(u"A"_s, 1);
    ShowMainWindow();
    SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
    boxes_.Answer(vcl::IDYES);
    MainForm->DeleteStockBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"選択されている在庫を削除してもよろしいですか"_s);
    EXPECT_EQ(FolderOf(u"A"_s), QString::number(kTrashFolderID));
    // The row still exists in the table but has left the list of the folder on show.
    EXPECT_EQ(RowOf(u"A"_s), -1);

    // The same button and question serve both steps. Which folder the row lies in decides whether
    // it is moved or removed with its sales and receipts.
    SelectTrash();
    ASSERT_NE(RowOf(u"A"_s), -1);
    SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
    boxes_.Answer(vcl::IDYES);
    MainForm->DeleteStockBtn->click();
    EXPECT_EQ(FolderOf(u"A"_s), u"gone"_s);
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ WHERE 品番='A'"_s), 0);
    EXPECT_EQ(CountRows(u"SELECT * FROM 入庫履歴 WHERE 品番='A'"_s), 0);
}

TEST_F(MainFormCommandsRows, NoToTheDeleteQuestionKeepsTheRows)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    // Data starts at grid row 2, so the only stock row is row 2 here, and record n of the shown
    // list is at row n + 2.
    SelectRows(2, 2);
    boxes_.Answer(vcl::IDNO);
    // The Delete key takes the place of the button, so this also covers the keyboard way into the
    // command.
    QTest::keyClick(MainForm->StockGrid, Qt::Key_Delete);
    EXPECT_EQ(FolderOf(u"A"_s), u"0"_s);
}

TEST_F(MainFormCommandsRows, ADeleteStoppedOnTheSecondOfThreeRowsLeavesTheGridRefilled)
{
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStockWithCount(goods, 5);
    ShowMainWindow();
    SelectRows(2, 4);
    // The database refuses to move B.
    Exec(u"CREATE TRIGGER KeepB BEFORE UPDATE ON 在庫データ WHEN OLD.品番='B' BEGIN SELECT RAISE(ABORT, 'kept'); END"_s);
    // Answers are used in the order queued: Yes to the question, then OK to the failure box.
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
    MainForm->DeleteStockBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"在庫データ削除処理に失敗しました"_s);
    EXPECT_TRUE(boxes_.Last().details.contains(u"kept"_s)) << "the engine's reason: " << boxes_.Last().details.toStdString();
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
    // command has to roll back itself. A rollback with none open would bring SQLite's "no
    // transaction" error, which must not take the place of the real reason.
    EXPECT_FALSE(boxes_.Last().details.contains(u"no transaction"_s)) << boxes_.Last().details.toStdString();
    // The selection goes as one: nothing of it moved.
    EXPECT_EQ(FolderOf(u"A"_s), u"0"_s);
    EXPECT_EQ(FolderOf(u"C"_s), u"0"_s);
    EXPECT_NE(RowOf(u"A"_s), -1);
    EXPECT_NE(RowOf(u"C"_s), -1);
    // Compares addresses, not contents: each grid row must show the very object that the lookup by
    // goods number returns. A grid still holding records from before the reload would fail here
    // even if the texts were equal.
    for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row) {
        const ClsStockData* record = Tavrel::ShownStock().At(row - 2);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(record->品番), record);
    }
}

TEST_F(MainFormCommandsRows, TheFailureBoxOfADeleteRedrawsTheGridFromNoFreedRecord)
{
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStockWithCount(goods, 5);
    ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount});
    ShowMainWindow();
    // Taken before the delete, so the handler below reads fixed cells and needs no lookup while
    // the lists are in the middle of the failure.
    const int rows[] = {RowOf(u"A"_s), RowOf(u"B"_s), RowOf(u"C"_s)};
    SelectRows(2, 4);
    // The database refuses B and the box is shown: the selection went as one, so nothing moved.
    Exec(u"CREATE TRIGGER KeepB BEFORE UPDATE ON 在庫データ WHEN OLD.品番='B' BEGIN SELECT RAISE(ABORT, 'kept'); END"_s);
    QStringList whileShown;
    // The callback runs while the failure box is up, and only then is the box closed with OK. That
    // is the moment when the grid could still point at records a reload has freed.
    boxes_.Answer(vcl::IDYES).AnswerAfter(
        [&] {
            // What the box's event loop does to the window behind it: draw every cell.
            XnsGrid* const grid = MainForm->StockGrid;
            // grab() renders the grid into a pixmap, repaint() paints at once, and processEvents()
            // delivers whatever was queued, so a deferred redraw falls inside the box's lifetime
            // too.
            EXPECT_FALSE(grid->grab().isNull());
            grid->viewport()->repaint();
            QCoreApplication::processEvents();
            for (const int row : rows)
                whileShown << grid->GetDispCellStr(row, ColOf(dfGoodsTurn)) + u'/'
                                  + grid->GetDispCellStr(row, ColOf(dfTradeName));
        },
        vcl::IDOK);
    MainForm->DeleteStockBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"在庫データ削除処理に失敗しました"_s);
    // Goods number and trade name are both read from the record, so a stale pointer would show as
    // wrong text or a crash.
    EXPECT_EQ(whileShown, QStringList({u"A/Aの名"_s, u"B/Bの名"_s, u"C/Cの名"_s}));
    EXPECT_NE(RowOf(u"A"_s), -1);
    EXPECT_NE(RowOf(u"B"_s), -1);
}

TEST_F(MainFormCommandsRows, OneRowShipmentShowsTheNewBalanceInTheCurrentRow)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectRows(2, 2);
    boxes_.Answer(vcl::IDYES);
    // Runs while the form is modal. Typing 3 and pressing the button ships 3 of the 5, which
    // leaves the 2 checked below in the file and in the list.
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        testing_support::TypeInto(f.SalesNumberEdit, u"3"_s);
        f.ShipmentManagementBtn->click();
    });
    MainForm->ShipmentBtn->click();
    ASSERT_EQ(modal_.Shown(), std::vector<QString>{u"TDeliveryForm"_s});
    EXPECT_EQ(StoredCount(u"A"_s), 2);
    ClsStockData* const record = Stock.GetStockDataFromGoodsTurn(u"A"_s);
    ASSERT_NE(record, nullptr);
    // The current row must lead to the record the list holds now, not to one replaced when the
    // balance was refreshed.
    EXPECT_EQ(MainForm->GetSelStockInfo(), record);
    EXPECT_EQ(record->在庫数.value, 2);
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ WHERE 品番='A'"_s), 1);
}

TEST_F(MainFormCommandsRows, ACancelledShipmentWritesNothing)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectRows(2, 2);
    modal_.Cancels<TDeliveryForm>();
    MainForm->ShipmentMainMenu->trigger();
    // Shows that the form did open, so the empty sales table is due to the cancel and not to a
    // command that never began.
    EXPECT_EQ(modal_.Shown().size(), 1u);
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 0);
}

// A run of several shipments that stops before shipping anything.
class StoppedRun : public TDeliveryForm {
public:
    // Ignores the goods it is given and reports failure at once, which sends the caller down its
    // rollback path with nothing written.
    bool AutomaticShipmentManagements(const std::vector<UnicodeString>&) override { return false; }
};

TEST_F(MainFormCommandsRows, ASeveralRowShipmentRolledBackShowsTheStoredBalances)
{
    AddStockWithCount(u"A"_s, 5);
    AddStockWithCount(u"B"_s, 4);
    ShowMainWindow();
    StoppedRun run;
    // Declared after run, so it is destroyed first: the global pointer is back on the real form
    // before run goes away.
    const QScopedValueRollback<TDeliveryForm*> delivery(DeliveryForm, &run);
    SelectRows(2, 3);
    // A shipment another copy stored after the list was read: the list's sums are stale.
    AddShipment(u"A"_s, 2);
    boxes_.Answer(vcl::IDYES);
    MainForm->ShipmentBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"複数の在庫を出庫しようとしています。\n出庫処理を続行しますか。\n出庫数:1\n振込金額=予定価格"_s);
    EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Warning);
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "a roll-back shows nothing more";
    // The one row is the shipment added above by hand, not one of the command's.
    EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 1) << "none stored";
    // 5 received less the 2 shipped behind the window's back is 3. A list that was not read again
    // would still say 5.
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s)->在庫数.value, 3) << "the sums were read again";
}

// Stands in for the run that ships several rows: the real run, each window left to its timer,
// then the run's writes answer as the case says (or throw).
class ShippingRun : public TDeliveryForm {
public:
    // Must be set before a run starts, because calling an empty std::function throws.
    std::function<bool(bool everyOneWritten)> answer;

    // The argument is evaluated first, so the real rows are already written in the transaction
    // when the case decides how to end it.
    bool WriteRunShipments() override { return answer(TDeliveryForm::WriteRunShipments()); }
};

// Each way the run's transaction can fail after its windows shipped and its rows were written
// in it: nothing stays in the file and the lists hold what the file holds. A box tells that
// none was stored, after the rollback, and names a row that could not be written; an
// exception of the run shows nothing more.
TEST_F(MainFormCommandsRows, EveryFailedSeveralRowShipmentLeavesTheListsAsTheFileHoldsThem)
{
    AddStockWithCount(u"A"_s, 5);
    AddStockWithCount(u"B"_s, 4);
    ShowMainWindow();
    ShippingRun run;
    const QScopedValueRollback<TDeliveryForm*> delivery(DeliveryForm, &run);
    // Serves every case of the table. qWait turns the event loop so that the form's timer can
    // fire; the loop ends once ContinuousShip is cleared, or after 3000 ms in steps of 20.
    modal_.On<ShippingRun>([](ShippingRun& f) {
        for (int waited = 0; waited < 3000 && f.ContinuousShip; waited += 20)
            QTest::qWait(20);
        // The windows themselves must end well, so that the failure under test comes from the
        // later write or commit.
        EXPECT_EQ(f.ModalResult(), mrOk);
    });

    // It has to be a connection of its own, since a read on the window's connection would not hold
    // up that connection's commit.
    nsDAODataBase other; // another copy of the program on the same file
    ASSERT_TRUE(other.Init());
    // Opened for reading: its transaction holds a read lock only, which a commit waits for.
    ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, true, Tavrel::GetProjectDBPassword()));
    // With no busy timeout on either side, a refused lock is reported at once instead of being
    // retried.
    other.GetDataBase()->SetBusyTimeout(0);
    DB.GetDataBase()->SetBusyTimeout(0);
    struct Case {
        const char* name;
        QString trigger; // a refusal of the engine, dropped after the case
        std::function<bool(bool)> answer;
        // The number of texts also sets how many OK answers are queued and how many boxes are
        // expected.
        QStringList boxes; // after the warning
    };
    const QString none = u"複数の在庫の出庫の登録に失敗しました。\nいずれの在庫も出庫は行われていません。"_s;
    const Case cases[] = {
        {"the run stops after its shipments", {}, [](bool) { return false; }, {none}},
        {"the engine refuses the second shipment",
         u"CREATE TRIGGER refuse BEFORE INSERT ON 販売データ WHEN NEW.品番='B' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s,
         [](bool everyOne) { return everyOne; },
         {u"品番[B]の出庫の登録に失敗しました。\n出庫は行われていません。"_s, none}},
        {"another copy reads the file at the commit", {},
         [&](bool everyOne) {
             // In SQLite a plain BEGIN takes no lock until the first read, so the query must
             // follow it. The read lock then lasts until the rollback after the click.
             other.GetDataBase()->BeginTrans();
             static_cast<void>(other.GetDataBase()->OpenRecordset(u"SELECT * FROM 通し番号テーブル"_s));
             // Passes the real result on unchanged, so the run counts as successful and the
             // failure arises at the commit.
             return everyOne;
         },
         // The copy that holds the file past the wait is named, in place of the engine's words.
         {QString::fromUtf16(nsLib::kOtherCopyWritingMsg)}},
        {"the run throws", {}, [](bool) -> bool { throw Exception(u"壊れた"_s); }, {}},
    };
    // Goods without a summary and goods whose sum is null both count as 0, so the two lists can be
    // compared whichever way they express "nothing shipped".
    const auto shipped = [](const ClsShipSummaryList& sums, const QString& goods) {
        const ClsShipSummary* sum = sums.GetShipSummary(goods);
        return sum && !sum->出庫数.IsNull() ? sum->出庫数.value : 0.0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.trigger.isEmpty())
            Exec(c.trigger);
        run.answer = c.answer;
        // Selected anew in each pass, so no case depends on the selection left by the one before.
        SelectRows(2, 3);
        // boxes_ keeps the boxes of all cases, so each case counts from here. The second starts at
        // 2 and expects 2 + 1 + 2 = 5, its own texts being at indexes 3 and 4 after the warning.
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES);
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            boxes_.Answer(vcl::IDOK);
        MainForm->ShipmentBtn->click();
        // Releases the read lock of the case that took it, before the checks and before the next
        // case writes.
        if (other.GetDataBase()->TransactionDepth() > 0)
            other.GetDataBase()->Rollback();
        // The next case ships B as well and would be refused by a trigger left behind.
        if (!c.trigger.isEmpty())
            Exec(u"DROP TRIGGER refuse"_s);

        ASSERT_EQ(boxes_.Shown().size(), shown + 1 + static_cast<size_t>(c.boxes.size()));
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(boxes_.Shown()[shown + 1 + static_cast<size_t>(i)].text, c.boxes[i]);
        if (c.name == std::string("another copy reads the file at the commit")) {
            EXPECT_TRUE(boxes_.Last().details.isEmpty()) << boxes_.Last().details.toStdString();
        }
        EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ"_s), 0) << "nothing stored";
        EXPECT_EQ(StoredCount(u"A"_s), 5);
        EXPECT_EQ(StoredCount(u"B"_s), 4);
        for (const QString& goods : {u"A"_s, u"B"_s}) {
            SCOPED_TRACE(goods.toStdString());
            const ClsStockData* record = Stock.GetStockDataFromGoodsTurn(goods);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->在庫数.value, StoredCount(goods));
            // A summary loaded fresh from the file serves as the measure for AllSSList, which the
            // window keeps up to date by itself.
            ClsShipSummaryList sums;
            ASSERT_TRUE(sums.SSLoad(goods));
            EXPECT_EQ(shipped(AllSSList, goods), shipped(sums, goods));
        }
        // Looks from the list to the file: a shipment that was rolled back but stayed in Sales has
        // an ID with no stored row.
        for (const ClsSalesData& row : Sales)
            EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ WHERE ID='%1'"_s.arg(row.ID)), 1) << "a row the file lacks";
    }
}

TEST_F(MainFormCommandsRows, TheStocktakingFlagGoesOnAndOffForEverySelectedRow)
{
    AddStockWithCount(u"A"_s, 5);
    AddStockWithCount(u"B"_s, 5);
    ShowColumns({dfGoodsTurn, dfTradeName, dfInventory});
    ShowMainWindow();
    SelectRows(2, 3);
    MainForm->CheckOnMenu->trigger();
    EXPECT_EQ(CountRows(u"SELECT * FROM 在庫データ WHERE 棚卸=1"_s), 2);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s)->棚卸.value, 1);
    MainForm->CheckOffMenu->trigger();
    // Off is stored as NULL, not as 0, and the record in the list has to follow.
    EXPECT_EQ(CountRows(u"SELECT * FROM 在庫データ WHERE 棚卸 IS NULL"_s), 2);
    EXPECT_TRUE(Stock.GetStockDataFromGoodsTurn(u"B"_s)->棚卸.IsNull());
}

TEST_F(MainFormCommandsRows, AStocktakingFlagThatIsNotStoredIsTakenBackAndEndsTheCommand)
{
    for (const QString& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStockWithCount(goods, 5);
    ShowColumns({dfGoodsTurn, dfTradeName, dfInventory});
    ShowMainWindow();
    SelectRows(2, 4);
    // Removed behind the window's back, so the list still holds B when the command reaches it, as
    // if another copy had deleted it.
    Exec(u"DELETE FROM 在庫データ WHERE 品番='B'"_s);
    boxes_.Answer(vcl::IDOK);
    MainForm->CheckOnMenu->trigger();
    EXPECT_EQ(boxes_.Last().text, u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n"
                                  u"「棚卸」チェックを中止します。"_s);
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "the command ended at the first failure";
    // The row is gone: the list drops it, as after the re-read message of every other command.
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s), nullptr);
    EXPECT_EQ(RowOf(u"B"_s), -1);
    // The rows are stored one by one, not as a whole as in the delete: A keeps its flag, B fails,
    // and C is never reached.
    EXPECT_EQ(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番='A'"_s)[0][0], u"1"_s);
    EXPECT_TRUE(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番='C'"_s)[0][0].isEmpty());
}

TEST_F(MainFormCommandsRows, MoveStockOffersTheProjectFirstAndTheTrashLastAndMovesBothWays)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectRows(2, 2);
    // Opening the popup is what fills the folder submenu, so this has to come before its actions
    // are read.
    MainForm->PopupMenuPopup();
    const QList<QAction*> items = MainForm->MoveStockMenu->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.front()->text(), u"主画面試験"_s);
    // An item carries an index into StockFolderList, not a folder ID, so the ID is looked up
    // through the list.
    const int trash = items.back()->data().toInt();
    EXPECT_EQ(StockFolderList[static_cast<size_t>(trash)].ID.value, kTrashFolderID);
    for (const QAction* item : items)
        EXPECT_TRUE(StockFolderList[static_cast<size_t>(item->data().toInt())].VIRTUAL.isEmpty());

    items.back()->trigger();
    EXPECT_EQ(FolderOf(u"A"_s), QString::number(kTrashFolderID));
    EXPECT_EQ(RowOf(u"A"_s), -1);

    SelectTrash();
    SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
    // The submenu is filled again and its first action fetched anew, instead of using a pointer
    // from the earlier filling.
    MainForm->PopupMenuPopup();
    MainForm->MoveStockMenu->actions().front()->trigger();
    EXPECT_EQ(FolderOf(u"A"_s), u"0"_s);
    EXPECT_EQ(RowOf(u"A"_s), -1) << "it left the trash's list";
}

TEST_F(MainFormCommandsRows, PrintAndExportCommandsWarnOnAnEmptyList)
{
    ShowMainWindow();
    // With no stock the grid is hidden, which is the state each command below has to refuse.
    ASSERT_TRUE(MainForm->StockGrid->isHidden());
    // Pointers to members let the table name the menu items; each is applied to MainForm inside
    // the loop.
    const struct {
        QAction* TMainForm::*item;
        const char16_t* command;
    } cases[] = {{&TMainForm::OutputStockDataMenu, u"在庫データ外部出力"},
                 {&TMainForm::OutputDelivDataMenu, u"出庫データ外部出力"},
                 {&TMainForm::StockListPrintMenu, u"在庫一覧印刷"},
                 {&TMainForm::InventoryListPrintMenu, u"棚卸支援表印刷"},
                 {&TMainForm::ItemDisplayMenu, u"現品票印刷"},
                 {&TMainForm::MakeGoodsPageMainMenu, u"商品ページ作成"}};
    for (const auto& c : cases) {
        boxes_.Answer(vcl::IDOK);
        (MainForm->*c.item)->trigger();
        const QString command = QString::fromUtf16(c.command);
        // %1 stands twice in the text, and a single arg() call fills both places.
        EXPECT_EQ(boxes_.Last().text, u"現在、在庫情報が一件も表示されてないため、%1を実行する事が出来ません。\n"
                                      u"詳細検索などの設定で在庫情報を表示した状態で、%1を選択してください。"_s.arg(command));
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Warning);
    }
    EXPECT_TRUE(modal_.Shown().empty());
}

TEST_F(MainFormCommandsRows, EachDialogCommandOpensItsForm)
{
    AddStockWithCount(u"A"_s, 5);
    AddShipment(u"A"_s, 1);
    ShowMainWindow();
    SelectRows(2, 2);
    modal_.Cancels<TStockListPrintForm>()
        .Cancels<TInventoryListPrintForm>()
        .Cancels<TItemDisplayPrintForm>()
        .Cancels<TCompanyInfoForm>()
        .Cancels<TSummaryForm>()
        .Cancels<TShipmentListSettingForm>()
        .Cancels<TPassChangeForm>()
        .Cancels<TDeliveryForm>();
    // Address 1 is only a non-null mark and must never be dereferenced. The handler then proves
    // that the command clears the pointer before the form shows.
    DocumentForm->SalesData = reinterpret_cast<ClsSalesData*>(1);
    modal_.On<TDocumentForm>([](TDocumentForm& f) {
        EXPECT_EQ(f.SalesData, nullptr);
        EXPECT_EQ(f.StockData, nullptr);
    });
    MainForm->StockListPrintMenu->trigger();
    MainForm->InventoryListPrintMenu->trigger();
    MainForm->ItemDisplayMenu->trigger();
    MainForm->CompanyInfoMenu->trigger();
    MainForm->SummaryBtn->click();
    MainForm->SummaryMenu->trigger();
    MainForm->ShipmentListSettingMenu->trigger();
    MainForm->PasswordBtn->click();
    // click() does nothing on a disabled button, so it is enabled by hand.
    MainForm->ShipmentReferenceBtn->setEnabled(true);
    MainForm->ShipmentReferenceBtn->click();
    MainForm->DocumentMenu->trigger();
    // The order is that of the triggers above. TSummaryForm appears twice because the button and
    // the menu item both open it, and the shipment reference opens TDeliveryForm.
    EXPECT_EQ(modal_.Shown(),
              (std::vector<QString>{u"TStockListPrintForm"_s, u"TInventoryListPrintForm"_s, u"TItemDisplayPrintForm"_s,
                                    u"TCompanyInfoForm"_s, u"TSummaryForm"_s, u"TSummaryForm"_s, u"TShipmentListSettingForm"_s,
                                    u"TPassChangeForm"_s, u"TDeliveryForm"_s, u"TDocumentForm"_s}));
}

TEST_F(MainFormCommandsRows, TheGoodsMasterOpensOnTheRowsGoodsIDWithNoMovieFileOpen)
{
    ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
    const QString movie = Tavrel::GetImageFullPath(u"000\\m.avi"_s);
    testing_support::WriteSampleMovie(movie);
    // The picture path is stored relative to the image root with a backslash; GetImageFullPath
    // turned the same text into the file written above.
    AddStock(u"A"_s, u"商品ID, 写真１"_s, u"'G-1', '000\\m.avi'"_s);
    ShowMainWindow();
    ClickCell(1, RowOf(u"A"_s));
    // The player opens the file some time after the click. Unless it is seen open first, finding
    // it closed later would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing_support::HoldsOpen(movie); }, 10000)) << "the slot plays the movie";

    // Starts as true, so the test also fails if the handler never runs.
    bool heldOpen = true;
    modal_.On<TGoodsMasterForm>([&](TGoodsMasterForm& form) {
        EXPECT_EQ(form.CurGoodsID, u"G-1"_s);
        heldOpen = testing_support::HoldsOpen(movie);
    });
    // Triggering an action does not open its menu, so the signal is sent by hand to run whatever
    // prepares the items.
    MainForm->SettingMenu->aboutToShow();
    MainForm->GoodsMasterMenu->trigger();
    EXPECT_EQ(modal_.Shown(), std::vector<QString>{u"TGoodsMasterForm"_s});
    EXPECT_FALSE(heldOpen);
}

TEST_F(MainFormCommandsRows, TheGoodsMasterPickOfNewStockClosesTheSlotMoviesFirst)
{
    ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
    const QString movie = Tavrel::GetImageFullPath(u"000\\m.avi"_s);
    testing_support::WriteSampleMovie(movie);
    Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 写真１) VALUES ('MV-1', '動画の品', '000\\m.avi')"_s);
    ShowMainWindow();
    MainForm->WarehousingBtn->click();
    TWarehousingForm& form = *WarehousingForm;
    ASSERT_EQ(form.ManageMode, 2);
    // The goods ID taken from the master brings its movie into the first slot.
    QApplication::setActiveWindow(MainForm);
    form.GoodsIDEdit->setFocus();
    QTest::keyClicks(form.GoodsIDEdit, u"MV-1"_s);
    // Return completes the entry, and only then is the goods ID looked up.
    QTest::keyClick(form.GoodsIDEdit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing_support::HoldsOpen(movie); }, 10000)) << "the slot plays the movie";
    ASSERT_TRUE(form.PhotoSlots->Players[0]->IsOpen());

    std::vector<bool> open;
    bool heldOpen = true;
    // The players are read while the form is up, because what matters is their state at that
    // moment and not after it closes.
    modal_.On<TGoodsMasterForm>([&](TGoodsMasterForm&) {
        for (const auto& player : form.PhotoSlots->Players)
            open.push_back(player->IsOpen());
        heldOpen = testing_support::HoldsOpen(movie);
    });
    form.GoodsMasterRefBtn->click();
    EXPECT_EQ(modal_.Shown(), std::vector<QString>{u"TGoodsMasterForm"_s});
    // Comparing whole vectors also checks that there are exactly three slots, so an empty list of
    // players cannot pass.
    EXPECT_EQ(open, std::vector<bool>(3, false)) << "every slot's player closed before the list shows";
    EXPECT_FALSE(heldOpen);
}

TEST_F(MainFormCommandsRows, TheOptionsCommandAppliesTheWheelOptionThroughItsLink)
{
    ShowMainWindow();
    int applied = 0;
    // Starts from a copy of the present links and replaces one, so the window's other links go on
    // working.
    Tavrel::MainWindowLinks links = Tavrel::GetMainWindowLinks();
    links.SetGridScroll = [&applied] { ++applied; };
    ScopedSeam<Tavrel::MainWindowLinks> seam{Tavrel::SetMainWindowLinks, std::move(links)};
    MainForm->SettingMenu->aboutToShow();
    // The options dialog opens first; closed without OK, the option is applied all the same.
    modal_.Cancels<TOptionForm>();
    MainForm->OptionMenu->trigger();
    // Exactly one call: the cancelled dialog neither prevents the update nor doubles it.
    EXPECT_EQ(applied, 1);
}

TEST_F(MainFormCommandsRows, HelpOpensTheFileBesideTheProgramAndTheMakersPages)
{
    ShowMainWindow();
    std::vector<QUrl> opened;
    // Records each address and reports success, so no browser starts during the test.
    ScopedSeam<shell::UrlOpener> opener{shell::SetUrlOpener, [&opened](const QUrl& url) {
                                            opened.push_back(url);
                                            return true;
                                        }};
    // No help file lies beside the test program.
    boxes_.Answer(vcl::IDOK);
    MainForm->HelpMenu->trigger();
    EXPECT_EQ(boxes_.Last().text, u"ヘルプファイル["_s + QCoreApplication::applicationDirPath() +
                                      u"/VADav.ide]のオープンに失敗しました。"_s);
    // Drops anything the help command may have passed to the opener, so the comparison below holds
    // the three pages only.
    opened.clear();
    for (QAction* page : {MainForm->OrvaneMenu, MainForm->TVProfessionalEditionMenu, MainForm->AskMenu})
        page->trigger();
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(u"https://orvane.example/"_s), QUrl(u"https://orvane.example/tavrel/"_s),
                                         QUrl(u"https://orvane.example/contact/"_s)}));
    // The single box is the one about the help file; opening the pages added none.
    EXPECT_EQ(boxes_.Shown().size(), 1u);
}

// A menu command stops its exception at the boundary: the exception box shows its message and
// the window goes on.
TEST_F(MainFormCommandsRows, AMenuCommandThatThrowsShowsTheExceptionBox)
{
    ShowMainWindow();
    // The body only throws, so the return type has to be written out to match the opener's
    // signature.
    ScopedSeam<shell::UrlOpener> opener{shell::SetUrlOpener, [](const QUrl&) -> bool {
                                            throw Exception(u"ブラウザを起動できません"_s);
                                        }};
    for (QAction* page : {MainForm->OrvaneMenu, MainForm->TVProfessionalEditionMenu, MainForm->AskMenu}) {
        SCOPED_TRACE(page->text().toStdString());
        // Each pass shows a box of its own and so needs its own answer.
        boxes_.Answer(vcl::IDOK);
        page->trigger();
        EXPECT_EQ(boxes_.Last().text, u"ブラウザを起動できません"_s);
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
    }
    EXPECT_TRUE(MainForm->isVisible());
}

} // namespace
