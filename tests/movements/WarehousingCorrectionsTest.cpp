// Corrections of a history row from the warehousing form's menus, each undoing one
// movement with the stock row rewritten in the same transaction; the bill from a shipment
// row; the movement buttons handing over to the main window.
#include "tests/movements/SetGoodsDialogs.h"
#include "tests/movements/WarehousingFormHistoryProject.h"

#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "printing/DocumentFrm.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScriptedModal.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// Cancels movements from the history grid's right-click menus and checks the project's tables
// against what the form, the grid and the stock in memory then show. A test writes stock and
// history rows, calls ReloadStock to bring memory in line with the file, and then ShowRow to fill
// the grid. Answers to message boxes are queued before the menu item is triggered, because the
// command asks while it runs. The grid merges shipments and warehousings, so a row is told by its
// side and kind together. One and Count read the outcome back from the file.
class WarehousingCorrections : public WarehousingFormHistoryProject {
protected:
    // The grid row of the first history row of that side and kind; -1 when none.
    int RowOfKind(bool shipment, int kind) const
    {
        // History begins at row 2. A row may have no history object, hence the null test.
        for (int row = 2; row < form_->ShipmentGrid->RowCount(); ++row) {
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(*form_->ShipmentGrid, row);
            if (merged && merged->IsShipment == shipment && merged->Kind == kind)
                return row;
        }
        return -1;
    }
    // Opens the row's correction menu with a right click and chooses the item.
    void Choose(bool shipment, int kind, QAction* item)
    {
        const int row = RowOfKind(shipment, kind);
        // A failed assertion here leaves just this helper; the calling test carries on with its
        // own checks.
        ASSERT_GE(row, 2) << "no row of kind " << kind;
        // The right click makes this the current row as well as opening the menu, and the command
        // then acts on that row.
        ClickCell(1, row, Qt::RightButton);
        QMenu* menu = shipment ? form_->ShipmentHistPopupMenu : form_->WHistPopupMenu;
        ASSERT_TRUE(menu->isVisible());
        ASSERT_TRUE(item->isVisible());
        // The popup is closed before the command runs, since an open popup holds mouse and
        // keyboard input while the command shows its boxes.
        menu->hide();
        item->trigger();
    }
    QString One(const QString& sql) const
    {
        const auto rows = Rows(sql);
        return rows.empty() ? u"<none>"_s : rows.front().join(u'|');
    }
    size_t Count(const QString& sql) const { return Rows(sql).size(); }
    QAction* ShipmentItem(int i) const { return form_->ShipmentHistMenuItems[static_cast<std::size_t>(i)]; }
    QAction* WarehousingItem(int i) const { return form_->WHistMenuItems[static_cast<std::size_t>(i)]; }
};

TEST_F(WarehousingCorrections, AShipmentCancelledShowsTheStockBeforeIt)
{
    AddStock(u"A"_s, u"商品A"_s);
    Warehouse(u"A"_s, u"2024/01/01"_s, 10);
    Ship(u"A"_s, u"2024/01/02"_s, 3);
    ReloadStock();
    ShowRow(u"A"_s);
    // 10 came in and 3 went out. Cancelling the shipment must bring 10 back in the table, in the
    // edit field and in the stock held in memory.
    ASSERT_EQ(form_->StockNumEdit->Text(), u"7"_s);
    boxes_->Answer(vcl::IDYES);
    Choose(true, 2, ShipmentItem(0));
    EXPECT_EQ(boxes_->Last().text, u"出庫履歴の削除をしてもよろしいですか"_s);
    EXPECT_EQ(Count(u"SELECT ID FROM 販売データ"_s), 0u);
    EXPECT_EQ(One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A'"_s), u"10"_s);
    EXPECT_EQ(form_->StockNumEdit->Text(), u"10"_s);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s)->在庫数.value, 10.0);
    EXPECT_EQ(RowOfKind(true, 2), -1) << "the grid shows the row no more";
    EXPECT_GE(selRowShows_, 1);
}

TEST_F(WarehousingCorrections, AWarehousingCancelledSubtractsItsCountAndTakesTheLatestDateLeft)
{
    struct Case {
        const char* name;
        QString searchFrom; // the search's lowest purchase date
        QString columns;
        QString stored;
    };
    // A search that shows no warehousing before the 10th hides the earlier row: the date
    // still comes from it.
    const Case cases[] = {
        {"whole history", {}, u"在庫数, 仕入個数, 在庫金額, 仕入日"_s, u"7|10|700|2024/01/05"_s},
        {"earlier row hidden", u"2024/01/10"_s, u"仕入個数, 仕入日"_s, u"10|2024/01/05"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project, so both tables are emptied and item A is built anew in each
        // pass.
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        AddStock(u"A"_s, u"商品A"_s);
        Warehouse(u"A"_s, u"2024/01/05"_s, 7);
        Warehouse(u"A"_s, u"2024/01/20"_s, 5);
        // The purchased count is set to 15 although the history adds up to 12. That tells the two
        // ways of correcting it apart: subtracting the cancelled 5 gives 10, while counting the
        // history again would give 7. The amount expected is the remaining stock times the cost, 7
        // × 100 = 700.
        Exec(u"UPDATE 在庫データ SET 仕入個数=15, 原価=100, 仕入日='2024/01/20' WHERE 品番='A'"_s);
        ReloadStock();
        // Keeps the search condition to this pass, so the date limit does not reach the next case
        // or test.
        testing_support::ScopedGlobal<ClsSrchCond> search(Srchs);
        Srchs.PurchaseDateMin = c.searchFrom;
        ShowRow(u"A"_s);
        boxes_->Answer(vcl::IDYES);
        const int row = RowOfKind(false, 0);
        // Proves that the search took effect: the first warehousing shown is that of the 5th
        // without a limit and that of the 20th with one.
        ASSERT_EQ(Tavrel::HistoryRowObject(*form_->ShipmentGrid, row)->Date, u"2024/01/"_s + (c.searchFrom.isEmpty() ? u"05"_s : u"20"_s));
        // The row of the 20th, the last one shown.
        ClickCell(1, form_->ShipmentGrid->RowCount() - 1, Qt::RightButton);
        // Choose is not used here because it takes the first row of a kind, and without a limit
        // that would be the row of the 5th.
        form_->WHistPopupMenu->hide();
        WarehousingItem(0)->trigger();
        EXPECT_EQ(boxes_->Last().text, u"選択されている入庫履歴を削除してもよろしいですか"_s);
        EXPECT_EQ(One(u"SELECT %1 FROM 在庫データ WHERE 品番='A'"_s.arg(c.columns)), c.stored);
    }
}

// Another copy corrected the row to 3 after this form showed it with 5: the cancel takes away
// what the file holds, not what the grid showed.
TEST_F(WarehousingCorrections, AWarehousingCancelledSubtractsTheCountTheFileHolds)
{
    // The second pass, without the other copy, is the control: the same steps must also end at
    // zero when nothing changed underneath.
    for (const bool otherCopy : {true, false}) {
        SCOPED_TRACE(otherCopy ? "the other copy made the row 3" : "this copy alone");
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        AddStock(u"A"_s, u"商品A"_s);
        Warehouse(u"A"_s, u"2024/01/05"_s, 5);
        Exec(u"UPDATE 在庫データ SET 在庫数=5, 仕入個数=5, 原価=100 WHERE 品番='A'"_s);
        ReloadStock();
        ShowRow(u"A"_s);
        if (otherCopy) {
            // A second connection to the same file stands for the other copy. It writes after
            // ShowRow, so this form goes on showing 5.
            nsDAODataBase other;
            ASSERT_TRUE(other.Init());
            ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
            ASSERT_TRUE(other.Execute(u"UPDATE 入庫履歴 SET 入庫数=3 WHERE 品番='A'"_s));
            ASSERT_TRUE(other.Execute(u"UPDATE 在庫データ SET 在庫数=3, 仕入個数=3 WHERE 品番='A'"_s));
            other.Close();
        }
        boxes_->Answer(vcl::IDYES);
        Choose(false, 0, WarehousingItem(0));
        EXPECT_EQ(boxes_->Last().text, u"選択されている入庫履歴を削除してもよろしいですか"_s);
        EXPECT_EQ(Count(u"SELECT ID FROM 入庫履歴"_s), 0u);
        // The file holds 3, and 3 - 3 = 0. Subtracting the 5 still shown in the grid would have
        // left -2.
        EXPECT_EQ(One(u"SELECT 在庫数, 仕入個数 FROM 在庫データ WHERE 品番='A'"_s), u"0|0"_s);
    }
}

TEST_F(WarehousingCorrections, AStocktakingCancelledLeavesThePurchasedCount)
{
    AddStock(u"A"_s, u"商品A"_s);
    Warehouse(u"A"_s, u"2024/01/01"_s, 18);
    // A row of kind 4 sets the stock to its count and does not add to it: after 18, the 20 gives a
    // stock of 20, not 38.
    Warehouse(u"A"_s, u"2024/01/02"_s, 20, 4);
    Exec(u"UPDATE 在庫データ SET 仕入個数=18 WHERE 品番='A'"_s);
    ReloadStock();
    ShowRow(u"A"_s);
    ASSERT_EQ(form_->StockNumEdit->Text(), u"20"_s);
    boxes_->Answer(vcl::IDYES);
    Choose(false, 4, WarehousingItem(2));
    // Without the stocktaking the stock falls back to 18. The purchased count was never raised by
    // it, so nothing may be subtracted there.
    EXPECT_EQ(One(u"SELECT 在庫数, 仕入個数 FROM 在庫データ WHERE 品番='A'"_s), u"18|18"_s);
}

TEST_F(WarehousingCorrections, PartsAndReductionCancelsUndoTheirRow)
{
    struct Case {
        const char* name;
        bool shipment;
        int kind;
        double count;
        int item;
        QString question;
        QString stock;
    };
    const Case cases[] = {
        {"parts", true, 7, 2, 3, u"部品履歴の削除をしてもよろしいですか"_s, u"10"_s},
        {"reduction", false, 8, 3, 4, u"選択されている還元履歴を削除してもよろしいですか"_s, u"10"_s},
    };
    // Set up once for both cases: each cancel has to restore the stock of 10, from which the next
    // case starts.
    AddStock(u"A"_s, u"商品A"_s);
    Warehouse(u"A"_s, u"2024/01/01"_s, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shipment)
            Ship(u"A"_s, u"2024/01/02"_s, c.count, c.kind);
        else
            Warehouse(u"A"_s, u"2024/01/02"_s, c.count, c.kind);
        ReloadStock();
        ShowRow(u"A"_s);
        boxes_->Answer(vcl::IDYES);
        Choose(c.shipment, c.kind, c.shipment ? ShipmentItem(c.item) : WarehousingItem(c.item));
        EXPECT_EQ(boxes_->Last().text, c.question);
        EXPECT_EQ(One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A'"_s), c.stock);
        // Counts both sides together, so zero means that neither case left its row behind. The
        // first warehousing is of another kind and is not counted.
        EXPECT_EQ(Count(u"SELECT ID FROM 入庫履歴 WHERE 種別=8"_s) + Count(u"SELECT ID FROM 販売データ"_s), 0u);
    }
}

TEST_F(WarehousingCorrections, ADivisionCancelIsRefusedOnAnOrdinaryItem)
{
    AddStock(u"A"_s, u"商品A"_s);
    Warehouse(u"A"_s, u"2024/01/01"_s, 10);
    // Kind 6 on an item that was not marked as a set. The menu still offers the cancel, so the
    // refusal has to come from the command itself.
    Ship(u"A"_s, u"2024/01/02"_s, 1, 6);
    ReloadStock();
    ShowRow(u"A"_s);
    // One answer is enough, as the command refuses without asking for confirmation first.
    boxes_->Answer(vcl::IDOK);
    Choose(true, 6, ShipmentItem(2));
    EXPECT_EQ(boxes_->Last().text, u"セット商品で無い在庫に対しては分解取消を行う事は出来ません。"_s);
    EXPECT_EQ(Count(u"SELECT ID FROM 販売データ"_s), 1u);
}

TEST_F(WarehousingCorrections, ACompositionCancelledLowersTheSetAlone)
{
    AddStock(u"P"_s, u"部品"_s);
    AddStock(u"S"_s, u"セット"_s);
    Exec(u"UPDATE 在庫データ SET 群体=1 WHERE 品番='S'"_s);
    // Each S is made of 2 P, so composing 4 S used up 8 P. That is the parts row shipped below,
    // and it leaves P at 10 - 8 = 2.
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'P', 2, 0)"_s);
    Warehouse(u"P"_s, u"2024/01/01"_s, 10);
    Warehouse(u"S"_s, u"2024/01/01"_s, 1);
    Warehouse(u"S"_s, u"2024/01/02"_s, 4, 5);
    Ship(u"P"_s, u"2024/01/02"_s, 8, 7);
    ReloadStock();
    ShowRow(u"S"_s);
    boxes_->Answer(vcl::IDYES);
    Choose(false, 5, WarehousingItem(3));
    // S stood at 1 + 4 = 5 and goes back to 1. The parts are not returned: their shipment row
    // stays and P remains at 2.
    EXPECT_EQ(One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='S'"_s), u"1"_s);
    EXPECT_EQ(Count(u"SELECT ID FROM 販売データ WHERE 品番='P' AND 種別=7"_s), 1u);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"P"_s)->在庫数.value, 2.0);
}

// Another copy cancelled the row, or deleted its item, after this form showed it: the cancel
// reads both again under the lock, says which is gone, and writes nothing.
TEST_F(WarehousingCorrections, ARowAnotherCopyCancelledOrDeletedIsToldAndNothingIsWritten)
{
    struct Case {
        const char* name;
        int kind;        // the warehousing row's kind: 0 入庫, 5 合成
        int item;        // the menu item: 0 入庫取消, 3 合成取消
        QStringList other; // what another copy does meanwhile
        QString told;    // the box after the question; empty: none, the row is cancelled
    };
    const QString cancelled = u"選択された履歴は他のTavrelによって取り消されました。"_s;
    const QString deleted = u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s;
    const Case cases[] = {
        {"入庫取消, this copy alone", 0, 0, {}, {}},
        {"入庫取消 of a row the other copy cancelled", 0, 0, {u"DELETE FROM 入庫履歴 WHERE 品番='A' AND 入庫数=5"_s}, cancelled},
        {"入庫取消 of an item the other copy deleted", 0, 0,
         {u"DELETE FROM 入庫履歴 WHERE 品番='A'"_s, u"DELETE FROM 在庫データ WHERE 品番='A'"_s}, deleted},
        {"合成取消, this copy alone", 5, 3, {}, {}},
        {"合成取消 of a row the other copy cancelled", 5, 3, {u"DELETE FROM 入庫履歴 WHERE 品番='A' AND 入庫数=5"_s},
         cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        AddStock(u"A"_s, u"商品A"_s);
        Warehouse(u"A"_s, u"2024/01/01"_s, 10);
        Warehouse(u"A"_s, u"2024/01/02"_s, 5, c.kind);
        // Matches the two rows, 10 + 5, so the control cases start from consistent figures.
        Exec(u"UPDATE 在庫データ SET 在庫数=15, 仕入個数=15 WHERE 品番='A'"_s);
        ReloadStock();
        ShowRow(u"A"_s);
        // Searched by count, because in the cases of kind 0 both rows have the same kind and
        // RowOfKind would return the one of 10.
        int row = -1; // the row of 5
        for (int r = 2; r < form_->ShipmentGrid->RowCount(); ++r) {
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(*form_->ShipmentGrid, r);
            if (merged && !merged->IsShipment && merged->WarehousingCount.value == 5.0)
                row = r;
        }
        ASSERT_GE(row, 2);
        // Runs after ShowRow, so the grid still offers a row that the file may no longer hold.
        for (const QString& sql : c.other)
            testing_support::InAnotherCopy(sql);
        const QString stockBefore = One(u"SELECT 在庫数, 仕入個数 FROM 在庫データ WHERE 品番='A'"_s);
        const size_t historyBefore = Count(u"SELECT ID FROM 入庫履歴"_s);
        // The list of boxes grows over all cases, so the checks count from here.
        const size_t shown = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES);
        // A second answer is queued just for the cases that expect a notice after the question.
        if (!c.told.isEmpty())
            boxes_->Answer(vcl::IDOK);
        ClickCell(1, row, Qt::RightButton);
        form_->WHistPopupMenu->hide();
        WarehousingItem(c.item)->trigger();
        if (c.told.isEmpty()) {
            EXPECT_EQ(boxes_->Shown().size(), shown + 1);
            EXPECT_EQ(Count(u"SELECT ID FROM 入庫履歴"_s), historyBefore - 1);
            continue;
        }
        EXPECT_EQ(boxes_->Shown().size(), shown + 2);
        // In the third case the history row is gone as well as the item, and the message about the
        // item is the one expected.
        EXPECT_EQ(boxes_->Last().text, c.told);
        EXPECT_TRUE(boxes_->Last().details.isEmpty()) << "no failure of this copy to explain";
        EXPECT_EQ(One(u"SELECT 在庫数, 仕入個数 FROM 在庫データ WHERE 品番='A'"_s), stockBefore);
        EXPECT_EQ(Count(u"SELECT ID FROM 入庫履歴"_s), historyBefore);
    }
}

// Another copy cancelled a shipment-side row after this form showed it: the cancel reads the
// row again under the lock, says so after the rollback, writes nothing, and the grid drops it.
TEST_F(WarehousingCorrections, AShipmentSideRowAnotherCopyCancelledIsToldAndDropped)
{
    struct Case {
        const char* name;
        int kind;       // the shipment-side row's kind: 2 出庫, 7 部品, 6 分解
        int item;       // the menu item: 0 出庫取消, 3 部品取消, 2 分解取消
        bool otherCopy; // the other copy cancels the row meanwhile
    };
    const Case cases[] = {
        {"出庫取消, this copy alone", 2, 0, false},
        {"出庫取消 of a row the other copy cancelled", 2, 0, true},
        {"部品取消, this copy alone", 7, 3, false},
        {"部品取消 of a row the other copy cancelled", 7, 3, true},
        {"分解取消, this copy alone", 6, 2, false},
        {"分解取消 of a row the other copy cancelled", 6, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shipments and set definitions are emptied too, since each pass writes both again for A.
        for (const QString& table : {u"販売データ"_s, u"入庫履歴"_s, u"群体マスタ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        AddStock(u"A"_s, u"商品A"_s);
        AddStock(u"P"_s, u"部品"_s);
        // A is marked as a set with P as its part because cancelling a division is refused on an
        // ordinary item. The other two kinds run on the same data.
        Exec(u"UPDATE 在庫データ SET 群体=1 WHERE 品番='A'"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('A', 'P', 1, 0)"_s);
        Warehouse(u"A"_s, u"2024/01/01"_s, 10);
        Ship(u"A"_s, u"2024/01/02"_s, 3, c.kind);
        // 10 received less the 3 shipped gives 7; the purchased count stays at 10.
        Exec(u"UPDATE 在庫データ SET 在庫数=7, 仕入個数=10 WHERE 品番='A'"_s);
        ReloadStock();
        ShowRow(u"A"_s);
        ASSERT_GE(RowOfKind(true, c.kind), 2);
        // The other copy leaves 8 where this copy's cancel would write 10.
        if (c.otherCopy) {
            testing_support::InAnotherCopy(u"DELETE FROM 販売データ WHERE 品番='A'"_s);
            testing_support::InAnotherCopy(u"UPDATE 在庫データ SET 在庫数=8 WHERE 品番='A'"_s);
        }
        // Compared whole after the cancel: undoing a shipment-side row must not touch the
        // warehousing history, whichever copy removed the row.
        const auto warehousing = Rows(u"SELECT * FROM 入庫履歴 ORDER BY ID"_s);
        const size_t shown = boxes_->Shown().size();
        boxes_->Answer(vcl::IDYES);
        if (c.otherCopy)
            boxes_->Answer(vcl::IDOK);
        Choose(true, c.kind, ShipmentItem(c.item));
        // Holds for both kinds of case, since the row was deleted either by this copy or by the
        // other one.
        EXPECT_EQ(Count(u"SELECT ID FROM 販売データ"_s), 0u);
        EXPECT_EQ(Rows(u"SELECT * FROM 入庫履歴 ORDER BY ID"_s), warehousing) << "nothing else written";
        EXPECT_EQ(RowOfKind(true, c.kind), -1) << "the grid shows the row no more";
        if (!c.otherCopy) {
            EXPECT_EQ(boxes_->Shown().size(), shown + 1);
            // With nobody else writing, the cancel gives the 3 back: 7 + 3 = 10.
            EXPECT_EQ(One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A'"_s), u"10"_s);
            continue;
        }
        ASSERT_EQ(boxes_->Shown().size(), shown + 2);
        EXPECT_EQ(boxes_->Last().text, u"選択された履歴は他のTavrelによって取り消されました。"_s);
        EXPECT_TRUE(boxes_->Last().details.isEmpty()) << "no failure of this copy to explain";
        EXPECT_EQ(One(u"SELECT 在庫数, 仕入個数 FROM 在庫データ WHERE 品番='A'"_s), u"8|10"_s) << "as the other copy left it";
    }
}

TEST_F(WarehousingCorrections, AFailedStockWriteUndoesTheDeletion)
{
    AddStock(u"A"_s, u"商品A"_s);
    Warehouse(u"A"_s, u"2024/01/01"_s, 10);
    Ship(u"A"_s, u"2024/01/02"_s, 3);
    ReloadStock();
    ShowRow(u"A"_s);
    // Created after the set-up so that just the cancel meets it. It refuses updates of 在庫数 and
    // lets the deletion of the history row through, so the failure comes with the deletion already
    // done.
    Exec(u"CREATE TRIGGER refuse_sums BEFORE UPDATE OF 在庫数 ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    // The first answer confirms the question, the second closes the error box.
    boxes_->Answer(vcl::IDYES).Answer(vcl::IDOK);
    Choose(true, 2, ShipmentItem(0));
    EXPECT_EQ(boxes_->Last().text, u"品番[A]の在庫情報を更新できませんでした。\n履歴は削除されていません。"_s);
    // The row is back because the deletion and the stock update share one transaction. The list in
    // memory and the grid must agree with that and still hold the shipment.
    EXPECT_EQ(Count(u"SELECT ID FROM 販売データ"_s), 1u);
    EXPECT_EQ(form_->SalesHistory.size(), 1u);
    EXPECT_GE(RowOfKind(true, 2), 2) << "the grid still shows the row";
}

TEST_F(WarehousingCorrections, TheBillOpensTheDocumentEditorWithTheRowsRecords)
{
    AddStock(u"A"_s, u"商品A"_s);
    Warehouse(u"A"_s, u"2024/01/01"_s, 10);
    Ship(u"A"_s, u"2024/01/02"_s, 3);
    ReloadStock();
    ShowRow(u"A"_s);
    TDocumentForm document;
    // The command reaches the editor through this global. The guard is declared after the
    // document, so it ends before the document is destroyed.
    testing_support::ScopedGlobal<TDocumentForm*> global(DocumentForm, &document);
    QString sales;
    QString stock;
    testing_support::ScriptedModal modal;
    // The records are read while the editor is open and kept as text, because the editor's
    // pointers are cleared once it closes.
    modal.On<TDocumentForm>([&](TDocumentForm& f) {
        sales = f.SalesData ? u"%1 %2"_s.arg(f.SalesData->GoodsTurn).arg(f.SalesData->ShipmentCount.value) : u"none"_s;
        stock = f.StockData ? f.StockData->品番 : u"none"_s;
    });
    const int row = RowOfKind(true, 2);
    ClickCell(1, row, Qt::RightButton);
    form_->ShipmentHistPopupMenu->hide();
    form_->BillMenu->trigger();
    EXPECT_EQ(sales, u"A 3"_s);
    EXPECT_EQ(stock, u"A"_s);
    EXPECT_EQ(document.SalesData, nullptr) << "the editor keeps no address after it closed";
}

TEST_F(WarehousingCorrections, TheMovementButtonsReachTheMainWindowsCommands)
{
    QStringList called;
    // Starts from the links in place and replaces four of them, so the others keep what they had.
    Tavrel::MovementsLinks links = Tavrel::GetMovementsLinks();
    links.ShipmentBtnClick = [&called] { called << u"出庫"_s; };
    links.ShipmentReferenceBtnClick = [&called] { called << u"出庫参照"_s; };
    links.WareHousingReturnBtnClick = [&called] { called << u"返品"_s; };
    links.ShipmentReturnBtnClick = [&called] { called << u"取戻"_s; };
    const testing_support::ScopedSeam<Tavrel::MovementsLinks> seam(Tavrel::SetMovementsLinks, links);
    for (TButton* button : {form_->ShipmentBtn, form_->ShipmentReferenceBtn, form_->ShipmentReturnSubBtn,
                            form_->ShipmentReturnBtn}) {
        // No stock row has been shown in this test, and a disabled button ignores click(), so each
        // is enabled by hand.
        button->setEnabled(true);
        button->click();
    }
    // Each link adds its own word, so the list proves which link a button reaches and that it was
    // called once. ShipmentReturnSubBtn, the third, goes to WareHousingReturnBtnClick, and
    // ShipmentReturnBtn to ShipmentReturnBtnClick.
    EXPECT_EQ(called, (QStringList{u"出庫"_s, u"出庫参照"_s, u"返品"_s, u"取戻"_s}));
}

} // namespace
} // namespace warehousing_testing
