// The history grid shared by the movement forms, on a real project's history.
#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "model/Globals.h"
#include "movements/MovementHistoryGrid.h"
#include "tests/movements/DeliveryProject.h"

namespace delivery_testing {
namespace {

// Checks the shared history grid at two levels. The fixture's tests write movements to a project,
// and Fill reads them into the warehousing and sales lists, merges them and puts the result in a
// bare grid without a form. Sorting goes through the grid's OnSort, which compares rows by the
// fixture's columns_ and sort_, the same objects that the header clicks change. The
// MovementHistoryRules tests need neither project nor grid: they hand made-up rows to the
// functions that decide on buttons and menus.
class MovementHistoryGrid : public DeliveryProject {
protected:
    void SetUp() override
    {
        DeliveryProject::SetUp();
        // Row 0 holds the titles and row 1 the totals, so the history starts at row 2 throughout
        // these tests.
        grid_.SetFixedRows(2);
        grid_.SetRowCount(3);
        // The comparison gets row numbers only. It reads columns_ and sort_ afresh at each call,
        // so a changed sort_ takes effect at the next sort without setting the handler again.
        grid_.OnSort = [this](QObject*, int r1, int r2, int& i) {
            i = Tavrel::CompareHistoryRows(grid_, columns_, sort_, r1, r2);
        };
        Tavrel::SetHistoryTitles(grid_, columns_, sort_, 20);
    }

    // Goods "A": warehousing 10, shipment 3, stocktaking 5, in date order.
    void ThreeMovements()
    {
        AddStock(u"A"_qs, u"商品A"_qs, u"100"_qs);
        Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
        // A loss of 1,200, used by the test of the red profits.
        Ship(u"A"_qs, u"2024/01/02"_qs, 3, 2, -1200);
        // Kind 4 is a stocktaking: the stock becomes 5, not 7 + 5 = 12.
        Warehouse(u"A"_qs, u"2024/01/03"_qs, 5, 4);
    }
    // Has to be called again after a change to the movements or to Srchs, as the grid shows only
    // what the last call read.
    void Fill()
    {
        Tavrel::LoadMergedHistory(u"A"_qs, ware_, sales_, merged_);
        Tavrel::SetGridShipmentData(merged_, &grid_, 0);
    }
    int Col(OFldDef id) const { return OSets[static_cast<std::size_t>(id)].GridCol; }
    // The texts of one column in the grid's present row order, without titles and totals, so a
    // test can see how a sort has arranged the rows.
    QStringList Column(OFldDef id)
    {
        QStringList texts;
        for (int row = 2; row < grid_.RowCount(); ++row)
            texts << grid_.ReadCell(row, Col(id));
        return texts;
    }

    XnsGrid grid_;
    std::vector<DFldStru> columns_;
    // Shared by the titles, the comparison and the header clicks; a click changes it, and the
    // other two read it.
    GridSortStru sort_;
    ClsWarehousingHistoryList ware_;
    ClsSalesDataList sales_;
    // Filled by Fill and handed on to HistoryHeaderClick and TakeRunningStockCount, so those calls
    // need a Fill before them.
    std::vector<ClsWSHistory> merged_;
};

// With no earliest date the history is whole, and its last running count, 5, replaces the record's
// 42. From 2024/01/02 on, the opening 10 is missing, a running count would start from the wrong
// place, and the record keeps its 42.
TEST_F(MovementHistoryGrid, RunningCountsAndTheStockCountTakenOnlyFromAWholeHistory)
{
    ThreeMovements();
    struct Case {
        QString purchaseDateMin;
        double expected;
    } const cases[] = {{{}, 5}, {u"2024/01/02"_qs, 42}};
    for (const Case& c : cases) {
        Srchs.PurchaseDateMin = c.purchaseDateMin;
        Fill();
        ClsStockData record(u"A"_qs);
        // 42 matches none of the running counts 10, 7 and 5, so the result tells whether the count
        // was taken or left.
        record.在庫数 = 42;
        Tavrel::TakeRunningStockCount(record, merged_);
        EXPECT_EQ(record.在庫数.value, c.expected) << c.purchaseDateMin.toStdString();
    }
    // Srchs is global and still holds the last case's date; the whole history is needed again for
    // the counts below.
    Srchs.PurchaseDateMin.clear();
    Fill();
    EXPECT_EQ(Column(ofStockCount), (QStringList{u"10"_qs, u"7"_qs, u"5"_qs}));
    EXPECT_FALSE(grid_.isHidden());
}

// Three clicks on one title go through ascending, descending and back to date order, with ▽, △ and
// no mark before the title.
TEST_F(MovementHistoryGrid, HeaderClicksSortAscendingDescendingThenByDate)
{
    ThreeMovements();
    Fill();
    const QStringList dateOrder = Column(ofStockCount);
    const int column = Col(ofShipmentCount);
    const auto click = [&] {
        // The last argument writes the titles again after sort_ has changed; the marks checked
        // below come from it.
        Tavrel::HistoryHeaderClick(grid_, column, sort_, columns_, merged_,
                                   [this] { Tavrel::SetHistoryTitles(grid_, columns_, sort_, 20); });
    };
    click();
    // Warehousing and stocktaking rows have no shipment count. Their empty cells come before 3
    // when ascending and after it when descending.
    EXPECT_EQ(Column(ofShipmentCount), (QStringList{{}, {}, u"3"_qs}));
    EXPECT_EQ(grid_.ReadCell(0, column), u"▽出庫数"_qs);
    click();
    EXPECT_EQ(Column(ofShipmentCount), (QStringList{u"3"_qs, {}, {}}));
    EXPECT_EQ(grid_.ReadCell(0, column), u"△出庫数"_qs);
    click();
    EXPECT_EQ(Column(ofStockCount), dateOrder);
    EXPECT_EQ(grid_.ReadCell(0, column), u"出庫数"_qs);
    // The third click clears both direction and field name, so no trace of the sorted column is
    // left in sort_.
    EXPECT_EQ(sort_.Vect, 0);
    EXPECT_TRUE(sort_.FldName.isEmpty());
}

TEST_F(MovementHistoryGrid, HeaderClickKeepsTheCurrentRow)
{
    ThreeMovements();
    Fill();
    grid_.SetRow(3); // the shipment
    // The row is remembered by its ID, as its row number changes with the sort.
    const UnicodeString id = Tavrel::HistoryRowObject(grid_, 3)->ID;
    Tavrel::HistoryHeaderClick(grid_, Col(ofShipmentCount), sort_, columns_, merged_, {});
    EXPECT_EQ(Tavrel::HistoryRowObject(grid_, grid_.Row())->ID, id);
    // Ascending order puts the two empty counts in rows 2 and 3, so the shipment moves from row 3
    // to row 4 and the current row follows it.
    EXPECT_EQ(grid_.Row(), 4);
}

TEST_F(MovementHistoryGrid, TotalsRowSumsTheDataRowsAndShowsTheStockCount)
{
    AddStock(u"A"_qs, u"商品A"_qs, u"100"_qs);
    Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
    Ship(u"A"_qs, u"2024/01/02"_qs, 3);
    Ship(u"A"_qs, u"2024/01/03"_qs, 4);
    // Loaded after the movements are written, so that the item's stock is 10 - 3 - 4 = 3.
    ClsStockData* stock = Load(u"A"_qs);
    ASSERT_NE(stock, nullptr);
    Fill();
    const Tavrel::HistoryGridStyle style;
    // HistoryCellAttr writes a total as a side effect when asked for a cell of row 1. The loop
    // stands in for a paint of that row.
    for (int column = 1; column < grid_.ColCount(); ++column) {
        int font = 0;
        StrPosX x = spLeft;
        StrPosY y = spTop;
        Tavrel::HistoryCellAttr(grid_, columns_, stock, style, 1, column, font, x, y);
    }
    EXPECT_EQ(grid_.ReadCell(1, Col(ofWarehousingCount)), u"10"_qs);
    EXPECT_EQ(grid_.ReadCell(1, Col(ofShipmentCount)), u"7"_qs);
    // 10 pieces at the cost of 100.
    EXPECT_EQ(grid_.ReadCell(1, Col(ofWarehousingAmount)), u"1,000"_qs);
    EXPECT_EQ(grid_.ReadCell(1, Col(ofStockCount)), u"3"_qs);
    EXPECT_EQ(grid_.ReadCell(1, Col(ofFee)), QString());
    // Without a stock row the count under 在庫数 is empty.
    int font = 0;
    StrPosX x = spLeft;
    StrPosY y = spTop;
    // The cell still holds the 3 from the loop above, so this call has to empty it, not merely
    // leave it.
    Tavrel::HistoryCellAttr(grid_, columns_, nullptr, style, 1, Col(ofStockCount), font, x, y);
    EXPECT_EQ(grid_.ReadCell(1, Col(ofStockCount)), QString());
}

TEST_F(MovementHistoryGrid, NegativeWholeProfitsAndShipmentRowsAreRed)
{
    // Thousands separators are accepted, but a decimal point, a missing minus sign or a minus sign
    // without digits is not. The last text has digits only after its minus and is refused for its
    // length.
    EXPECT_TRUE(Tavrel::IsNegativeWholeNumber(u"-1,200"_qs));
    EXPECT_FALSE(Tavrel::IsNegativeWholeNumber(u"-12.5"_qs));
    EXPECT_FALSE(Tavrel::IsNegativeWholeNumber(u"1,200"_qs));
    EXPECT_FALSE(Tavrel::IsNegativeWholeNumber(u"-"_qs));
    EXPECT_FALSE(Tavrel::IsNegativeWholeNumber(u"-"_qs + QString(32, u'1')));

    ThreeMovements();
    // Becomes row 5, a loss that is not a whole number and so keeps the plain font.
    Ship(u"A"_qs, u"2024/01/04"_qs, 1, 2, -12.5);
    Fill();
    // The two styles differ in their first two values: the font number used for red, 2 or 3, and
    // whether the 種別 column is centred or left-aligned.
    const Tavrel::HistoryGridStyle warehousing{2, true, 0, true};
    const Tavrel::HistoryGridStyle delivery{3, false, 0, true};
    struct Case {
        int row;
        int column;
        Tavrel::HistoryGridStyle style;
        int font;
        StrPosX posX;
    } const cases[] = {
        {2, 0, warehousing, 1, spCenter},                    // warehousing row: blue
        {3, 0, warehousing, 2, spCenter},                    // shipment row: red of the docked form
        {3, 0, delivery, 3, spCenter},                       // and of the shipment window
        {3, Col(ofGrossProfit), warehousing, 2, spRight},    // -1,200
        {3, Col(ofGrossProfit), delivery, 3, spRight},
        {5, Col(ofGrossProfit), delivery, 0, spRight},       // -12.5
        {2, Col(ofKind), warehousing, 0, spCenter},
        {2, Col(ofKind), delivery, 0, spLeft},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because the call changes these variables in place and a colour
        // from the case before would otherwise remain.
        int font = 0;
        StrPosX x = spLeft;
        StrPosY y = spTop;
        Tavrel::HistoryCellAttr(grid_, columns_, nullptr, c.style, c.row, c.column, font, x, y);
        EXPECT_EQ(font, c.font) << c.row << "," << c.column;
        EXPECT_EQ(x, c.posX) << c.row << "," << c.column;
    }
}

TEST(MovementHistoryRules, RowClickByKindAndMode)
{
    // Each row gets a warehousing count of 2.5, shipments too, so the tests can tell an empty
    // number chosen by the rule from one that was missing in the row.
    const auto row = [](bool shipment, int kind) {
        ClsWSHistory r;
        r.IsShipment = shipment;
        r.Kind = kind;
        r.WarehousingCount = 2.5;
        r.Date = u"2024/05/06"_qs;
        return r;
    };
    const ClsWSHistory warehousing = row(false, 0), takeBack = row(false, 1), stocktaking = row(false, 4),
                       shipment = row(true, 2), division = row(true, 6);

    // An answer may leave a field unset, which means that the form keeps what it has. EXPECT_FALSE
    // on a field checks that it is unset, while EXPECT_EQ with false demands an explicit false.
    auto none = Tavrel::HistoryRowClick(false, &warehousing, true, 1);
    EXPECT_FALSE(none.ShipmentBtn || none.StockingNum || none.MainShipment);

    // A click without a history row switches the buttons off but leaves MainTakeBack unset.
    auto gone = Tavrel::HistoryRowClick(true, nullptr, true, 1);
    EXPECT_EQ(gone.ShipmentBtn, false);
    EXPECT_EQ(gone.MainShipmentReference, false);
    EXPECT_FALSE(gone.MainTakeBack);

    // In mode 2 even a row that could be returned changes neither the button nor the number, so an
    // edit under way is not disturbed.
    auto editing = Tavrel::HistoryRowClick(true, &takeBack, true, 2);
    EXPECT_FALSE(editing.ShipmentReturnBtn || editing.StockingNum);

    auto back = Tavrel::HistoryRowClick(true, &takeBack, true, 1);
    EXPECT_EQ(back.ShipmentReturnBtn, true);
    EXPECT_EQ(back.ShipmentReturnSubBtn, false);
    EXPECT_EQ(back.MainTakeBack, true);
    EXPECT_EQ(back.StockingNum, QString());

    // Neither a stocktaking nor a division can be returned or taken back, so these are switched
    // off explicitly.
    for (const ClsWSHistory* r : {&stocktaking, &division}) {
        auto off = Tavrel::HistoryRowClick(true, r, true, 0);
        EXPECT_EQ(off.ShipmentReturnBtn, false);
        EXPECT_EQ(off.MainReturn, false);
        EXPECT_EQ(off.MainTakeBack, false);
    }

    // A warehousing row hands over its count and date and enables the sub button for returns; a
    // shipment row, below, does the reverse, with an empty number and the main return button.
    auto ware = Tavrel::HistoryRowClick(true, &warehousing, true, 1);
    EXPECT_EQ(ware.StockingNum, u"2.5"_qs);
    EXPECT_EQ(ware.StockingDay, u"2024/05/06"_qs);
    EXPECT_EQ(ware.ShipmentBtn, true);
    EXPECT_EQ(ware.ShipmentReturnSubBtn, true);
    EXPECT_EQ(ware.ShipmentReturnBtn, false);

    auto ship = Tavrel::HistoryRowClick(true, &shipment, true, 0);
    EXPECT_EQ(ship.StockingNum, QString());
    EXPECT_EQ(ship.ShipmentReturnBtn, true);
    EXPECT_EQ(ship.ShipmentReturnSubBtn, false);
}

// The kind picks the item within the menu of its side: shipment kind 6 shows item 2, warehousing
// kind 8 item 4. In the modes other than 1 tried here, and without a row, there is no menu.
TEST(MovementHistoryRules, OneCorrectionItemPerKindOnlyInReferenceMode)
{
    struct Case {
        bool shipment;
        int kind;
        Tavrel::HistoryMenu menu;
        int item;
    } const cases[] = {
        {true, 2, Tavrel::HistoryMenu::Shipment, 0},    {true, 3, Tavrel::HistoryMenu::Shipment, 1},
        {true, 6, Tavrel::HistoryMenu::Shipment, 2},    {true, 7, Tavrel::HistoryMenu::Shipment, 3},
        {false, 0, Tavrel::HistoryMenu::Warehousing, 0}, {false, 1, Tavrel::HistoryMenu::Warehousing, 1},
        {false, 4, Tavrel::HistoryMenu::Warehousing, 2}, {false, 5, Tavrel::HistoryMenu::Warehousing, 3},
        {false, 8, Tavrel::HistoryMenu::Warehousing, 4},
    };
    for (const Case& c : cases) {
        ClsWSHistory row;
        row.IsShipment = c.shipment;
        row.Kind = c.kind;
        const auto choice = Tavrel::HistoryCorrectionMenu(&row, 1);
        EXPECT_EQ(choice.Menu, c.menu) << c.kind;
        EXPECT_EQ(choice.VisibleItem, c.item) << c.kind;
        for (int mode : {0, 2, 3, 4})
            EXPECT_EQ(Tavrel::HistoryCorrectionMenu(&row, mode).Menu, Tavrel::HistoryMenu::None) << mode;
    }
    EXPECT_EQ(Tavrel::HistoryCorrectionMenu(nullptr, 1).Menu, Tavrel::HistoryMenu::None);
}

} // namespace
} // namespace delivery_testing
