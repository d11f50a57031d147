// Filling a history grid from a merged history: the empty grid, the columns and amounts
// shown, the column offset of the summary list, and the order after the header sort.
#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "model/FldDef.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"

#include "tests/support/ScopedGlobal.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The history columns with the installed defaults, every column shown in id order from
// grid column 1, except those hidden by the test.
class HistoryGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests change the global column definitions, so each one starts again from the
        // installed defaults.
        OSets.assign(std::begin(OSetsMaster), std::end(OSetsMaster));
        for (int id = 0; id < kOSetsCount; ++id)
            OSets[static_cast<std::size_t>(id)].GridCol = id + 1;
        grid_ = new XnsGrid(&form_);
        // With two fixed rows the data starts in row 2, which is why the tests add 2 to a history
        // index.
        grid_->SetFixedRows(2);
        // One column more than the history has, for the row number in column 0, and three spare
        // ones for the summary list, which shifts the history columns by 3.
        grid_->SetColCount(kOSetsCount + 1 + 3);
        grid_->SetRowCount(3);
    }
    // The grid column of a history column with offset 0.
    static int Col(OFldDef id) { return id + 1; }

    QWidget form_;
    XnsGrid* grid_ = nullptr;

private:
    // Bound to OSets while the fixture is constructed, before SetUp rewrites it, so that the
    // changes stay within one test.
    testing_support::ScopedGlobal<std::vector<DFldStru>> oSets_{OSets};
};

// A row of goods coming in: it has a supplier and a warehousing count, and its IsShipment is left
// at the default.
ClsWSHistory Warehousing(int kind, nsDouble cost, nsDouble count)
{
    ClsWSHistory row;
    row.GoodsTurn = u"A-1"_qs;
    row.Kind = kind;
    row.Cost = cost;
    row.WarehousingCount = count;
    row.Supplier = u"問屋"_qs;
    row.Date = u"2024/01/10"_qs;
    return row;
}

// A row of goods going out. Date is the same field as in a warehousing row; IsShipment decides
// whether it appears as the sales date or the purchase date.
ClsWSHistory Shipment(int kind, nsDouble cost, nsDouble count)
{
    ClsWSHistory row;
    row.IsShipment = true;
    row.GoodsTurn = u"A-1"_qs;
    row.Kind = kind;
    row.Cost = cost;
    row.ShipmentCount = count;
    row.ShipmentName = u"山田"_qs;
    row.Date = u"2024/01/11"_qs;
    return row;
}

TEST_F(HistoryGrid, AnEmptyHistoryLeavesAHiddenGridWithOneEmptyRow)
{
    // Surplus rows, old texts and an old object are put in first, so that anything the filling
    // fails to clear would show.
    grid_->SetRowCount(9);
    for (int c = 0; c < grid_->ColCount(); ++c)
        grid_->WriteCell(2, c, u"old"_qs);
    ClsWSHistory gone;
    grid_->SetObjects(0, 2, &gone);
    std::vector<ClsWSHistory> history;

    EXPECT_FALSE(Tavrel::SetGridShipmentData(history, grid_, 0));
    EXPECT_TRUE(grid_->isHidden());
    EXPECT_EQ(grid_->RowCount(), 3);
    for (int c = 0; c < grid_->ColCount(); ++c)
        EXPECT_EQ(grid_->ReadCell(2, c), u""_qs) << c;
    EXPECT_EQ(grid_->Objects(0, 2), nullptr);

    // A hidden grid keeps its row count.
    grid_->SetRowCount(6);
    EXPECT_FALSE(Tavrel::SetGridShipmentData(history, grid_, 0));
    EXPECT_EQ(grid_->RowCount(), 6);
}

TEST_F(HistoryGrid, KindsAmountsAndNumbersAreShownByTheirColumns)
{
    // The grid keeps pointers to these elements, so the vector must neither grow nor go away while
    // the grid is read.
    std::vector<ClsWSHistory> history = {
        Warehousing(whWarehousing, 1200.5, 3), Warehousing(whWarehousing, nsDouble(), 3),
        Shipment(skComponent, 10, 2.5),        Shipment(0, 10, nsDouble()),
        Warehousing(whReturnToStock, 1, 1),
    };
    history[0].SerialNumber = 12345;
    history[0].StockCount = 1234567.891;
    history[2].ZipCode = u"100-0001"_qs;
    // Hidden beforehand, so that the check after the filling proves that a history with rows shows
    // the grid again.
    grid_->setVisible(false);

    ASSERT_TRUE(Tavrel::SetGridShipmentData(history, grid_, 0));
    EXPECT_FALSE(grid_->isHidden());
    EXPECT_EQ(grid_->RowCount(), 7);

    struct Cell {
        int row;
        OFldDef column;
        QString text;
    };
    // Amounts are cost times count: 1200.5 * 3 gives 3,601.5 and 10 * 2.5 gives 25. An unset cost
    // or count makes the amount 0, but an unset serial number stays blank, as do the columns of
    // the other kind of row. Stock counts are cut to two decimals.
    const Cell cells[] = {
        {2, ofKind, u"入庫"_qs},            {4, ofKind, u"部品"_qs},           {5, ofKind, u"出庫"_qs},
        {6, ofKind, u"還元"_qs},            {2, ofSerialNumber, u"12,345"_qs}, {3, ofSerialNumber, u""_qs},
        {2, ofWarehousingAmount, u"3,601.5"_qs}, {3, ofWarehousingAmount, u"0"_qs},
        {2, ofShipmentAmount, u""_qs},      {4, ofShipmentAmount, u"25"_qs}, {5, ofShipmentAmount, u"0"_qs},
        {2, ofStockCount, u"1,234,567.89"_qs}, {2, ofSupplier, u"問屋"_qs},  {4, ofSupplier, u""_qs},
        {4, ofShipmentName, u"山田"_qs},    {2, ofShipmentName, u""_qs},     {2, ofPurchaseDate, u"2024/01/10"_qs},
        {2, ofSalesDate, u""_qs},           {4, ofSalesDate, u"2024/01/11"_qs}, {4, ofPurchaseDate, u""_qs},
        {4, ofShipmentCount, u"2.5"_qs},    {2, ofWarehousingCount, u"3"_qs}, {4, ofZipCode, u"100-0001"_qs},
        {2, ofCost, u"1,200.5"_qs},         {4, ofCost, u"10"_qs},
    };
    for (const Cell& cell : cells)
        EXPECT_EQ(grid_->ReadCell(cell.row, Col(cell.column)), cell.text) << cell.row << "/" << cell.column;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid_->ReadCell(2 + i, 0), QString::number(i + 1));
        // Objects takes the column first and then the row, the reverse of ReadCell and WriteCell.
        EXPECT_EQ(grid_->Objects(0, 2 + i), &history[static_cast<std::size_t>(i)]);
    }
}

TEST_F(HistoryGrid, AHiddenColumnIsNotWritten)
{
    // A grid column of -1 hides the history column. The text put in its former place must survive,
    // so the filling neither writes nor clears it.
    OSets[ofSupplier].GridCol = -1;
    grid_->WriteCell(2, Col(ofSupplier), u"untouched"_qs);
    std::vector<ClsWSHistory> history = {Warehousing(whWarehousing, 1, 1)};
    ASSERT_TRUE(Tavrel::SetGridShipmentData(history, grid_, 0));
    EXPECT_EQ(grid_->ReadCell(2, Col(ofSupplier)), u"untouched"_qs);
    EXPECT_EQ(grid_->ReadCell(2, Col(ofKind)), u"入庫"_qs);
}

TEST_F(HistoryGrid, TheSummaryListNamesTheGoodsInItsFirstFourColumns)
{
    ClsWSHistory row = Warehousing(whStocktaking, 1, 7);
    row.GoodsID = u"G1"_qs;
    row.TradeName = u"りんご"_qs;
    row.StockPlace = u"棚1"_qs;
    row.SerialNumber = 5;
    std::vector<ClsWSHistory> history = {row};
    // The offset 3 moves the history column of grid column 1 to 4. Columns 0 to 3 then name the
    // goods, so column 0 holds no row number here.
    ASSERT_TRUE(Tavrel::SetGridShipmentData(history, grid_, 3));
    EXPECT_EQ(grid_->ReadCell(2, 0), u"A-1"_qs);
    EXPECT_EQ(grid_->ReadCell(2, 1), u"G1"_qs);
    EXPECT_EQ(grid_->ReadCell(2, 2), u"りんご"_qs);
    EXPECT_EQ(grid_->ReadCell(2, 3), u"棚1"_qs);
    EXPECT_EQ(grid_->ReadCell(2, 4), u"5"_qs); // 通し番号, the first history column
    EXPECT_EQ(grid_->ReadCell(2, 5), u"棚卸"_qs);
}

TEST_F(HistoryGrid, RowsFollowTheHeaderSortAndAreNumberedAsShown)
{
    std::vector<ClsWSHistory> history = {Warehousing(whWarehousing, 1, 1), Warehousing(whWarehousing, 1, 3),
                                         Warehousing(whWarehousing, 1, 2)};
    // The form sorts by 入庫数, highest first.
    grid_->OnSort = [this](QObject*, int a, int b, int& iSort) {
        const int col = Col(ofWarehousingCount);
        // A positive result puts row b before row a: counts of 1 in a and 3 in b give 2, so the 3
        // comes first. toInt reads a text with a thousands separator as 0, so this comparison
        // suits only counts below 1,000.
        iSort = grid_->ReadCell(b, col).toInt() - grid_->ReadCell(a, col).toInt();
    };
    ASSERT_TRUE(Tavrel::SetGridShipmentData(history, grid_, 0));
    const QString counts[] = {u"3"_qs, u"2"_qs, u"1"_qs};
    // History indexes in the order shown: the counts 1, 3, 2 sorted downwards come from elements
    // 1, 2 and 0. The vector keeps its own order; only the grid's rows follow the sort.
    const std::size_t behind[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid_->ReadCell(2 + i, Col(ofWarehousingCount)), counts[i]);
        EXPECT_EQ(grid_->ReadCell(2 + i, 0), QString::number(i + 1));
        EXPECT_EQ(grid_->Objects(0, 2 + i), &history[behind[i]]);
    }
}

TEST_F(HistoryGrid, ALongHistoryMakesOnlyTheRowsReadAndTotalsEveryRow)
{
    constexpr int kRows = 100000;
    std::vector<ClsWSHistory> history;
    history.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        history.push_back(i % 2 == 0 ? Warehousing(whWarehousing, 1, i % 7) : Shipment(skShipment, 1, 1));
    // Row 50002 stands for history element 50000. Its index is even, so it is a warehousing row;
    // the next one is a shipment.
    const int far = 2 + kRows / 2;
    ASSERT_TRUE(Tavrel::SetGridShipmentData(history, grid_, 0));
    EXPECT_EQ(grid_->RowCount(), kRows + 2);
    // The filling writes no row; a row is made when it is first read, every one of its cells.
    EXPECT_EQ(grid_->StoreRowLength(2 + kRows - 1), 0);
    // PeekCell gives the text without making the row, so the stored length is still 0 afterwards.
    EXPECT_EQ(grid_->PeekCell(far, Col(ofSupplier)), u"問屋"_qs);
    EXPECT_EQ(grid_->StoreRowLength(far), 0);
    const int odd = far + 1;
    // Reading just the number makes the whole row, so the cells checked next are already stored.
    EXPECT_EQ(grid_->ReadCell(odd, 0), QString::number(kRows / 2 + 2));
    EXPECT_GT(grid_->StoreRowLength(odd), Col(ofShipmentName));
    EXPECT_EQ(grid_->CellText(odd, Col(ofShipmentName)), u"山田"_qs);
    EXPECT_EQ(grid_->CellText(odd, Col(ofSupplier)), u""_qs);
    EXPECT_EQ(grid_->ReadCell(far, Col(ofSupplier)), u"問屋"_qs);
    EXPECT_EQ(grid_->Objects(0, far), &history[kRows / 2]);
    // The totals read every row's cell without making the rows.
    std::vector<DFldStru> defs(static_cast<std::size_t>(grid_->ColCount()));
    const std::vector<UnicodeString> totals =
        Tavrel::HistoryColumnTotals(*grid_, {Col(ofWarehousingCount), Col(ofShipmentCount)}, defs);
    // For even i the remainders by 7 repeat as 0, 2, 4, 6, 1, 3, 5, which add up to 21. The 50,000
    // warehousing rows hold 7,142 such rounds, 149,982, and six more rows worth 16: 149,998. Each
    // of the 50,000 shipments adds 1.
    EXPECT_EQ(totals, (std::vector<UnicodeString>{u"149,998"_qs, u"50,000"_qs}));
    EXPECT_EQ(grid_->StoreRowLength(2 + kRows - 1), 0);
    // A row moved makes every row first, each with the texts of the merged row it stood for.
    grid_->SwapRow(2, 2 + kRows - 1);
    // The row number moves with its row and is not counted afresh, unlike after the header sort.
    EXPECT_EQ(grid_->ReadCell(2, 0), QString::number(kRows));
    EXPECT_EQ(grid_->ReadCell(2 + kRows - 1, 0), u"1"_qs);
    EXPECT_EQ(grid_->ReadCell(2 + kRows - 2, 0), QString::number(kRows - 1));
}

} // namespace
