// The summary window's warehousing/shipment list offscreen on projects made from the
// template: its filters, balances, header sort, totals and failures, pressed through the
// window's real edits, radio buttons and grid header.
#include "printing/ABCPrintFrm.h"
#include "analysis/AnalysisLinks.h"
#include "analysis/SummaryFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "model/WSHistory.h"
#include "tests/analysis/SummaryProject.h"
#include "tests/support/GridDrag.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kSummaryFailureBox = u"集計情報の取得に失敗しました。"_s;
const QString kDateBox = u"日付の入力に誤りがあります"_s;

class SummaryList : public analysis_testing::SummaryProject {
protected:
    SummaryList() : sort_(GridWarehousingShipmentList, GridSortStru{}), columns_(OSets) {}

    void Show(const std::function<void(TSummaryForm&)>& script)
    {
        testing_support::ScriptedModal modal;
        modal.On<TSummaryForm>([&](TSummaryForm& form) {
            ASSERT_EQ(form.SummaryPageControl->ActivePage(), form.WarehousingShipmentSheet);
            script(form);
            form.CloseBtn->click();
        });
        form_.ShowModal();
    }

    // A warehousing row with its supplier, and a shipment with its destination.
    void WareFrom(const QString& goods, const QString& date, const QString& count, const QString& supplier)
    {
        Execute(u"INSERT INTO 入庫履歴 (ID, 品番, 日付, 入庫数, 入庫先) VALUES ('W%1%2', '%1', %3, %4, '%5')"_s.arg(
            goods, date, date.isEmpty() ? u"NULL"_s : u"'"_s + date + u"'"_s, count, supplier));
    }
    void ShipTo(const QString& goods, const QString& date, const QString& count, const QString& destination,
                const QString& price = u"NULL"_s)
    {
        Execute(u"INSERT INTO 販売データ (ID, 品番, 販売日, 出庫数, 出庫先, 販売価格) VALUES ('S%1%2', '%1', '%2', %3, '%4', %5)"_s
                    .arg(goods, date, count, destination, price));
    }

    // Five items, one in the trash box, with movements on both sides.
    void FiveItems()
    {
        Stock(u"A1"_s, u"赤い椅子"_s, u"100"_s);
        Stock(u"A10"_s, u"青い椅子"_s, u"100"_s);
        Stock(u"A1-3"_s, u"机"_s, u"100"_s);
        Stock(u"BA1"_s, u"椅子"_s, u"100"_s);
        Stock(u"T1"_s, u"捨てた椅子"_s, u"100"_s, 999999);
        WareFrom(u"A1"_s, u"2024/03/01"_s, u"5"_s, u"山田商店"_s);
        WareFrom(u"A10"_s, u"2024/03/31"_s, u"2"_s, u"田中"_s);
        WareFrom(u"BA1"_s, QString(), u"1"_s, u"北村"_s);
        WareFrom(u"T1"_s, u"2024/03/02"_s, u"9"_s, u"山田商店"_s);
        ShipTo(u"A1"_s, u"2024/03/15"_s, u"2"_s, u"佐藤"_s);
        ShipTo(u"A1-3"_s, u"2024/04/01"_s, u"1"_s, u"鈴木"_s);
        ShipTo(u"T1"_s, u"2024/03/03"_s, u"1"_s, u"佐藤"_s);
    }

    // Two items with a warehousing and a shipment each, listed as kTwoItemsList.
    void TwoItemsWithTwoMovementsEach()
    {
        Stock(u"A1"_s, u"赤い椅子"_s, u"100"_s);
        Stock(u"A10"_s, u"青い椅子"_s, u"100"_s);
        WareFrom(u"A1"_s, u"2024/03/01"_s, u"5"_s, u"山田商店"_s);
        WareFrom(u"A10"_s, u"2024/03/31"_s, u"2"_s, u"田中"_s);
        ShipTo(u"A1"_s, u"2024/03/15"_s, u"2"_s, u"佐藤"_s);
        ShipTo(u"A10"_s, u"2024/04/01"_s, u"1"_s, u"鈴木"_s);
    }
    static constexpr const char* kTwoItemsList = "A1 2024/03/01|A1 2024/03/15|A10 2024/03/31|A10 2024/04/01";

    // Each shown row as "goods number date", joined by "|".
    static std::string Rows(TSummaryForm& form)
    {
        QStringList rows;
        if (form.SummaryGrid->isHidden())
            return {};
        for (int r = 2; r < form.SummaryGrid->RowCount(); ++r) {
            const auto* row = static_cast<ClsWSHistory*>(form.SummaryGrid->Objects(0, r));
            rows << (row ? row->GoodsTurn + u' ' + row->Date : u"?"_s);
        }
        return rows.join(u'|').toStdString();
    }
    static std::string Joined(const QStringList& rows) { return rows.join(u'|').toStdString(); }
    // A new showing as the first of the project: no options stored by an earlier one.
    void Forget()
    {
        ForgetSummaryOptions();
        SummaryOption = typSummaryOption{};
    }

    // The grid column showing a history column; -1 when none does.
    static int Col(TSummaryForm& form, OFldDef id)
    {
        for (std::size_t c = 0; c < form.WSColumns.size(); ++c)
            if (form.WSColumns[c].FieldName[0] != u'\0' && form.WSColumns[c].FieldID == id)
                return static_cast<int>(c);
        return -1;
    }
    static QStringList Column(TSummaryForm& form, int column)
    {
        QStringList cells;
        for (int r = 2; r < form.SummaryGrid->RowCount(); ++r)
            cells << form.SummaryGrid->GetCells(column, r);
        return cells;
    }

    // Typed text as an input method leaves it (QTest types ASCII only).
    static void Retype(TEdit* edit, const QString& text)
    {
        edit->selectAll();
        edit->insert(text);
    }
    static void Enter(TEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }

    static void ClickHeader(TSummaryForm& form, int column)
    {
        XnsGrid& grid = *form.SummaryGrid;
        grid.SetLeftCol(std::max(column, grid.FixedCols()));
        const TRect cell = grid.CellRect(column, 0);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    }

    testing_support::ScopedGlobal<GridSortStru> sort_;
    testing_support::ScopedGlobal<std::vector<DFldStru>> columns_;
    TSummaryForm form_;
};

TEST_F(SummaryList, FiltersKeepOnlyTheirRowsAndNeverTheTrashBox)
{
    FiveItems();
    struct Case {
        const char* name;
        std::function<void(TSummaryForm&)> narrow;
        QStringList rows;
    } const cases[] = {
        {"none", [](TSummaryForm&) {},
         {u"A1 2024/03/01"_s, u"A1 2024/03/15"_s, u"A1-3 2024/04/01"_s, u"A10 2024/03/31"_s, u"BA1 "_s}},
        {"goods number A1 as a prefix",
         [](TSummaryForm& f) { Retype(f.WSHGoodsTurnEdit, u"A1"_s); Enter(f.WSHGoodsTurnEdit); },
         {u"A1 2024/03/01"_s, u"A1 2024/03/15"_s, u"A1-3 2024/04/01"_s, u"A10 2024/03/31"_s}},
        {"trade name anywhere",
         [](TSummaryForm& f) { Retype(f.WSHTradeNameEdit, u"椅子"_s); Enter(f.WSHTradeNameEdit); },
         {u"A1 2024/03/01"_s, u"A1 2024/03/15"_s, u"A10 2024/03/31"_s, u"BA1 "_s}},
        {"a supplier drops every shipment",
         [](TSummaryForm& f) { Retype(f.SupplierNameEdit, u"田"_s); Enter(f.SupplierNameEdit); },
         {u"A1 2024/03/01"_s, u"A10 2024/03/31"_s}},
        {"a destination drops every warehousing row",
         [](TSummaryForm& f) { Retype(f.ShipmentNameEdit, u"佐藤"_s); Enter(f.ShipmentNameEdit); },
         {u"A1 2024/03/15"_s}},
        {"warehousing only", [](TSummaryForm& f) { f.WRBtn->click(); },
         {u"A1 2024/03/01"_s, u"A10 2024/03/31"_s, u"BA1 "_s}},
        {"shipments only", [](TSummaryForm& f) { f.DRBtn->click(); }, {u"A1 2024/03/15"_s, u"A1-3 2024/04/01"_s}},
        {"an end date only keeps its day and drops undated rows",
         [](TSummaryForm& f) {
             f.WSHDayRangeRBtn->click();
             Retype(f.WSHEndDayEdit, u"2024/03/31"_s);
             Enter(f.WSHEndDayEdit);
         },
         {u"A1 2024/03/01"_s, u"A1 2024/03/15"_s, u"A10 2024/03/31"_s}},
        {"a start date only",
         [](TSummaryForm& f) {
             f.WSHDayRangeRBtn->click();
             Retype(f.WSHStartDayEdit, u"2024/03/15"_s);
             Enter(f.WSHStartDayEdit);
         },
         {u"A1 2024/03/15"_s, u"A1-3 2024/04/01"_s, u"A10 2024/03/31"_s}},
        {"a filter that keeps nothing hides the grid",
         [](TSummaryForm& f) { Retype(f.WSHGoodsTurnEdit, u"ZZ"_s); Enter(f.WSHGoodsTurnEdit); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        Show([&](TSummaryForm& form) {
            c.narrow(form);
            EXPECT_EQ(Rows(form), Joined(c.rows));
            EXPECT_EQ(form.SummaryGrid->isHidden(), c.rows.isEmpty());
        });
    }
}

TEST_F(SummaryList, BalancesAreThoseOfTheWholeHistory)
{
    FiveItems();
    ShipTo(u"A1"_s, u"2024/03/20"_s, u"1"_s, u"田村"_s);
    Show([&](TSummaryForm& form) {
        Retype(form.ShipmentNameEdit, u"田村"_s);
        Enter(form.ShipmentNameEdit);
        ASSERT_EQ(Rows(form), "A1 2024/03/20");
        EXPECT_EQ(form.SummaryGrid->GetCells(Col(form, ofStockCount), 2), u"2"_s); // 5 - 2 - 1
    });
}

TEST_F(SummaryList, HeaderClicksSortByTextAndByNumber)
{
    FiveItems();
    Show([&](TSummaryForm& form) {
        struct Step {
            int column;
            QString title;
            QStringList rows;
        };
        const int shipped = Col(form, ofShipmentCount);
        const Step steps[] = {
            // By UTF-16 units: 机 (U+673A), 椅子, 赤い椅子, 青い椅子; equal names keep their order.
            {2, u"▽商品名"_s, {u"A1-3 2024/04/01"_s, u"BA1 "_s, u"A1 2024/03/01"_s, u"A1 2024/03/15"_s, u"A10 2024/03/31"_s}},
            {2, u"△商品名"_s, {u"A10 2024/03/31"_s, u"A1 2024/03/01"_s, u"A1 2024/03/15"_s, u"BA1 "_s, u"A1-3 2024/04/01"_s}},
            {2, u"商品名"_s, {u"A1 2024/03/01"_s, u"A1 2024/03/15"_s, u"A1-3 2024/04/01"_s, u"A10 2024/03/31"_s, u"BA1 "_s}},
            // No number first, then 1 before 2.
            {shipped, u"▽出庫数"_s, {u"A1 2024/03/01"_s, u"A10 2024/03/31"_s, u"BA1 "_s, u"A1-3 2024/04/01"_s, u"A1 2024/03/15"_s}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.title.toStdString());
            ClickHeader(form, step.column);
            EXPECT_EQ(form.SummaryGrid->GetCells(step.column, 0).toStdString(), step.title.toStdString());
            EXPECT_EQ(Rows(form), Joined(step.rows));
        }
    });
}

TEST_F(SummaryList, TheSortFollowsItsFieldWhenTheColumnsChange)
{
    FiveItems();
    Show([&](TSummaryForm& form) {
        ClickHeader(form, Col(form, ofShipmentCount));
        const std::string sorted = Rows(form);
        // Hiding 種別 moves 出庫数 one column to the left.
        const int before = Col(form, ofShipmentCount);
        OSets[ofKind].IsDisp = false;
        ASSERT_TRUE(Tavrel::WriteOSets());
        form.WSHWholeRBtn->click();
        const int after = Col(form, ofShipmentCount);
        ASSERT_EQ(after, before - 1);
        EXPECT_EQ(form.SummaryGrid->GetCells(after, 0).toStdString(), "▽出庫数");
        EXPECT_EQ(Rows(form), sorted);
        // A field no longer shown sorts nothing.
        OSets[ofShipmentCount].IsDisp = false;
        ASSERT_TRUE(Tavrel::WriteOSets());
        form.WSHWholeRBtn->click();
        EXPECT_EQ(Rows(form), "A1 2024/03/01|A1 2024/03/15|A1-3 2024/04/01|A10 2024/03/31|BA1 ");
    });
}

TEST_F(SummaryList, TotalsReadDecimalsWithTheirSeparators)
{
    Stock(u"A1"_s, u"椅子"_s, u"100"_s);
    WareFrom(u"A1"_s, u"2024/03/01"_s, u"5"_s, u"山田"_s);
    ShipTo(u"A1"_s, u"2024/03/02"_s, u"1.5"_s, u"佐藤"_s, u"1234.5"_s);
    ShipTo(u"A1"_s, u"2024/03/03"_s, u"2"_s, u"佐藤"_s, u"1000"_s);
    Show([&](TSummaryForm& form) {
        const struct {
            OFldDef id;
            QString total;
        } cases[] = {{ofShipmentCount, u"3.5"_s}, {ofWarehousingCount, u"5"_s}, {ofSalesPrice, u"2,234.5"_s},
                     {ofKind, QString()}, {ofCost, QString()},
                     // The running balances 5, 3.5 and 1.5 would add up to a stock of 10 that
                     // never was: a balance has no total.
                     {ofStockCount, QString()}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            const int column = Col(form, c.id);
            ASSERT_GE(column, 4);
            EXPECT_EQ(form.SummaryGrid->GetCells(column, 1).toStdString(), c.total.toStdString());
        }
        EXPECT_EQ(form.SummaryGrid->GetCells(Col(form, ofSalesPrice), 3).toStdString(), "1,234.5"); // the first shipment
    });
}

// 5 came in (at 100) and 1 went out for 500. A stocktaking counting 4 is no intake: the totals
// stay 5 and 1. 2 returned to the supplier left the stock as a shipment does, so the totals add
// up to the balance as every history's do: 出庫数 3, 出庫金額 300; they are no sale, so the
// sales price stays the shipment's 500 (the month and day summaries show the return apart).
TEST_F(SummaryList, AStocktakingEntersNoTotalAndAReturnToTheSupplierOnlyTheShippedOnes)
{
    const struct {
        const char* name;
        QString row;
        std::string shipped, shippedAmount;
    } cases[] = {
        {"a stocktaking", u"INSERT INTO 入庫履歴 (ID, 品番, 日付, 入庫数, 種別) VALUES ('T1', 'A1', '2024/03/03', 4, 4)"_s, "1",
         "100"},
        {"a return to the supplier",
         u"INSERT INTO 販売データ (ID, 品番, 販売日, 出庫数, 出庫先, 販売価格, 種別) VALUES ('R1', 'A1', '2024/03/03', 2, '山田', 200, 3)"_s,
         "3", "300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(u"DELETE FROM 在庫データ"_s);
        Execute(u"DELETE FROM 入庫履歴"_s);
        Execute(u"DELETE FROM 販売データ"_s);
        Stock(u"A1"_s, u"椅子"_s, u"100"_s);
        WareFrom(u"A1"_s, u"2024/03/01"_s, u"5"_s, u"山田"_s);
        ShipTo(u"A1"_s, u"2024/03/02"_s, u"1"_s, u"佐藤"_s, u"500"_s);
        Execute(c.row);
        Show([&](TSummaryForm& form) {
            ASSERT_EQ(form.SummaryGrid->RowCount(), 2 + 3);
            EXPECT_EQ(form.SummaryGrid->GetCells(Col(form, ofWarehousingCount), 1).toStdString(), "5");
            EXPECT_EQ(form.SummaryGrid->GetCells(Col(form, ofShipmentCount), 1).toStdString(), c.shipped);
            EXPECT_EQ(form.SummaryGrid->GetCells(Col(form, ofShipmentAmount), 1).toStdString(), c.shippedAmount);
            EXPECT_EQ(form.SummaryGrid->GetCells(Col(form, ofSalesPrice), 1).toStdString(), "500");
        });
    }
}

TEST_F(SummaryList, AFailingLoadHidesTheGridWithTheFailureBox)
{
    FiveItems();
    Execute(u"DROP TABLE 入庫履歴"_s);
    boxes_.Answer(vcl::IDOK);
    Show([&](TSummaryForm& form) { EXPECT_TRUE(form.SummaryGrid->isHidden()); });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, kSummaryFailureBox);
}

TEST_F(SummaryList, TheCancelStopsTheReadAndNothingOfItShows)
{
    // Nothing in the trash box: the first look at the cancel falls inside the movements' read.
    TwoItemsWithTwoMovementsEach();
    Show([&](TSummaryForm& form) {
        const std::string whole = Rows(form);
        ASSERT_EQ(whole, kTwoItemsList);
        const QString idle = form.GridPanel->Caption();
        form.WSReadStep = 1;
        bool pressed = false;
        QTimer::singleShot(0, form.WSReadCancelBtn, [&] {
            EXPECT_TRUE(form.SummaryGrid->isHidden()); // the rows shown before went first
            EXPECT_EQ(form.GridPanel->Caption(), u"入出庫データを読み込んでいます（1 件）"_s);
            QTest::mouseClick(form.CloseBtn, Qt::LeftButton); // no input but the cancel
            QTest::mouseClick(form.WSReadCancelBtn, Qt::LeftButton);
            pressed = true;
        });
        form.WarehousingShipmentBtn->click();
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.SummaryGrid->isHidden());
        EXPECT_TRUE(form.WSMixList.empty() && form.WSSalesList.empty() && form.WSWareHistList.empty());
        EXPECT_TRUE(form.WSReadCancelBtn->isHidden());
        EXPECT_EQ(form.GridPanel->Caption(), idle);
        // Read again in the same steps, uncancelled: the whole list.
        form.WarehousingShipmentBtn->click();
        EXPECT_EQ(Rows(form), whole);
    });
    EXPECT_TRUE(boxes_.Shown().empty()); // a cancel is no failure
}

// The grid takes a long list in steps as well, the window painting and taking the cancel
// between two: a cancel pressed once the grid holds its first rows, still hidden, shows none.
TEST_F(SummaryList, TheCancelStopsTheGridsFillingAndNothingOfItShows)
{
    TwoItemsWithTwoMovementsEach();
    Show([&](TSummaryForm& form) {
        const std::string whole = Rows(form);
        ASSERT_EQ(whole, kTwoItemsList);
        form.WSReadStep = 1;
        bool pressed = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // A row of the grid stands for a merged row only once the filling has begun.
            if (pressed || !form.SummaryGrid->Objects(0, 2))
                return;
            EXPECT_TRUE(form.SummaryGrid->isHidden()); // a part is never shown as the whole
            QTest::mouseClick(form.CloseBtn, Qt::LeftButton); // no input but the cancel
            QTest::mouseClick(form.WSReadCancelBtn, Qt::LeftButton);
            pressed = true;
        });
        watch.start();
        form.WarehousingShipmentBtn->click();
        watch.stop();
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.SummaryGrid->isHidden());
        EXPECT_EQ(form.SummaryGrid->Objects(0, 2), nullptr);
        EXPECT_TRUE(form.WSMixList.empty() && form.WSSalesList.empty() && form.WSWareHistList.empty());
        EXPECT_TRUE(form.WSReadCancelBtn->isHidden());
        form.WarehousingShipmentBtn->click();
        EXPECT_EQ(Rows(form), whole);
    });
    EXPECT_TRUE(boxes_.Shown().empty()); // a cancel is no failure
}

TEST_F(SummaryList, DateEditsNormaliseOrRefuseTheirText)
{
    FiveItems();
    const struct {
        QString typed;
        QString shown;
        bool box;
    } cases[] = {{u"2024/2/3"_s, u"2024/02/03"_s, false}, {u"2024/13/01"_s, QString(), true}, {QString(), QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Forget();
        const std::size_t before = boxes_.Shown().size();
        if (c.box)
            boxes_.Answer(vcl::IDOK);
        Show([&](TSummaryForm& form) {
            form.WSHDayRangeRBtn->click();
            QApplication::setActiveWindow(&form);
            form.WSHStartDayEdit->setFocus();
            Retype(form.WSHStartDayEdit, c.typed);
            form.WSHGoodsTurnEdit->setFocus(); // leaving the edit
            EXPECT_EQ(form.WSHStartDayEdit->Text().toStdString(), c.shown.toStdString());
        });
        ASSERT_EQ(boxes_.Shown().size(), before + (c.box ? 1 : 0));
        if (c.box) {
            EXPECT_EQ(boxes_.Last().text, kDateBox);
        }
    }
}

TEST_F(SummaryList, GreyedDateEditsKeepTheirTextsAndTheCalendarWritesItsDate)
{
    FiveItems();
    QString picked = u"2024/3/15"_s;
    testing_support::ScopedSeam links(Tavrel::SetAnalysisLinks, Tavrel::AnalysisLinks{[&picked](TEdit* target) {
                                          target->SetText(picked);
                                          return true;
                                      },
                                                                                       nullptr});
    Show([&](TSummaryForm& form) {
        form.WSHDayRangeRBtn->click();
        form.WSHStartDayRefBtn->click();
        EXPECT_EQ(form.WSHStartDayEdit->Text(), u"2024/03/15"_s);
        EXPECT_EQ(Rows(form), "A1 2024/03/15|A1-3 2024/04/01|A10 2024/03/31");
        form.WSHNoDayRangeRBtn->click();
        EXPECT_FALSE(form.WSHStartDayEdit->isEnabled());
        EXPECT_TRUE(form.WSHStartDayEdit->ReadOnly());
        EXPECT_EQ(form.WSHStartDayEdit->Text(), u"2024/03/15"_s);
        EXPECT_EQ(QString::fromStdString(Rows(form)).count(u'|'), 4);
    });
    // Saved on closing, and shown again at the next showing.
    SummaryOption = typSummaryOption{};
    ASSERT_TRUE(Tavrel::GetSummaryOption());
    EXPECT_FALSE(SummaryOption.IsWSHDayRange);
    EXPECT_EQ(SummaryOption.WSHStartDay, u"2024/03/15"_s);
    EXPECT_EQ(SummaryOption.SummaryKind, 3);
}

// The ABC dates had no calendar buttons.
TEST_F(SummaryList, TheAbcDatesTakeTheCalendarsDate)
{
    FiveItems();
    QString picked = u"2024/3/5"_s;
    testing_support::ScopedSeam links(Tavrel::SetAnalysisLinks, Tavrel::AnalysisLinks{[&picked](TEdit* target) {
                                          target->SetText(picked);
                                          return true;
                                      },
                                                                                       nullptr});
    Show([&](TSummaryForm& form) {
        form.ABCAnlizeBtn->click();
        form.ShipmentMoneyRBtn->click(); // dates belong to the sales measures
        form.NoDayRangeRBtn->click();
        EXPECT_FALSE(form.StartDayRefBtn->isEnabled());
        form.DayRangeRBtn->click();
        ASSERT_TRUE(form.StartDayRefBtn->isEnabled());
        form.StartDayRefBtn->click();
        EXPECT_EQ(form.StartDayEdit->Text(), u"2024/03/05"_s);
        picked = u"2024/12/31"_s;
        form.EndDayRefBtn->click();
        EXPECT_EQ(form.EndDayEdit->Text(), u"2024/12/31"_s);
        EXPECT_EQ(form.StartDayRefBtn->text(), u"参照"_s);
    });
}

TEST_F(SummaryList, ThePrintButtonHandsYearAndMonthOnlyForMonthAndDay)
{
    FiveItems();
    TABCPrintForm print;
    testing_support::ScopedGlobal<TABCPrintForm*> global(ABCPrintForm, &print);
    testing_support::ScopedSeam links(Tavrel::SetAnalysisLinks, Tavrel::AnalysisLinks{nullptr, Tavrel::ShowSummaryPrint});
    const struct {
        const char* name;
        std::function<void(TSummaryForm&)> choose;
        int year, month;
    } cases[] = {
        {"list", [](TSummaryForm&) {}, -1, -1},
        {"ABC", [](TSummaryForm& f) { f.ABCAnlizeBtn->click(); }, -1, -1},
        {"month", [](TSummaryForm& f) { f.MonthSummaryBtn->click(); }, 2024, -1},
        {"day", [](TSummaryForm& f) { f.DaySummaryBtn->click(); }, 2024, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        print.SummaryYear = print.SummaryMonth = -1;
        int shown = 0;
        Show([&](TSummaryForm& form) {
            c.choose(form);
            testing_support::ScriptedModal modal;
            modal.On<TABCPrintForm>([&](TABCPrintForm&) { ++shown; });
            form.PrintBtn->click();
        });
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(print.SummaryYear, c.year);
        EXPECT_EQ(print.SummaryMonth, c.month);
    }
}

// Dragging over the grid scrolls its rows, with real mouse events on the grid: from a press
// below the titles and right of the fixed columns, once the mouse has moved three pixels, by
// the distance from the press in rows (18 pixels), while a page of rows remains below and no
// higher than the first data row. A press on a title still sorts the list.
TEST_F(SummaryList, DraggingOverTheGridScrollsItsRows)
{
    for (int i = 0; i < 60; ++i) {
        const QString goods = u"G%1"_s.arg(i, 2, 10, QChar(u'0'));
        Stock(goods, u"品"_s + goods, u"1"_s, 0, u"1"_s, QString::number(100 + i));
        WareFrom(goods, u"2024/03/01"_s, u"1"_s, u"山田商店"_s);
    }
    constexpr int kLastPage = -1; // the top row that shows the last row at the bottom of the grid
    const struct {
        const char* name;
        bool abc; // the ABC analysis (one fixed row and column) instead of the list (two fixed rows)
        int pressCol;
        int pressRow;           // the top row is 10 when the press comes
        std::vector<int> moves; // vertical distances from the press, one mouse move each
        int top;                // the top row after the moves
    } cases[] = {
        {"two rows down, twice while held there", false, 1, 12, {5, 40, 40}, 14},
        {"above the press scrolls up", false, 1, 12, {-5, -40}, 8},
        {"never above the first data row", false, 1, 28, {-5, -330}, 2},
        {"down no further than the last page", false, 1, 10, {5, 360, 360}, kLastPage},
        {"less than the threshold starts no drag", false, 1, 12, {2}, 10},
        {"a press on the title row sorts and drags nothing", false, 1, 0, {5, 100}, 2},
        {"a press in the fixed column starts no drag", true, 0, 12, {5, 40}, 10},
        {"right of the fixed column a press starts one", true, 1, 12, {5, 40}, 12},
    };
    Show([&](TSummaryForm& form) {
        XnsGrid& grid = *form.SummaryGrid;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            (c.abc ? form.ABCAnlizeBtn : form.WarehousingShipmentBtn)->click();
            ASSERT_EQ(grid.RowCount(), grid.FixedRows() + 60);
            grid.SetTopRow(10);
            const int top = c.top == kLastPage ? grid.RowCount() - grid.VisibleRowCount() : c.top;
            const TRect cell = grid.CellRect(c.pressCol, c.pressRow);
            testing_support::DragGrid(grid, QPoint(cell.Left + 10, cell.Top + 9), c.moves);
            EXPECT_EQ(grid.TopRow(), top);
            EXPECT_EQ(grid.GetCells(1, 0).startsWith(u"▽"_s), c.pressRow == 0 && !c.abc) << "sorted by the title";
        }
    });
}

} // namespace
