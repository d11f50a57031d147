// Sorting the grid's rows through the form's comparison, and the row and column operations.
#include "tests/controls/XnsGridTestGrid.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <stdexcept>

#include <gtest/gtest.h>

using grid_testing::MakeGrid;

namespace {

using Swaps = std::vector<std::pair<int, int>>;

// Column 1 holds the sort key; the handler compares keys as texts.
void SortByColumnOne(XnsGrid& grid)
{
    grid.OnSort = [&grid](QObject*, int row1, int row2, int& iSort) {
        // A negative result puts row1 first. The comparison goes by character codes, so numeric
        // keys sort by value only when they have the same number of digits.
        iSort = QString::compare(grid.ReadCell(row1, 1), grid.ReadCell(row2, 1));
    };
}


} // namespace

// The three refused ranges are a single row, one that includes fixed row 0 and one whose end lies
// before its start. The comparison count shows they are refused before the handler is asked
// anything.
TEST(XnsGridSort, RefusesEmptyRangesAndFixedRows)
{
    XnsGrid grid;
    grid.SetRowCount(6);
    int comparisons = 0;
    grid.OnSort = [&](QObject*, int, int, int&) { ++comparisons; };
    EXPECT_FALSE(grid.SortRow(1, 1));
    EXPECT_FALSE(grid.SortRow(0, 5));
    EXPECT_FALSE(grid.SortRow(4, 2));
    EXPECT_EQ(comparisons, 0);
}

TEST(XnsGridSort, EachRowReachesItsPlaceWithOneSwap)
{
    XnsGrid grid;
    grid.SetRowCount(4);
    // Element 0 of both arrays is unused filler, so that an index equals its row number.
    int objects[4] = {0, 1, 2, 3};
    const QString keys[] = {u""_qs, u"C"_qs, u"A"_qs, u"B"_qs};
    for (int row = 1; row <= 3; ++row) {
        grid.WriteCell(row, 1, keys[row]);
        grid.SetObjects(0, row, &objects[row]);
        // The third argument true creates the state if there is none; with false the call only
        // looks it up and can return null. The font number serves as a tag that tells which row
        // the state came from.
        grid.GetCellState(row, 2, true)->FontNumber = row;
    }
    SortByColumnOne(grid);
    Swaps swaps;
    grid.OnSwapRow = [&](QObject*, int a, int b) { swaps.emplace_back(a, b); };
    EXPECT_TRUE(grid.SortRow(1, 3));
    // Each pair is the row's present place, then its destination. C, A, B becomes A, C, B when row
    // 2 goes to 1, then A, B, C when row 3 goes to 2. C reaches row 3 without a swap of its own.
    EXPECT_EQ(swaps, (Swaps{{2, 1}, {3, 2}}));
    EXPECT_EQ(grid.ReadCell(1, 1), u"A"_qs);
    EXPECT_EQ(grid.ReadCell(2, 1), u"B"_qs);
    EXPECT_EQ(grid.ReadCell(3, 1), u"C"_qs);
    // Objects of columns 0 and 1 and the cell states travel with their rows.
    EXPECT_EQ(grid.Objects(0, 1), &objects[2]);
    EXPECT_EQ(grid.Objects(0, 3), &objects[1]);
    EXPECT_EQ(grid.GetCellState(1, 2, false)->FontNumber, 2);
    EXPECT_EQ(grid.GetCellState(3, 2, false)->FontNumber, 1);
}

TEST(XnsGridSort, EqualKeysAndAMissingHandlerMoveNothing)
{
    // Both passes must succeed without a swap: the first has a handler that calls all rows equal,
    // the second has no handler at all.
    for (const bool withHandler : {true, false}) {
        XnsGrid grid;
        grid.SetRowCount(6);
        for (int row = 1; row <= 5; ++row)
            grid.WriteCell(row, 2, QString::number(row));
        if (withHandler)
            grid.OnSort = [](QObject*, int, int, int& iSort) { iSort = 0; };
        int swaps = 0;
        grid.OnSwapRow = [&](QObject*, int, int) { ++swaps; };
        EXPECT_TRUE(grid.SortRow(1, 5));
        EXPECT_EQ(swaps, 0);
        for (int row = 1; row <= 5; ++row)
            EXPECT_EQ(grid.ReadCell(row, 2), QString::number(row));
    }
}

TEST(XnsGridSort, TheHandlerSeesRowsAsTheyStoodBeforeAnyMove)
{
    XnsGrid grid;
    grid.SetRowCount(300);
    auto& random = *QRandomGenerator::global();
    std::vector<QString> keys;
    for (int row = 1; row < 300; ++row) {
        // Padding to three digits makes text order match number order. Only 50 keys are possible
        // for 299 rows, so equal keys must occur and the stability check below always has work.
        keys.push_back(QStringLiteral("%1").arg(random.bounded(50), 3, 10, QChar(u'0')));
        grid.WriteCell(row, 1, keys.back());
        grid.WriteCell(row, 2, QString::number(row));   // the original row, to check stability
    }
    bool movedBeforeLastComparison = false;
    int swaps = 0;
    SortByColumnOne(grid);
    // The handler is copied before it is replaced. The wrapper calls this copy; calling
    // grid.OnSort instead would make it call itself without end.
    const auto compare = grid.OnSort;
    grid.OnSort = [&](QObject* sender, int a, int b, int& iSort) {
        // Stays true once any comparison arrives after a swap, which would mean the handler read
        // rows that had already moved.
        movedBeforeLastComparison = movedBeforeLastComparison || swaps > 0;
        compare(sender, a, b, iSort);
    };
    grid.OnSwapRow = [&](QObject*, int, int) { ++swaps; };
    EXPECT_TRUE(grid.SortRow(1, 299));
    EXPECT_FALSE(movedBeforeLastComparison);
    // Each swap puts at least one row in its final place, and the last row falls into place by
    // itself, so 299 rows need at most 298 swaps.
    EXPECT_LE(swaps, 298);
    std::stable_sort(keys.begin(), keys.end());
    for (int row = 1; row < 300; ++row) {
        EXPECT_EQ(grid.ReadCell(row, 1), keys[static_cast<std::size_t>(row - 1)]);
        if (row > 1 && grid.ReadCell(row, 1) == grid.ReadCell(row - 1, 1)) {
            EXPECT_LT(grid.ReadCell(row - 1, 2).toInt(), grid.ReadCell(row, 2).toInt());   // stable
        }
    }
}

TEST(XnsGridSort, StartAndEndEncloseEveryComparisonAndNoRowMovesBetween)
{
    XnsGrid grid;
    grid.SetRowCount(40);
    for (int row = 1; row < 40; ++row)
        grid.WriteCell(row, 1, QString::number(100 - row));
    SortByColumnOne(grid);
    const auto compare = grid.OnSort;
    QString events; // S start, c comparison, E end, w swap
    grid.OnSortStart = [&](QObject* sender) {
        EXPECT_EQ(sender, &grid);
        events += u'S';
    };
    grid.OnSortEnd = [&](QObject*) { events += u'E'; };
    grid.OnSort = [&](QObject* sender, int a, int b, int& iSort) {
        events += u'c';
        compare(sender, a, b, iSort);
    };
    grid.OnSwapRow = [&](QObject*, int, int) { events += u'w'; };
    EXPECT_TRUE(grid.SortRow(1, 39));
    // The end is reported after the last comparison but before the first swap, so a handler for
    // the end still finds the rows in their old order.
    EXPECT_TRUE(QRegularExpression(u"^Sc+Ew+$"_qs).match(events).hasMatch()) << events.toStdString();

    // A comparison that throws still ends the sort; a column sort and an empty range tell nothing.
    events.clear();
    // This handler throws without logging, so the expected log is just S and E. The absence of w
    // shows that no row moved before the exception came out.
    grid.OnSort = [](QObject*, int, int, int&) { throw std::runtime_error("comparison"); };
    EXPECT_THROW(grid.SortRow(1, 39), std::runtime_error);
    EXPECT_EQ(events, u"SE"_qs);
    events.clear();
    grid.OnSortColumn = [](QObject*, std::int32_t, std::int32_t, int& iSort) { iSort = 0; };
    grid.HeapSortCol(1, 3);
    EXPECT_FALSE(grid.SortRow(5, 5));
    EXPECT_EQ(events, QString());
}

// A handler that contradicts itself may yield any order, but the sort must still finish and keep
// the rows intact.
TEST(XnsGridSort, AnInconsistentHandlerStillEndsWithEveryRowOnce)
{
    XnsGrid grid;
    grid.SetRowCount(200);
    for (int row = 1; row < 200; ++row)
        grid.WriteCell(row, 1, QString::number(row));
    auto& random = *QRandomGenerator::global();
    // bounded(3) gives 0 to 2, so the answers are -1, 0 or 1, unrelated to the rows asked about.
    grid.OnSort = [&](QObject*, int, int, int& iSort) { iSort = random.bounded(3) - 1; };
    EXPECT_TRUE(grid.SortRow(1, 199));
    std::set<int> rows;
    for (int row = 1; row < 200; ++row)
        rows.insert(grid.ReadCell(row, 1).toInt());
    // With 199 different numbers, a lowest of 1 and a highest of 199, every row from 1 to 199 is
    // there exactly once. A lost text would read as 0 and fail the lowest check.
    EXPECT_EQ(rows.size(), 199u);
    EXPECT_EQ(*rows.begin(), 1);
    EXPECT_EQ(*rows.rbegin(), 199);
}

TEST(XnsGridSort, ColumnSortMovesColumnsThroughTheMap)
{
    XnsGrid grid;
    grid.SetColCount(4);
    const QString keys[] = {u""_qs, u"z"_qs, u"x"_qs, u"y"_qs};
    for (int column = 1; column <= 3; ++column)
        grid.WriteCell(0, column, keys[column]);
    // The handler receives column numbers and compares their header texts in row 0, so z, x, y
    // ends as x, y, z.
    grid.OnSortColumn = [&grid](QObject*, std::int32_t a, std::int32_t b, int& iSort) {
        iSort = QString::compare(grid.ReadCell(0, a), grid.ReadCell(0, b));
    };
    grid.HeapSortCol(1, 3);
    EXPECT_EQ(grid.ReadCell(0, 1), u"x"_qs);
    EXPECT_EQ(grid.ReadCell(0, 2), u"y"_qs);
    EXPECT_EQ(grid.ReadCell(0, 3), u"z"_qs);
}

TEST(XnsGridSort, SwappingARowWithItselfStillReports)
{
    XnsGrid grid;
    grid.SetRowCount(6);
    int object = 7;
    grid.SetObjects(1, 4, &object);
    grid.WriteCell(4, 2, u"same"_qs);
    Swaps swaps;
    grid.OnSwapRow = [&](QObject*, int a, int b) { swaps.emplace_back(a, b); };
    // A swap of a row with itself succeeds and is reported like any other, while its object and
    // text stay as they were.
    EXPECT_TRUE(grid.SwapRow(4, 4));
    EXPECT_EQ(swaps, (Swaps{{4, 4}}));
    EXPECT_EQ(grid.Objects(1, 4), &object);
    EXPECT_EQ(grid.ReadCell(4, 2), u"same"_qs);
}

TEST(XnsGridSort, SwappedColumnsTakeTheirTextsStatesAndStatuses)
{
    XnsGrid grid;
    for (int row = 0; row < 3; ++row) {
        grid.WriteCell(row, 1, QStringLiteral("one%1").arg(row));
        grid.WriteCell(row, 2, QStringLiteral("two%1").arg(row));
    }
    grid.SetColumnType(2, cstNumber, false);
    grid.GetCellState(1, 1, true)->FontNumber = 3;
    EXPECT_TRUE(grid.SwapCol(1, 2));
    for (int row = 0; row < 3; ++row) {
        // GetCells takes the column first, whereas ReadCell and WriteCell take the row first.
        EXPECT_EQ(grid.GetCells(1, row), QStringLiteral("two%1").arg(row));
        EXPECT_EQ(grid.GetCells(2, row), QStringLiteral("one%1").arg(row));
    }
    // Only column 2 had a status. After the swap column 1 has it and column 2 has none, so the
    // absence of a status travels too. The assertion stops the test before a null pointer is
    // followed.
    ASSERT_NE(grid.GetColumnStatus(1, false), nullptr);
    EXPECT_EQ(grid.GetColumnStatus(1, false)->Type, cstNumber);
    EXPECT_EQ(grid.GetColumnStatus(2, false), nullptr);
    EXPECT_EQ(grid.GetCellState(1, 2, false)->FontNumber, 3);
    grid.WriteCell(0, 1, u"new"_qs);   // writes follow the map
    EXPECT_EQ(grid.GetCells(1, 0), u"new"_qs);
    EXPECT_EQ(grid.GetCells(2, 0), u"one0"_qs);
}

// At the swap, row 2 already has its texts and the other rows do not. Both kinds must look the
// same afterwards, so rows made later must ask the callback for the original column: column 1 of
// row 3 shows r3c2.
TEST(XnsGridSort, SwappedColumnsCarryTheTextsOfRowsMadeOnDemandAlike)
{
    XnsGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(6);
    grid.SetRowsOnDemand(1, 5, [](int row, int column) -> std::optional<UnicodeString> {
        return QStringLiteral("r%1c%2").arg(row).arg(column);
    });
    EXPECT_EQ(grid.ReadCell(2, 1), u"r2c1"_qs); // row 2 is made, the others not yet
    EXPECT_TRUE(grid.SwapCol(1, 2));
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        // The peek comes before the read, so it is checked on rows that no ReadCell has made yet.
        EXPECT_EQ(grid.PeekCell(row, 1), QStringLiteral("r%1c2").arg(row));
        EXPECT_EQ(grid.ReadCell(row, 1), QStringLiteral("r%1c2").arg(row));
        EXPECT_EQ(grid.ReadCell(row, 2), QStringLiteral("r%1c1").arg(row));
    }
}

TEST(XnsGridSort, InsertAndDeleteRowsShiftStatesButNotTheRowCount)
{
    XnsGrid grid;
    grid.SetRowCount(10);
    for (int row = 0; row < 6; ++row)
        grid.WriteCell(row, 1, QString::number(row));
    ASSERT_EQ(grid.StoreRowCount(), 6);
    grid.GetCellState(4, 1, true)->FontNumber = 4;

    // The store holds rows 0 to 5, so row 6 is already past its end and is refused, as is a
    // negative row. Inserting zero rows at a valid place succeeds and changes nothing.
    EXPECT_FALSE(grid.InsertRow(6, 2));
    EXPECT_FALSE(grid.InsertRow(-1, 2));
    EXPECT_TRUE(grid.InsertRow(2, 0));
    EXPECT_EQ(grid.StoreRowCount(), 6);
    // Two empty rows go in at 2, so the text 2 moves to row 4 and the state of row 4 moves to row
    // 6. The store grows from 6 to 8 while the grid's row count stays 10.
    EXPECT_TRUE(grid.InsertRow(2, 2));
    EXPECT_EQ(grid.StoreRowCount(), 8);
    EXPECT_EQ(grid.ReadCell(2, 1), QString());
    EXPECT_EQ(grid.ReadCell(4, 1), u"2"_qs);
    EXPECT_EQ(grid.GetCellState(6, 1, false)->FontNumber, 4);
    EXPECT_EQ(grid.GetRowCount(), 10);
}

TEST(XnsGridSort, DeletingRowsStopsAtTheEndOfTheStore)
{
    XnsGrid grid;
    for (int row = 0; row < 6; ++row)
        grid.WriteCell(row, 1, QString::number(row));
    grid.GetCellState(4, 1, true);
    grid.GetCellState(6, 1, true)->FontNumber = 2;   // a state beyond the stored rows
    // The arguments are the first and last row. A start past the store, a negative start and an
    // end before the start are each refused.
    EXPECT_FALSE(grid.DeleteRows(6, 8));
    EXPECT_FALSE(grid.DeleteRows(-1, 2));
    EXPECT_FALSE(grid.DeleteRows(4, 3));
    // The end is cut to the last stored row, 5, so three rows go. The state at row 6 therefore
    // moves up by three to row 3; shifting by the 98 rows asked for would lose it. The state at
    // row 4 lies in the deleted range and disappears.
    EXPECT_TRUE(grid.DeleteRows(3, 100));
    EXPECT_EQ(grid.StoreRowCount(), 3);
    EXPECT_EQ(grid.GetCellState(4, 1, false), nullptr);
    ASSERT_NE(grid.GetCellState(3, 1, false), nullptr);
    EXPECT_EQ(grid.GetCellState(3, 1, false)->FontNumber, 2);
}

TEST(XnsGridSort, CopyAndClearRow)
{
    XnsGrid grid;
    grid.WriteCell(1, 1, u"a"_qs);
    grid.WriteCell(1, 2, u"b"_qs);
    grid.WriteCell(2, 1, u"old"_qs);
    grid.GetCellState(1, 2, true)->FontNumber = 1;
    grid.GetCellState(2, 3, true);
    // Copies texts and states from row 1 over row 2, replacing the text old. It merges the states
    // rather than clearing the target first.
    EXPECT_TRUE(grid.CopyRow(1, 2));
    EXPECT_EQ(grid.ReadCell(2, 1), u"a"_qs);
    EXPECT_EQ(grid.ReadCell(2, 2), u"b"_qs);
    EXPECT_EQ(grid.GetCellState(2, 2, false)->FontNumber, 1);
    EXPECT_NE(grid.GetCellState(2, 3, false), nullptr);   // states already there stay
    // Clearing the copy empties its stored texts and drops its states, and must leave the source
    // row alone, which the last check confirms.
    EXPECT_TRUE(grid.ClearRow(2));
    EXPECT_EQ(grid.StoreRowLength(2), 0);
    EXPECT_EQ(grid.ReadCell(2, 1), QString());
    EXPECT_EQ(grid.GetCellState(2, 2, false), nullptr);
    EXPECT_EQ(grid.ReadCell(1, 2), u"b"_qs);
}

TEST(XnsGridSort, FittingAColumnToItsTexts)
{
    auto grid = MakeGrid(4, 5);
    EXPECT_TRUE(grid->FixColumnWidth(3));
    // A column without texts shrinks to 6 pixels, the margin that is also added to the widest text
    // below.
    EXPECT_EQ(grid->ColWidths(3), 6);

    grid->WriteCell(1, 2, u"short"_qs);
    grid->WriteCell(3, 2, u"a much longer text"_qs);
    TFont large = grid->Font();
    large.Qt.setPointSize(large.Qt.pointSize() * 3);
    grid->SetCustomFont1(large);
    // Font number 1 makes this cell use the custom font, three times the normal size, so the fit
    // must measure each cell in its own font.
    grid->GetCellState(1, 2, true)->FontNumber = 1;
    int widthChanges = 0;
    grid->OnColWidthsChanged = [&](QObject*) { ++widthChanges; };
    EXPECT_TRUE(grid->FixColumnWidth(2));
    // The font has to be set before each measurement. Which text is wider depends on the fonts
    // installed, so the expected width takes the larger of the two.
    grid->Canvas().Font = large;
    const int shortLarge = grid->Canvas().TextWidth(u"short"_qs);
    grid->Canvas().Font = grid->Font();
    const int longPlain = grid->Canvas().TextWidth(u"a much longer text"_qs);
    EXPECT_EQ(grid->ColWidths(2), std::max(shortLarge, longPlain) + 6);
    // The handler was set after the first fit, so this counts the second one only: one report for
    // the whole fit, not one per row.
    EXPECT_EQ(widthChanges, 1);
}
