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
#include "tests/support/KeyWalk.h"

#include <QAction>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {
namespace {

// A002's road: warehoused at 仕入 450 (the project's purchase tax is 10 %, truncated: tax 45,
// 原価 495), added to, counted by a stocktaking and shipped. Its stock value is the stock at the
// stock row's cost whatever the add's own cost was.
struct RoadFigures {
    QString addCount;
    QString addPurchase;
    QString addRowCost;   // the add's own 原価, as its warehousing row holds it
    QString stockAfterAdd;
    QString counted;
    QString shipped;
    QString stored;       // 在庫数|在庫金額 as the stock row stores them at the end
    QString value;        // 在庫金額 as every window shows it
};

const QString kGoods = u"A002"_s;

// 10 in, 10 added at 仕入 500 (that row's own 原価 550, the stock row keeps 495): 20; counted 17
// (three missing); 2 shipped: 15 × 495 = 7,425. Reckoned from the intake instead
// (10 × 495 + 10 × 550 + 17 × 495 − 2 × 495 = 17,875) it would count again the 20 that the count
// of 17 replaced.
const RoadFigures kCountedLess{u"10"_s, u"500"_s, u"550"_s, u"20"_s, u"17"_s, u"2"_s, u"15|7425"_s, u"7,425"_s};

// All on one day: 10 in at 原価 495 (+4,950), 5 added at the same 仕入 (+5 × 495 = +2,475), the
// stocktaking counts 12 where the book says 15 (a correction of (12 − 15) × 495 = −1,485), 4
// shipped (−4 × 495 = −1,980): 8 in stock, 8 × 495 = 3,960, and the day's change of stock value
// 4,950 + 2,475 − 1,485 − 1,980 = 3,960. Without the correction the day read 5,445.
const RoadFigures kOneDay{u"5"_s, u"450"_s, u"495"_s, u"15"_s, u"12"_s, u"4"_s, u"8|3960"_s, u"3,960"_s};

class StockValueRoad : public ShopDay {
protected:
    template <class Edit>
    static void Retype(Edit* edit, const QString& text)
    {
        edit->Clear();
        Type(edit, text);
    }

    void Road(const RoadFigures& f = kCountedLess)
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
        Retype(w.NStockEdit, f.addCount);
        Retype(w.StockingFeeEdit, f.addPurchase);
        boxes_.Answer(vcl::IDYES);
        w.AddStockBtn->click();
        ASSERT_EQ(One(u"SELECT 原価, 在庫数 FROM 在庫データ WHERE 品番='A002'"_s), u"495|"_s + f.stockAfterAdd);
        ASSERT_EQ(Rows(u"SELECT 入庫数, 原価 FROM 入庫履歴 WHERE 品番='A002' ORDER BY 日付, 時刻"_s),
                  (QStringList{u"10|495"_s, f.addCount + u'|' + f.addRowCost}));

        SelectStockRows({kGoods});
        modal_.On<TInventoryForm>([&](TInventoryForm& form) {
            form.InventoryBtn->click();
            ASSERT_EQ(form.ManageMode, 2);
            Retype(form.NumberRemainEdit, f.counted);
            boxes_.Answer(vcl::IDYES);
            form.InventoryBtn->click();
            form.CancelBtn->click();
        });
        MainForm->InventoryBtn->click();
        ASSERT_EQ(One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A002'"_s), f.counted);

        SelectStockRows({kGoods});
        modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
            testing_support::TypeInto(d.SalesNumberEdit, f.shipped);
            testing_support::TypeInto(d.SellingPriceEdit, u"1500"_s);
            d.ShipmentNameEdit->SetText(u"丸の内商事"_s);
            boxes_.Answer(vcl::IDYES);
            d.ShipmentManagementBtn->click();
        });
        MainForm->ShipmentBtn->click();
        // The stored column, which the search's value range reads, holds the same value.
        EXPECT_EQ(One(u"SELECT 在庫数, 在庫金額 FROM 在庫データ WHERE 品番='A002'"_s), f.stored);
    }

    struct PeriodValues {
        QString dayTotal;   // the day summary's totals row
        double daySum = 0;  // its day rows added up
        QString month;      // the month summary at the month's end
    };
    PeriodValues DayAndMonth()
    {
        PeriodValues v;
        const QDate today = vcl::Now().date();
        modal_.On<TSummaryForm>([&](TSummaryForm& form) {
            XnsGrid& grid = *form.SummaryGrid;
            form.YearDaySumCBox->SetItemIndex(today.year() - 2000);
            form.MonthDaySumCBox->SetItemIndex(today.month() - 1);
            form.DaySummaryWholeRBtn->SetChecked(true);
            form.DaySummaryBtn->click();
            grid.grab(); // the totals row is written as it is painted
            ASSERT_EQ(grid.GetCells(7, 0), u"在庫金額"_s);
            ASSERT_EQ(grid.RowCount(), 2 + today.daysInMonth());
            v.dayTotal = grid.GetCells(7, 1);
            for (int r = 2; r < grid.RowCount(); ++r)
                v.daySum += QString(grid.GetCells(7, r)).remove(u',').toDouble();

            form.MonthSummaryWholeRBtn->SetChecked(true);
            form.MonthSummaryBtn->click();
            for (int r = 2; r < grid.RowCount(); ++r)
                if (grid.GetCells(0, r) == QString::number(today.year()) && grid.GetCells(1, r) == QString::number(today.month()))
                    v.month = grid.GetCells(8, r);
            form.CloseBtn->click();
        });
        MainForm->SummaryMenu->trigger();
        return v;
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
            EXPECT_EQ(StockCell(row, dfStockAmount), kCountedLess.value);

            SelectStockRows({kGoods});
            EXPECT_EQ(WarehousingForm->StockMoneyEdit->Text(), kCountedLess.value);

            QString abc;
            QString month;
            Summaries(abc, month);
            EXPECT_EQ(abc, kCountedLess.value);
            EXPECT_EQ(month, kCountedLess.value);

            EXPECT_TRUE(PrintStockList(output_.File(u"在庫一覧.pdf"_s)).contains(kCountedLess.value));
        });
    });
}

// A count on the day of the movements changes that day's stock value by what it found less than
// the book: the day summary's 在庫金額 column, added over the month, is the list's 在庫金額, and
// the month summary carries the same value.
TEST_F(StockValueRoad, TheDaySummaryAddsUpToTheListAfterAStocktaking)
{
    Step("a project is created", [&] { CreateProject(); });
    WorkInProject([&] {
        Step("A002 is warehoused, added to, counted and shipped on one day", [&] { Road(kOneDay); });
        Step("the day summary adds up to the list's stock value", [&] {
            const int row = StockRow(kGoods);
            ASSERT_GE(row, 2);
            ASSERT_EQ(StockCell(row, dfStockAmount), kOneDay.value);
            // The whole project is A002 alone: the list's total is its value.
            ASSERT_EQ(MainForm->StockGrid->RowCount(), 3);
            const PeriodValues v = DayAndMonth();
            EXPECT_EQ(v.dayTotal, kOneDay.value);
            EXPECT_EQ(v.daySum, 3960.0);
            EXPECT_EQ(v.month, kOneDay.value);
        });
    });
}

} // namespace
} // namespace shopday
