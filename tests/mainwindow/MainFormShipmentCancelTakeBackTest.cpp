// A shipment cancelled from the docked form's history, reached through the main window: what
// was taken back of the goods number stays covered by its shipments, refused with the shipment
// window's box before the question as the shipment window refuses it; and an item another copy
// deleted or moved into the trash while the question was up is told, and leaves the list.
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "model/WSHistory.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/AnotherCopy.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class MainFormShipmentCancelUnderTakeBack : public MainFormCommands {
protected:
    // Goods with a warehousing of 5, the shipment "S1-<goods>" of 2, a take-back of `takenBack`
    // and a later shipment of `later` (none for 0); its stored count agrees with them.
    void History(const QString& goods, double takenBack, double later) const
    {
        const double count = 5 - 2 + takenBack - later;
        AddStock(goods, u"原価, 在庫数, 在庫金額"_s, u"100, %1, %2"_s.arg(count).arg(count * 100));
        Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 原価, 日付, 時刻, 種別) "
             "VALUES ('W-%1', '%1', 5, 100, '2026/01/01', '090000', 0)"_s.arg(goods));
        Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
             "VALUES ('%1', 'S1-%1', 2, '2026/01/02', '090000', 2)"_s.arg(goods));
        if (takenBack > 0)
            Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 原価, 日付, 時刻, 種別) "
                 "VALUES ('T-%1', '%1', %2, 100, '2026/01/03', '090000', 1)"_s.arg(goods).arg(takenBack));
        if (later > 0)
            Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                 "VALUES ('%1', 'S2-%1', %2, '2026/01/04', '090000', 2)"_s.arg(goods).arg(later));
    }
    // X1 and X2 alone in the project, each with the history above and nothing taken back.
    void TwoItemsAlone() const
    {
        for (const QString& table : {u"販売データ"_s, u"入庫履歴"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        History(u"X1"_s, 0, 0);
        History(u"X2"_s, 0, 0);
    }
    // Clicks the goods in the list and waits until the docked form's history has followed.
    static void Show(const QString& goods)
    {
        if (!MainForm->StockRefBtn->Down())
            MainForm->StockRefBtn->click();
        ClickCell(1, RowOf(goods));
        ASSERT_TRUE(QTest::qWaitFor([&goods] { return WarehousingForm->GoodsTurnEdit->Text() == goods; }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
        Settle();
    }
    // The history grid's row of the shipment-side (or warehousing-side) row with that ID; -1
    // when none.
    static int RowOfHistory(bool shipment, const QString& id)
    {
        XnsGrid& grid = *WarehousingForm->ShipmentGrid;
        for (int row = 2; row < grid.RowCount(); ++row) {
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(grid, row);
            if (merged && merged->IsShipment == shipment && merged->ID == id)
                return row;
        }
        return -1;
    }
    // Right button on the row, then 出庫取消(&W) (入庫取消(&W) on a warehousing row) from the menu
    // it opens.
    static void CancelHistoryRow(bool shipment, const QString& id)
    {
        const int row = RowOfHistory(shipment, id);
        ASSERT_GE(row, 2) << id.toStdString();
        XnsGrid& grid = *WarehousingForm->ShipmentGrid;
        const TRect cell = grid.CellRect(1, row);
        QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier,
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        QMenu* menu = shipment ? WarehousingForm->ShipmentHistPopupMenu : WarehousingForm->WHistPopupMenu;
        ASSERT_TRUE(menu->isVisible());
        QAction* item = shipment ? WarehousingForm->ShipmentHistMenuItems[0] : WarehousingForm->WHistMenuItems[0];
        ASSERT_EQ(item->text(), shipment ? u"出庫取消(&W)"_s : u"入庫取消(&W)"_s);
        ASSERT_TRUE(item->isVisible());
        menu->hide();
        item->trigger();
    }
};

TEST_F(MainFormShipmentCancelUnderTakeBack, TheShipmentsKeepCoveringWhatWasTakenBack)
{
    struct Case {
        const char* name;
        QString goods;
        double takenBack;
        double later;     // a second shipment
        bool refused;
        double stock;     // 在庫数 afterwards
    } const cases[] = {
        {"2 of 2 taken back", u"X1"_s, 2, 0, true, 5},
        {"a second shipment covers the take-back", u"X2"_s, 2, 3, false, 4},
        {"nothing taken back", u"X3"_s, 0, 0, false, 5},
    };
    for (const Case& c : cases)
        History(c.goods, c.takenBack, c.later);
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.goods);
        ASSERT_EQ(WarehousingForm->ManageMode, 1);
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(c.refused ? vcl::IDOK : vcl::IDYES);
        CancelHistoryRow(true, u"S1-"_s + c.goods);
        ASSERT_EQ(boxes_.Shown().size(), shown + 1);
        if (c.refused) {
            EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
            EXPECT_EQ(boxes_.Last().text,
                      u"出庫取消を行うと出庫数の合計が取戻された数量を下回ります。\n先に取戻取消を行ってください。"_s);
        } else {
            EXPECT_EQ(boxes_.Last().text, u"出庫履歴の削除をしてもよろしいですか"_s);
        }
        EXPECT_EQ(CountRows(u"SELECT ID FROM 販売データ WHERE ID='S1-%1'"_s.arg(c.goods)), c.refused ? 1 : 0);
        EXPECT_EQ(StoredCount(c.goods), c.stock);
        EXPECT_EQ(boxes_.Pending(), 0u);
    }
}

class MainFormHistoryCancelOfAGoneItem : public MainFormShipmentCancelUnderTakeBack {};

TEST_F(MainFormHistoryCancelOfAGoneItem, TheCancelWritesNothingAndTheListDropsTheItem)
{
    struct Case {
        const char* name;
        QString other; // what another copy writes while the question is up; empty: nothing
    } const cases[] = {
        {"another copy deleted the item", u"DELETE FROM 在庫データ WHERE 品番='X1'"_s},
        {"another copy moved the item into the trash", u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='X1'"_s},
        {"this copy alone", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoItemsAlone();
        ShowMainWindow();
        Show(u"X1"_s);
        const size_t shown = boxes_.Shown().size();
        if (c.other.isEmpty()) {
            boxes_.Answer(vcl::IDYES);
        } else {
            boxes_.AnswerAfter([&c] { InAnotherCopy(c.other); }, vcl::IDYES).Answer(vcl::IDOK);
        }
        CancelHistoryRow(true, u"S1-X1"_s);
        EXPECT_EQ(boxes_.Pending(), 0u);
        if (c.other.isEmpty()) {
            EXPECT_EQ(boxes_.Shown().size(), shown + 1);
            EXPECT_EQ(CountRows(u"SELECT ID FROM 販売データ WHERE ID='S1-X1'"_s), 0);
            EXPECT_EQ(StoredCount(u"X1"_s), 5);
            EXPECT_GE(RowOf(u"X1"_s), 0);
            continue;
        }
        ASSERT_EQ(boxes_.Shown().size(), shown + 2);
        EXPECT_EQ(boxes_.Last().text,
                  u"指定の品番[X1]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s);
        EXPECT_EQ(CountRows(u"SELECT ID FROM 販売データ WHERE ID='S1-X1'"_s), 1) << "nothing written";
        EXPECT_EQ(RowOf(u"X1"_s), -1) << "the list shows the item no more";
        EXPECT_GE(RowOf(u"X2"_s), 0);
        EXPECT_TRUE(WarehousingForm->CurrentStock == nullptr || WarehousingForm->CurrentStock->品番 != u"X1"_s);
    }
}

// A history row another copy cancelled first, cancelled again in the docked form: after the
// words the form, the list's row and its totals show the item as stored, as a selection of the
// row shows it.
class MainFormHistoryCancelOfAGoneRow : public MainFormShipmentCancelUnderTakeBack {
protected:
    // What the docked form shows of the item once its history has loaded: 在庫数, 在庫金額,
    // 仕入個数 and 仕入日.
    static QString Shown()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
        Settle();
        const TWarehousingForm& form = *WarehousingForm;
        return QStringList{form.GoodsTurnEdit->Text(), form.StockNumEdit->Text(), form.StockMoneyEdit->Text(),
                           form.NStockEdit->Text(), form.StockingDayEdit->Text()}
            .join(u'|');
    }
    // The list's cell of the goods, and the totals row's, under the column.
    static QString Cell(const QString& goods, int id)
    {
        return MainForm->StockGrid->GetDispCellStr(RowOf(goods), ColOf(id));
    }
    static QString Total(int id)
    {
        MainForm->StockGrid->Repaint();
        return MainForm->StockGrid->GetCells(ColOf(id), 1);
    }
};

TEST_F(MainFormHistoryCancelOfAGoneRow, TheFormTheListAndItsTotalsShowWhatIsStored)
{
    struct Case {
        const char* name;
        bool shipment;     // 出庫取消 of S1-X1, else 入庫取消 of W2-X1
        bool otherFirst;   // another copy cancelled the row while the question was up
        int folder;        // the list shown: 0 the root, 999999 the trash
        double stock;      // X1's 在庫数 afterwards
    } const cases[] = {
        {"出庫取消 of a row another copy cancelled first", true, true, 0, 6},
        {"入庫取消 of a row another copy cancelled first", false, true, 0, 3},
        {"出庫取消 in the trash's own list of a row another copy cancelled first", true, true, 999999, 6},
        {"出庫取消, this copy alone", true, false, 0, 6},
        {"入庫取消, this copy alone", false, false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoItemsAlone();
        // X1: 5 warehoused, 2 shipped, 1 more warehoused: 4 in stock; X2: 3 in stock.
        Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 原価, 日付, 時刻, 種別) "
             "VALUES ('W2-X1', 'X1', 1, 100, '2026/01/05', '090000', 0)"_s);
        Exec(u"UPDATE 在庫データ SET 在庫数=4, 在庫金額=400, 仕入個数=6, 仕入日='2026/01/05' WHERE 品番='X1'"_s);
        Exec(u"UPDATE 在庫データ SET 商品名='品', フォルダＩＤ=%1"_s.arg(c.folder));
        ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount, dfStockAmount});
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(c.folder));
        ShowMainWindow();
        Show(u"X1"_s);
        ASSERT_EQ(WarehousingForm->StockNumEdit->Text(), u"4"_s);
        ASSERT_EQ(Total(dfStockCount), u"7"_s);

        // What the other copy leaves is what this copy's cancel would have written.
        const QString money = QString::number(c.stock * 100);
        const QString cancelled =
            c.shipment ? u"DELETE FROM 販売データ WHERE ID='S1-X1'"_s : u"DELETE FROM 入庫履歴 WHERE ID='W2-X1'"_s;
        const QString restated = c.shipment
                                     ? u"UPDATE 在庫データ SET 在庫数=6, 在庫金額=600 WHERE 品番='X1'"_s
                                     : u"UPDATE 在庫データ SET 在庫数=3, 在庫金額=300, 仕入個数=5, 仕入日='2026/01/01' WHERE 品番='X1'"_s;
        const size_t shown = boxes_.Shown().size();
        if (c.otherFirst) {
            boxes_.AnswerAfter([&] {
                InAnotherCopy(cancelled);
                InAnotherCopy(restated);
            }, vcl::IDYES).Answer(vcl::IDOK);
        } else {
            boxes_.Answer(vcl::IDYES);
        }
        if (c.shipment)
            CancelHistoryRow(true, u"S1-X1"_s);
        else
            CancelHistoryRow(false, u"W2-X1"_s);
        EXPECT_EQ(boxes_.Pending(), 0u);
        ASSERT_EQ(boxes_.Shown().size(), shown + (c.otherFirst ? 2 : 1)) << Texts().join(u" / "_s).toStdString();
        if (c.otherFirst) {
            EXPECT_EQ(boxes_.Last().text, u"選択された履歴は他のTavrelによって取り消されました。"_s);
        }
        EXPECT_EQ(StoredCount(u"X1"_s), c.stock);

        // The form shows the item as stored, and as a selection of its row shows it.
        const QString after = Shown();
        EXPECT_TRUE(after.startsWith(u"X1|%1|%2|"_s.arg(c.stock).arg(money))) << after.toStdString();
        // The list's row and its totals count what is stored.
        EXPECT_EQ(Cell(u"X1"_s, dfStockCount), QString::number(c.stock));
        EXPECT_EQ(Cell(u"X1"_s, dfStockAmount), money);
        EXPECT_EQ(Total(dfStockCount), QString::number(c.stock + 3));
        EXPECT_EQ(Total(dfStockAmount), QString::number((c.stock + 3) * 100));
        // The same road alone: the row selected again shows what the form showed after the words.
        Show(u"X2"_s);
        Show(u"X1"_s);
        EXPECT_EQ(Shown(), after);
        EXPECT_EQ(Total(dfStockCount), QString::number(c.stock + 3));
    }
}

} // namespace
} // namespace testing_support
