// Every movement road on a row as this copy read it: a row another copy of the program moved
// into the trash between the read and the commit takes no movement (nothing written, the words
// say why, the list drops it), whatever road the movement takes; a row read from the trash,
// from the trash's own list or by a barcode from the file, is acted on as it lies.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "model/WSHistory.h"
#include "movements/DeliveryFrm.h"
#include "movements/DivideNumFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/ReturnFrm.h"
#include "movements/WarehousingFrm.h"
#include "movements/WarehousingRefFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/KeyWalk.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;

// Ways a movement or a change to a stock row can be started. RunRoad switches over them without a
// default, so a new value needs a case there and a line in kRoads. With the line but no case,
// nothing would run, and the refusal test would fail because no box was shown.
enum class Road {
    ShipButton,
    ShipMenu,
    ShipBarcode,
    ShipContinuous,
    Return,
    ReturnBarcode,
    Run,
    Divide,
    StockChange,
    StockAdd,
    StockAddBarcode,
    Stocktaking,
    StocktakingBarcode,
    TakeBack,
    TakeBackBarcode,
    ShipChange,
    ShipCancel,
    WarehousingChange,
    WarehousingCancel,
    DockedCancel,
    StocktakingFlag,
    MoveStock,
};

// Where this copy read the row from.
enum class Read {
    LiveList,      // the project's root list
    TrashList,     // the trash's own list, the row stored there
    BarcodeInTrash // a barcode scan from the root list, the row stored in the trash
};

// Each test lays out stored rows with Project, takes a snapshot with Written, drives one command
// through RunRoad and compares again. The main window, the docked form, the stock list and the
// chosen folder are globals that last from one round of a loop to the next, so each round begins
// by calling Project.
class MainFormTrashSinceRead : public testing_support::MainFormCommands {
protected:
    // Goods with a warehousing of 5 (W-<goods>) and a shipment of 2 (S-<goods>), stored count 3,
    // in `folder`.
    void Item(const QString& goods, int folder) const
    {
        // The figures agree with the two history rows stored below: 5 taken in less 2 shipped
        // leaves 3, and 3 at a cost of 100 makes the amount of 300. Keep them in step when
        // changing one.
        AddStock(goods, u"原価, 予定価格, 群体, 在庫数, 在庫金額, 仕入個数, 商品ID"_s, u"100, 500, 0, 3, 300, 5, 'G-%1'"_s.arg(goods));
        Exec(u"UPDATE 在庫データ SET フォルダＩＤ=%1 WHERE 品番='%2'"_s.arg(folder).arg(goods));
        Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 原価, 日付, 時刻, 種別) "
             "VALUES ('W-%1', '%1', 5, 100, '2026/01/01', '090000', 0)"_s.arg(goods));
        Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別, 出庫先, 担当者) "
             "VALUES ('%1', 'S-%1', 2, '2026/01/02', '090000', 2, '客先', '担当')"_s.arg(goods));
    }
    // A and B as above, the set S of one A and one B with a stock of 2 for 分解, the real folder
    // 棚 (ID 5); A, B and S stored in `stored`, the list showing `listed`.
    void Project(int stored, int listed)
    {
        // The tests loop over many cases within one fixture, so the rows left by the case before
        // are removed here. Otherwise its history would show up in Written and its goods would be
        // stored twice.
        for (const QString& table : {u"群体マスタ"_s, u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        StoreShelfFolder();
        Item(u"A"_s, stored);
        Item(u"B"_s, stored);
        // S gets no shipment row of its own, unlike A and B. Dividing one of its 2 takes S to 1
        // and adds one each to A and B, since both members are entered with a count of 1.
        AddStockWithCount(u"S"_s, 2, true);
        Exec(u"UPDATE 在庫データ SET フォルダＩＤ=%1 WHERE 品番='S'"_s.arg(stored));
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'A', 1, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 1, 1)"_s);
        ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount, dfInventory});
        // The folder is chosen before the window is shown and the list is used. Stored and listed
        // folders are separate arguments because a scan from the root list must be able to meet a
        // row that lies in the trash.
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(listed));
        ShowMainWindow();
        if (!MainForm->StockRefBtn->Down())
            MainForm->StockRefBtn->click();
    }
    // What the movements leave in the file: every history row, and each item's figures and
    // flag (not its folder, which the other copy changes).
    QString Written() const
    {
        // Rows are joined into one text so that a single comparison covers all three tables; the
        // shipment stored for A, for example, reads A:S-A:2. The ORDER BY clauses matter, as
        // without them the same rows could come back in another order and look like a change.
        QStringList out;
        for (const QStringList& row : Rows(u"SELECT 品番, ID, 出庫数 FROM 販売データ ORDER BY 品番, ID"_s))
            out << row.join(u':');
        for (const QStringList& row : Rows(u"SELECT 品番, 入庫数, 種別 FROM 入庫履歴 ORDER BY 品番, 種別, 入庫数"_s))
            out << row.join(u':');
        for (const QStringList& row :
             Rows(u"SELECT 品番, 商品名, 在庫数, 仕入個数, 棚卸 FROM 在庫データ ORDER BY 品番"_s))
            out << row.join(u':');
        return out.join(u' ');
    }
    QString FolderOf(const QString& goods) const
    {
        // A row that is gone gives a text no folder ID can equal, so a comparison fails with a
        // readable value instead of indexing an empty result.
        const auto rows = Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
        return rows.empty() ? u"<none>"_s : rows[0][0];
    }
    // Clicks only when the state differs, so a mode left on by an earlier case is not clicked
    // again. The callers can name the state they need without knowing what ran before.
    static void Press(TSpeedButton* button, bool down)
    {
        if (button->Down() != down)
            button->click();
    }
    static void Select(const QString& goods)
    {
        // Goods start at row 2, below the header and the totals row, so a smaller number means the
        // goods are not listed. The ASSERT leaves only this helper; the calling road goes on, with
        // the failure already recorded.
        const int row = RowOf(goods);
        ASSERT_GE(row, 2) << goods.toStdString();
        SelectRows(row, row);
        MainForm->SetButtonAndMenuEnabled(0);
    }
    static void ClickGridRow(XnsGrid& grid, int row)
    {
        // Turns the -1 of RowOfHistory into a recorded failure before a cell rectangle is asked
        // for. The click goes to the middle of the cell in column 1, in the viewport's
        // coordinates, as a user's would.
        ASSERT_GE(row, 2);
        const TRect cell = grid.CellRect(1, row);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    }
    // The history grid's row of the shipment-side (or warehousing-side) row with that ID.
    static int RowOfHistory(XnsGrid& grid, bool shipment, const QString& id)
    {
        // Shipments and warehousings share one grid, so both the side and the ID must match. A row
        // without a history object behind it is passed over.
        for (int row = 2; row < grid.RowCount(); ++row) {
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(grid, row);
            if (merged && merged->IsShipment == shipment && merged->ID == id)
                return row;
        }
        return -1;
    }
    static void LeaveToTheTimer(TDeliveryForm& f)
    {
        // qWait runs the event loop, which lets the window's own timer do the shipping while this
        // handler is still inside it. The wait ends as soon as the window is hidden, or after 150
        // steps of 20 ms, so a window that stays up cannot hang the test.
        for (int waited = 0; waited < 3000 && f.isVisible(); waited += 20)
            QTest::qWait(20);
    }
    static QString BoxTexts(const testing_support::ScriptedBoxes& boxes)
    {
        QStringList texts;
        for (const testing_support::RecordedBox& box : boxes.Shown())
            texts << box.text;
        return texts.join(u" / "_s);
    }

    // In a history window, on its row with that ID (S- a shipment, W- a warehousing): 変更 to
    // `typed`, or 取消, the other copy writing before the commit.
    template <class Form>
    static void ChangeOrCancel(Form& f, const QString& id, bool change, const QString& typed,
                               const std::function<void()>& other, testing_support::ScriptedBoxes& boxes,
                               const std::function<void()>& ok)
    {
        // The prefix of the ID decides which side of the merged grid to look on: S-A is sought
        // among the shipments, W-A among the warehousings. Both window types fit the template
        // because they share these member names.
        ClickGridRow(*f.ShipmentGrid, RowOfHistory(*f.ShipmentGrid, id.startsWith(u'S'), id));
        if (change) {
            // The same button is pressed twice: the first press enters the change mode, 3, and the
            // second commits. The other copy writes between the two, after the row was read and
            // the new count typed.
            f.ShipmentChangeBtn->click();
            ASSERT_EQ(f.ManageMode, 3);
            Type(f.SalesNumberEdit, typed);
            other();
            boxes.Answer(vcl::IDYES);
            ok();
            f.ShipmentChangeBtn->click();
        } else {
            // A cancel has no editing step in which the other copy could write, so its write is
            // tied to the confirmation box and happens just before the Yes is given.
            boxes.AnswerAfter(other, vcl::IDYES);
            ok();
            f.ShipmentCancelBtn->click();
        }
    }

    // Runs the road on `goods` (S for 分解, B for the several rows); `other` is what another copy
    // does between this copy's read and its commit. `refused` says whether the words are awaited.
    void RunRoad(Road road, const QString& goods, const std::function<void()>& other, bool refused,
                 testing_support::ScriptedBoxes& boxes)
    {
        // Queues the answer to the refusal box only when one is expected. It must be called after
        // the Yes answers are queued, as the refusal comes after the questions; an answer nobody
        // asks for stays pending and fails the test.
        const auto ok = [&boxes, refused] {
            if (refused)
                boxes.Answer(vcl::IDOK);
        };
        switch (road) {
        case Road::ShipButton:
        case Road::ShipMenu:
        case Road::ShipBarcode:
            // The handler is registered before the command starts, because the window comes up
            // while the click, trigger or scan is still running. It holds other by reference, so
            // it may run only during this call. The other copy writes once the window has its row
            // and count, directly before the commit.
            modal_.On<TDeliveryForm>([&other](TDeliveryForm& f) {
                testing_support::TypeInto(f.SalesNumberEdit, u"1"_s);
                other();
                f.ShipmentManagementBtn->click();
            });
            boxes.Answer(vcl::IDYES);
            ok();
            if (road == Road::ShipButton) {
                Select(goods);
                MainForm->ShipmentBtn->click();
            } else if (road == Road::ShipMenu) {
                Select(goods);
                MainForm->ShipmentMenu->trigger();
            } else {
                Press(MainForm->BarShipmentBtn, true);
                Press(MainForm->BarGoodsTurnBtn, true);
                // With continuous capture off, the scanned goods open a window that waits for a
                // typed count, so the handler above serves the button, the menu and the barcode
                // alike.
                Press(MainForm->ContinuousCaptureBtn, false);
                Scan(goods);
            }
            break;
        case Road::ShipContinuous:
            // In continuous mode the window ships by itself on its timer: no count is typed, no
            // button is pressed and no question is asked. That is why no Yes is queued, only the
            // answer to a refusal.
            modal_.On<TDeliveryForm>([&other](TDeliveryForm& f) {
                other();
                LeaveToTheTimer(f);
            });
            ok();
            Press(MainForm->BarShipmentBtn, true);
            Press(MainForm->BarGoodsTurnBtn, true);
            Press(MainForm->ContinuousCaptureBtn, true);
            Scan(goods);
            Press(MainForm->ContinuousCaptureBtn, false);
            break;
        case Road::Return:
        case Road::ReturnBarcode:
            modal_.On<TDeliveryForm>([&other](TDeliveryForm& f) {
                // The first press switches the window to returning, and the second commits the
                // count of 2, which the stored 3 can cover.
                f.WarehousingReturnBtn->click();
                testing_support::TypeInto(f.SalesNumberEdit, u"2"_s);
                other();
                f.WarehousingReturnBtn->click();
                // A window still without a result after the commit is closed by hand; otherwise it
                // would stay up and the command that opened it would not return.
                if (f.ModalResult() == mrNone)
                    f.CancelBtn->click();
            });
            boxes.Answer(vcl::IDYES);
            ok();
            if (road == Road::Return) {
                Select(goods);
                MainForm->WareHousingReturnBtn->click();
            } else {
                Press(MainForm->BarWareHousingReturnBtn, true);
                Press(MainForm->BarGoodsTurnBtn, true);
                Press(MainForm->ContinuousCaptureBtn, false);
                Scan(goods);
            }
            break;
        case Road::Run: {
            // The rows from A to B are selected whatever goods were passed; B is only the row the
            // other copy touches. The second window is B's, so A has already been through its own
            // window by then, and yet the refusal test expects A to be unwritten too: the run is
            // written as a whole or not at all.
            SelectRows(RowOf(u"A"_s), RowOf(u"B"_s));
            int windows = 0;
            modal_.On<TDeliveryForm>([&other, &windows](TDeliveryForm& f) {
                // While the second window is up.
                if (++windows == 2)
                    other();
                // Waits on the flag of the run rather than on the window's visibility, with the
                // same limit of three seconds.
                for (int waited = 0; waited < 3000 && f.ContinuousShip; waited += 20)
                    QTest::qWait(20);
            });
            boxes.Answer(vcl::IDYES);
            ok();
            MainForm->ShipmentBtn->click();
            break;
        }
        case Road::Divide:
            modal_.On<TDivideNumForm>([&other](TDivideNumForm& f) {
                f.CellNumEdit->SetText(u"1"_s);
                other();
                f.DivideBtn->click();
            });
            // Dividing asks twice before it writes, once as a warning and once as the question, so
            // two Yes answers come before any refusal.
            boxes.Answer(vcl::IDYES).Answer(vcl::IDYES);
            ok();
            Select(goods);
            // A click on a disabled button does nothing, so the button is enabled explicitly to
            // make sure the command is reached.
            MainForm->DivideBtn->setEnabled(true);
            MainForm->DivideBtn->click();
            break;
        case Road::StockChange:
        case Road::StockAdd: {
            Select(goods);
            const bool change = road == Road::StockChange;
            (change ? MainForm->StockChangeBtn : MainForm->AddStockBtn)->click();
            // These two roads work in the docked form, which is not modal, so the steps run in
            // line without a handler. The first click enters mode 3 for a change or 4 for an
            // addition, and the form's own button commits after the other copy has written.
            TWarehousingForm& form = *WarehousingForm;
            ASSERT_EQ(form.ManageMode, change ? 3 : 4);
            if (change) {
                form.TradeNameEdit->SetText(u"新しい名"_s);
            } else {
                // The field is emptied first so that the typed 2 is the whole number and does not
                // join digits already there.
                form.NStockEdit->Clear();
                Type(form.NStockEdit, u"2"_s);
            }
            other();
            boxes.Answer(vcl::IDYES);
            ok();
            (change ? form.ChangeStockBtn : form.AddStockBtn)->click();
            break;
        }
        case Road::StockAddBarcode:
            // The scan finds the row the list holds, as this copy read it.
            other();
            ok();
            // The addition by continuous scan opens no window and asks nothing, which leaves no
            // moment in between for the other copy. Its write therefore comes before the scan, and
            // only a refusal needs an answer.
            Press(MainForm->BarWarehousingBtn, true);
            Press(MainForm->BarGoodsTurnBtn, true);
            Press(MainForm->ContinuousCaptureBtn, true);
            Scan(goods);
            Press(MainForm->ContinuousCaptureBtn, false);
            break;
        case Road::Stocktaking:
        case Road::StocktakingBarcode:
            modal_.On<TInventoryForm>([&other, &boxes, &ok](TInventoryForm& f) {
                f.InventoryBtn->click();
                // The counted 9 differs from the stored 3, so an accepted stocktaking has to
                // change what Written returns.
                Type(f.NumberRemainEdit, u"9"_s);
                other();
                boxes.Answer(vcl::IDYES);
                ok();
                f.InventoryBtn->click();
            });
            if (road == Road::Stocktaking) {
                Select(goods);
                MainForm->InventoryBtn->click();
            } else {
                Press(MainForm->BarInventoryBtn, true);
                Press(MainForm->BarGoodsTurnBtn, true);
                Press(MainForm->ContinuousCaptureBtn, false);
                Scan(goods);
            }
            break;
        case Road::TakeBack:
        case Road::TakeBackBarcode:
            modal_.On<TReturnForm>([&other, &boxes, &goods, &ok](TReturnForm& f) {
                // The shipment of 2 that Item stored is picked, and 1 of it is taken back. Mode 2
                // shows that the first press found a row to work on; the second press commits.
                ClickGridRow(*f.ShipmentGrid, RowOfHistory(*f.ShipmentGrid, true, u"S-"_s + goods));
                f.ReturnBtn->click();
                ASSERT_EQ(f.ManageMode, 2);
                Type(f.SalesNumberEdit, u"1"_s);
                other();
                boxes.Answer(vcl::IDYES);
                ok();
                f.ReturnBtn->click();
            });
            if (road == Road::TakeBack) {
                Select(goods);
                MainForm->ShipmentReturnBtn->click();
            } else {
                Press(MainForm->BarShipmentReturnBtn, true);
                Press(MainForm->BarGoodsTurnBtn, true);
                Press(MainForm->ContinuousCaptureBtn, false);
                Scan(goods);
            }
            break;
        case Road::ShipChange:
        case Road::ShipCancel:
            modal_.On<TDeliveryForm>([&, road](TDeliveryForm& f) {
                // The typed 1 differs from the shipped 2, so an accepted change is visible in
                // Written. The warehousing road types 8 against a stored 5 for the same reason.
                ChangeOrCancel(f, u"S-"_s + goods, road == Road::ShipChange, u"1"_s, other, boxes, ok);
                if (f.isVisible())
                    f.CancelBtn->click();
            });
            Select(goods);
            MainForm->ShipmentReferenceBtn->click();
            break;
        case Road::WarehousingChange:
        case Road::WarehousingCancel:
            modal_.On<TWarehousingRefForm>([&, road](TWarehousingRefForm& f) {
                ChangeOrCancel(f, u"W-"_s + goods, road == Road::WarehousingChange, u"8"_s, other, boxes, ok);
            });
            Select(goods);
            MainForm->WarehousingRefBtn->click();
            break;
        case Road::DockedCancel: {
            Select(goods);
            // The click loads the row into the docked form, whose history follows by a timer. Both
            // waits are needed: looking for the shipment before the timer has run could search the
            // history of the row shown before.
            ClickCell(1, RowOf(goods));
            ASSERT_TRUE(QTest::qWaitFor([&goods] { return WarehousingForm->GoodsTurnEdit->Text() == goods; }, 3000));
            ASSERT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
            Settle();
            XnsGrid& grid = *WarehousingForm->ShipmentGrid;
            const int row = RowOfHistory(grid, true, u"S-"_s + goods);
            ASSERT_GE(row, 2);
            const TRect cell = grid.CellRect(1, row);
            // The right click puts the history grid on the shipment and brings up its menu. The
            // menu is then hidden and its first entry triggered directly, so the test does not
            // depend on where the menu appears.
            QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier,
                              QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
            WarehousingForm->ShipmentHistPopupMenu->hide();
            boxes.AnswerAfter(other, vcl::IDYES);
            ok();
            WarehousingForm->ShipmentHistMenuItems[0]->trigger();
            break;
        }
        case Road::StocktakingFlag:
            Select(goods);
            // Setting the flag has no question of its own, so the other copy writes after the row
            // is selected and before the menu entry is triggered.
            other();
            ok();
            MainForm->CheckOnMenu->trigger();
            break;
        case Road::MoveStock:
            Select(goods);
            other();
            ok();
            // The menu's opening step is run by hand before its entries are read. The target is
            // found by its text, which is why Project stores the folder 棚; if no entry matched,
            // nothing would be moved and the checks would fail.
            MainForm->PopupMenuPopup();
            for (QAction* item : MainForm->MoveStockMenu->actions())
                if (item->text() == u"棚"_s)
                    item->trigger();
            break;
        }
    }
};

struct RoadCase {
    const char* name;
    Road road;
    QString goods;    // the row the road acts on
    QString stopLine; // the line after the words, empty for none
    bool readsFile;   // the road starts from a scan that reads the row from the file wherever it lies
};

// Every Road appears here once, and both looping tests run the whole table. The stop line is part
// of the expected message: 出庫 by button must end in a second line, while 棚卸 must show the first
// sentence alone.
const RoadCase kRoads[] = {
    {"出庫 by button", Road::ShipButton, u"A"_s, u"出庫を中止します。"_s, false},
    {"出庫 by menu", Road::ShipMenu, u"A"_s, u"出庫を中止します。"_s, false},
    {"出庫 by barcode", Road::ShipBarcode, u"A"_s, u"出庫を中止します。"_s, true},
    {"出庫 by continuous barcode", Road::ShipContinuous, u"A"_s, u"出庫を中止します。"_s, true},
    {"返品", Road::Return, u"A"_s, u"返品処理を中止します。"_s, false},
    {"返品 by barcode", Road::ReturnBarcode, u"A"_s, u"返品処理を中止します。"_s, true},
    {"several rows", Road::Run, u"B"_s, u"出庫処理を中止します。"_s, false},
    {"分解", Road::Divide, u"S"_s, u"分解を中止します。"_s, false},
    {"在庫変更", Road::StockChange, u"A"_s, {}, false},
    {"在庫追加", Road::StockAdd, u"A"_s, u"在庫追加を中止します。"_s, false},
    {"在庫追加 by barcode", Road::StockAddBarcode, u"A"_s, u"在庫追加を中止します。"_s, true},
    {"棚卸", Road::Stocktaking, u"A"_s, {}, false},
    {"棚卸 by barcode", Road::StocktakingBarcode, u"A"_s, {}, true},
    {"取戻", Road::TakeBack, u"A"_s, {}, false},
    {"取戻 by barcode", Road::TakeBackBarcode, u"A"_s, {}, true},
    {"出庫変更", Road::ShipChange, u"A"_s, {}, false},
    {"出庫取消", Road::ShipCancel, u"A"_s, {}, false},
    {"入庫変更", Road::WarehousingChange, u"A"_s, {}, false},
    {"入庫取消", Road::WarehousingCancel, u"A"_s, {}, false},
    {"the docked history cancel", Road::DockedCancel, u"A"_s, {}, false},
    {"「棚卸」チェック", Road::StocktakingFlag, u"A"_s, u"「棚卸」チェックを中止します。"_s, false},
    {"在庫を移動", Road::MoveStock, u"A"_s, {}, false},
};

// The other copy changes nothing but the folder, and Written leaves the folder out. Any difference
// between the two snapshots is therefore something this copy wrote after the row had gone.
TEST_F(MainFormTrashSinceRead, ARowTrashedSinceTheReadTakesNoMovementOnAnyRoad)
{
    for (const RoadCase& c : kRoads) {
        SCOPED_TRACE(c.name);
        Project(0, 0);
        const QString before = Written();
        testing_support::ScriptedBoxes boxes; // this case's own
        RunRoad(
            c.road, c.goods,
            [&c] { InAnotherCopy(u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='%1'"_s.arg(c.goods)); }, true,
            boxes);
        // No pending answer means that the refusal box really came up and was answered. The check
        // for an empty list below keeps Last from being called when no box was shown at all.
        EXPECT_EQ(boxes.Pending(), 0u) << BoxTexts(boxes).toStdString();
        const QString words = u"指定の品番[%1]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s.arg(c.goods);
        EXPECT_EQ(boxes.Shown().empty() ? QString() : boxes.Last().text,
                  c.stopLine.isEmpty() ? words : words + u'\n' + c.stopLine)
            << BoxTexts(boxes).toStdString();
        EXPECT_EQ(Written(), before) << "nothing written";
        EXPECT_EQ(FolderOf(c.goods), u"999999"_s);
        EXPECT_EQ(RowOf(c.goods), -1) << "the list no longer shows it";
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(c.goods), nullptr);
    }
}

// The counterpart of the refusal test: the other copy does nothing and no refusal is awaited, so a
// check that turned down every row in the trash would fail here. Each road runs from the live list
// and from the trash's list, and the six that read the file also run as a scan of a trashed row.
TEST_F(MainFormTrashSinceRead, ARowReadFromTheTrashOrAloneIsActedOnOnEveryRoad)
{
    for (const RoadCase& c : kRoads) {
        for (const Read read : {Read::LiveList, Read::TrashList, Read::BarcodeInTrash}) {
            if (read == Read::BarcodeInTrash && !c.readsFile)
                continue;
            SCOPED_TRACE(std::string(c.name) + (read == Read::LiveList    ? " alone"
                                                : read == Read::TrashList ? " in the trash's own list"
                                                                          : " scanned from the trash"));
            // Gives three pairs of stored and listed folder: 0 and 0 for the live list, 999999 and
            // 999999 for the trash's list, and 999999 and 0 for a scan from the root.
            const int stored = read == Read::LiveList ? 0 : 999999;
            Project(stored, read == Read::TrashList ? 999999 : 0);
            const QString before = Written();
            testing_support::ScriptedBoxes boxes; // this case's own
            RunRoad(c.road, c.goods, [] {}, false, boxes);
            EXPECT_EQ(boxes.Pending(), 0u) << BoxTexts(boxes).toStdString();
            // Boxes as such are allowed, since most roads ask for confirmation; only one with the
            // error icon counts as a refusal.
            for (const testing_support::RecordedBox& box : boxes.Shown())
                EXPECT_NE(box.icon, vcl::MsgIcon::Error) << box.text.toStdString();
            // A move changes only the folder, which Written does not hold, so it is judged by the
            // stored folder instead: 5 is the ID of 棚.
            if (c.road == Road::MoveStock)
                EXPECT_EQ(FolderOf(c.goods), u"5"_s) << "moved";
            else
                EXPECT_NE(Written(), before) << "acted on";
        }
    }
}

// A live row a scan read into the trash's list, which this copy then deletes into the trash
// it shows: it lies where this copy put it, and its next movement is no row another copy
// trashed.
TEST_F(MainFormTrashSinceRead, ARowThisCopyDeletedIntoTheTrashShownIsActedOn)
{
    Project(0, 0);
    // Setting the folder does not by itself show that the list has followed; the list is read
    // again on the next line, and A, still stored in the root, must be missing from it.
    SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(kTrashFolderID));
    MainForm->DispLatestInfo(false, false);
    ASSERT_EQ(RowOf(u"A"_s), -1) << "the trash is listed";
    // The stocktaking window serves only to have the scan read A into the list. It is cancelled so
    // that no figures change before the delete.
    modal_.On<TInventoryForm>([](TInventoryForm& f) { f.CancelBtn->click(); });
    Press(MainForm->BarInventoryBtn, true);
    Press(MainForm->BarGoodsTurnBtn, true);
    Scan(u"A"_s);
    ASSERT_GE(RowOf(u"A"_s), 2) << "read in by the scan";
    {
        // The block ends this script before the shipment's own is created, so each command meets
        // only the answers meant for it.
        testing_support::ScriptedBoxes boxes; // the delete's own
        boxes.Answer(vcl::IDYES);
        Select(u"A"_s);
        MainForm->DeleteStockBtn->click();
        EXPECT_EQ(boxes.Pending(), 0u) << BoxTexts(boxes).toStdString();
    }
    // The delete has moved the row instead of removing it: it is still stored, now under the
    // trash's ID. The shipment below relies on both this and the row still being listed.
    ASSERT_EQ(FolderOf(u"A"_s), u"999999"_s);
    ASSERT_GE(RowOf(u"A"_s), 2) << "it lies in the trash shown";
    const QString before = Written();
    testing_support::ScriptedBoxes boxes; // the shipment's own
    RunRoad(Road::ShipButton, u"A"_s, [] {}, false, boxes);
    EXPECT_EQ(boxes.Pending(), 0u) << BoxTexts(boxes).toStdString();
    for (const testing_support::RecordedBox& box : boxes.Shown())
        EXPECT_NE(box.icon, vcl::MsgIcon::Error) << box.text.toStdString();
    EXPECT_NE(Written(), before) << "acted on";
    EXPECT_GE(RowOf(u"A"_s), 2) << "still listed";
}

// 分解 of a set another copy moved into the trash, or deleted, since this copy read it tells at
// once, before its warning, its count and its question, as every other command does.
TEST_F(MainFormTrashSinceRead, DivideTellsARowGoneBeforeItsQuestions)
{
    struct Case {
        const char* name;
        QString other;
    } const cases[] = {
        {"another copy moved S into the trash", u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='S'"_s},
        {"another copy deleted S", u"DELETE FROM 在庫データ WHERE 品番='S'"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project(0, 0);
        const QString before = Written();
        Select(u"S"_s);
        // The row is selected first and then taken away, so the command starts from a row this
        // copy still lists although the file no longer has it there.
        InAnotherCopy(c.other);
        // Reaching the count window is itself the failure here. Together with the check for
        // exactly one box, this shows that neither the warning nor the question came first.
        modal_.On<TDivideNumForm>([](TDivideNumForm&) { ADD_FAILURE() << "the count was asked"; });
        testing_support::ScriptedBoxes boxes; // this case's own
        boxes.Answer(vcl::IDOK);
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        EXPECT_EQ(boxes.Pending(), 0u);
        ASSERT_EQ(boxes.Shown().size(), 1u) << BoxTexts(boxes).toStdString();
        EXPECT_EQ(boxes.Last().text, u"指定の品番[S]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n"
                                     u"分解を中止します。"_s);
        EXPECT_EQ(RowOf(u"S"_s), -1) << "the list no longer shows it";
        // Only the move into the trash can be compared this way. Deleting S also takes its line
        // out of Written, so the two texts would differ even though this copy wrote nothing.
        if (c.other.startsWith(u"UPDATE"_s)) {
            EXPECT_EQ(Written(), before) << "nothing written";
        }
    }
}

} // namespace
