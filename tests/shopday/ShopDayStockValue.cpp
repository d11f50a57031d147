// One stock value for an item whatever its road: warehoused, added to, counted by a stocktaking
// and shipped, its 在庫金額 reads the same in the stock list, the docked form, the ABC analysis,
// the month summary and the printed stock list.
#include "analysis/SummaryFrm.h"
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clock.h"
#include "tests/shopday/ShopDay.h"

#include <QAction>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {
namespace {

// A002's road, worked by hand (the project's purchase tax is 10 %, truncated):
//   warehoused 10 at 仕入 450: tax 45, 原価 495, stock 10;
//   10 added at 仕入 500: that row's own 原価 550, the stock row keeps 495; stock 20;
//   the stocktaking counts 17 (three missing): stock 17;
//   2 shipped at 1,500: stock 15.
// Its stock value is the stock at the stock row's cost: 15 × 495 = 7,425. Reckoned from the
// intake instead (10 × 495 + 10 × 550 + 17 × 495 − 2 × 495 = 17,875) it would count again
// the 20 that the count of 17 replaced.
const QString kGoods = u"A002"_s;
const QString kValue = u"7,425"_s;

class StockValueRoad : public ShopDay {
protected:
    template <class Edit>
    static void Retype(Edit* edit, const QString& text)
    {
        edit->Clear();
        Type(edit, text);
    }

    void Road()
    {
        Tick();
        MainForm->WarehousingBtn->click();
        TWarehousingForm& w = *WarehousingForm;
        Retype(w.GoodsTurnEdit, kGoods);
        w.TradeNameEdit->SetText(u"ボールペン"_s);
        Retype(w.StockingFeeEdit, u"450"_s);
        Retype(w.NStockEdit, u"10"_s);
        boxes_.Answer(vcl::IDYES);
        w.WarehousingManagementBtn->click();
        ASSERT_EQ(One(u"SELECT 原価, 在庫数 FROM 在庫データ WHERE 品番='A002'"_s), u"495|10"_s);

        SelectStockRows({kGoods});
        MainForm->AddStockBtn->click();
        ASSERT_EQ(w.ManageMode, 4);
        Retype(w.NStockEdit, u"10"_s);
        Retype(w.StockingFeeEdit, u"500"_s);
        boxes_.Answer(vcl::IDYES);
        w.AddStockBtn->click();
        ASSERT_EQ(One(u"SELECT 原価, 在庫数 FROM 在庫データ WHERE 品番='A002'"_s), u"495|20"_s);
        ASSERT_EQ(Rows(u"SELECT 入庫数, 原価 FROM 入庫履歴 WHERE 品番='A002' ORDER BY 日付, 時刻"_s),
                  (QStringList{u"10|495"_s, u"10|550"_s}));

        SelectStockRows({kGoods});
        modal_.On<TInventoryForm>([&](TInventoryForm& f) {
            f.InventoryBtn->click();
            ASSERT_EQ(f.ManageMode, 2);
            Retype(f.NumberRemainEdit, u"17"_s);
            boxes_.Answer(vcl::IDYES);
            f.InventoryBtn->click();
            f.CancelBtn->click();
        });
        MainForm->InventoryBtn->click();
        ASSERT_EQ(One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A002'"_s), u"17"_s);

        SelectStockRows({kGoods});
        modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
            d.SalesNumberEdit->SetText(u"2"_s);
            d.SellingPriceEdit->SetText(u"1500"_s);
            d.ShipmentNameEdit->SetText(u"丸の内商事"_s);
            boxes_.Answer(vcl::IDYES);
            d.ShipmentManagementBtn->click();
        });
        MainForm->ShipmentBtn->click();
        // The stored column, which the search's value range reads, holds the same value.
        EXPECT_EQ(One(u"SELECT 在庫数, 在庫金額 FROM 在庫データ WHERE 品番='A002'"_s), u"15|7425"_s);
    }

    // 在庫金額 as the ABC analysis and the month summary show it.
    void Summaries(QString& abc, QString& month)
    {
        modal_.On<TSummaryForm>([&](TSummaryForm& form) {
            XnsGrid& grid = *form.SummaryGrid;
            form.ABCAnlizeBtn->click();
            form.StockMoneyRBtn->click();
            ASSERT_EQ(grid.RowCount(), 2);
            EXPECT_EQ(grid.GetCells(1, 1), u"ボールペン"_s);
            abc = grid.GetCells(2, 1);

            // The month of the day's movements: its stock value at the month's end.
            form.MonthSummaryBtn->click();
            grid.grab();
            const QDate today = vcl::Now().date();
            for (int r = 1; r < grid.RowCount(); ++r)
                if (grid.GetCells(0, r) == QString::number(today.year()) && grid.GetCells(1, r) == QString::number(today.month()))
                    month = grid.GetCells(8, r);
            EXPECT_EQ(grid.GetCells(8, 0), u"在庫金額"_s);
            form.CloseBtn->click();
        });
        MainForm->SummaryMenu->trigger();
    }
};

TEST_F(StockValueRoad, AStocktakingThenAShipmentShowOneValueEverywhere)
{
    Step("a project is created", [&] { CreateProject(); });
    WorkInProject([&] {
        Step("A002 is warehoused, added to, counted and shipped", [&] { Road(); });
        Step("every window shows one stock value", [&] {
            const int row = StockRow(kGoods);
            ASSERT_GE(row, 2);
            EXPECT_EQ(StockCell(row, dfStockAmount), kValue);

            SelectStockRows({kGoods});
            EXPECT_EQ(WarehousingForm->StockMoneyEdit->Text(), kValue);

            QString abc;
            QString month;
            Summaries(abc, month);
            EXPECT_EQ(abc, kValue);
            EXPECT_EQ(month, kValue);

            EXPECT_TRUE(PrintStockList(output_.File(u"在庫一覧.pdf"_s)).contains(kValue));
        });
    });
}

} // namespace
} // namespace shopday
