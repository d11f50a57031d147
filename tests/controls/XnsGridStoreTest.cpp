// The grid's cell store, cell states, column statuses, fonts, extra rows and images.
#include "tests/controls/XnsGridTestGrid.h"

#include "platform/vcl/Exception.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using grid_testing::MakeGrid;

TEST(XnsGridStore, ReadingACellGrowsTheStore)
{
    XnsGrid grid;
    // GetCells takes the column first, so (5, 10) is column 5 of row 10. The read makes rows 0 to
    // 10 exist, 11 in all, but gives a length to row 10 alone: columns 0 to 5 make 6, while row 9
    // stays at 0.
    EXPECT_EQ(grid.GetCells(5, 10), QString());
    EXPECT_EQ(grid.StoreRowCount(), 11);
    EXPECT_EQ(grid.StoreRowLength(10), 6);
    EXPECT_EQ(grid.StoreRowLength(9), 0);

    // WriteCell and ReadCell take the row first, the reverse of GetCells, so (10, 5) here and (5,
    // 10) above name the same cell.
    EXPECT_TRUE(grid.WriteCell(10, 5, u"x"_qs));
    EXPECT_EQ(grid.ReadCell(10, 5), u"x"_qs);
    EXPECT_EQ(grid.GetCells(5, 10), u"x"_qs);
    EXPECT_EQ(grid.GetCells(-1, 2), QString());   // outside the store: nothing, no growth
    EXPECT_EQ(grid.StoreRowCount(), 11);
}

TEST(XnsGridStore, ReadingInPlaceGivesTheCellsTextWithoutGrowingTheStore)
{
    XnsGrid grid;
    grid.WriteCell(2, 1, u"a"_qs);
    grid.WriteCell(2, 3, u"b"_qs);
    grid.WriteCell(4, 0, u"c"_qs);
    grid.SwapCol(1, 3); // texts follow their columns through the map
    // The list covers both swapped columns, a gap between two texts, a row with no text, places
    // past a row's end and past the last stored row, and a negative row and column.
    const struct {
        int row;
        int column;
    } cells[] = {{2, 1}, {2, 3}, {4, 0}, {2, 2}, {3, 1}, {4, 5}, {9, 0}, {2, 7}, {-1, 0}, {2, -1}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(testing::Message() << cell.row << ", " << cell.column);
        // The count is taken before CellText and compared before ReadCell runs, so nothing but
        // CellText can account for a change. Swapping these lines would blur which of the two grew
        // the store.
        const int rows = grid.StoreRowCount();
        const QString inPlace = grid.CellText(cell.row, cell.column);
        EXPECT_EQ(grid.StoreRowCount(), rows);
        EXPECT_EQ(inPlace, grid.ReadCell(cell.row, cell.column));
    }
    // Text b was written to column 3. After the swap it reads back at column 1, which shows that
    // CellText goes through the column map and does not merely agree with ReadCell.
    EXPECT_EQ(grid.CellText(2, 1), u"b"_qs);
}

TEST(XnsGridStore, WriteWithEventPassesColumnThenRowAndStores)
{
    XnsGrid grid;
    int seenColumn = -1;
    int seenRow = -1;
    // The event gets the column before the row, although WriteCellWithEvent takes the row first.
    // Row 3 and column 2 differ so that exchanged arguments would fail the test.
    grid.OnSetEditText = [&](QObject*, int column, int row, const QString&) {
        seenColumn = column;
        seenRow = row;
    };
    EXPECT_TRUE(grid.WriteCellWithEvent(3, 2, u"text"_qs));
    EXPECT_EQ(seenColumn, 2);
    EXPECT_EQ(seenRow, 3);
    EXPECT_EQ(grid.ReadCell(3, 2), u"text"_qs);
}

TEST(XnsGridStore, DisplayTextPassesThroughTheHandler)
{
    XnsGrid grid;
    grid.WriteCell(1, 1, u"12"_qs);
    // The handler takes the row before the column, unlike OnSetEditText, and receives the stored
    // text by reference. What it leaves there is what GetDispCellStr returns: 12 becomes 1:1:12.
    grid.OnDispCellStr = [](QObject*, int row, int column, QString& text) {
        text = QStringLiteral("%1:%2:%3").arg(row).arg(column).arg(text);
    };
    EXPECT_EQ(grid.GetDispCellStr(1, 1), u"1:1:12"_qs);
}

TEST(XnsGridStore, RowCountKeepsTextsAndClearsExtraRows)
{
    XnsGrid grid;
    grid.SetRowCount(10);
    grid.WriteCell(8, 1, u"kept"_qs);
    // Row 3 is still a valid row once the count is 4, yet the extra selection is gone afterwards.
    // SetRowCount drops the extra rows as a whole instead of trimming those past the end.
    grid.AddExSelectRow(3);
    grid.SetRowCount(4);
    EXPECT_FALSE(grid.CheckExSelectExsist());
    // Row 8 lies outside a grid of 4 rows. Growing back to 10 finds its text again, so shrinking
    // hides rows without erasing what they hold.
    grid.SetRowCount(10);
    EXPECT_EQ(grid.ReadCell(8, 1), u"kept"_qs);
    EXPECT_EQ(grid.GetRowCount(), 10);
}

TEST(XnsGridStore, StandardStateTakesFixedColourOnFixedCells)
{
    XnsGrid grid;
    grid.SetRowCount(6);
    grid.SetFixedRows(2);
    grid.SetFixedColor(clYellow);
    grid.SetDefaultCellBackColor(clAqua);
    grid.DefaultCellX = spRight;
    grid.DefaultCellY = spMiddle;
    // With two fixed rows, row 1 is the last fixed one and row 2 the first ordinary one, so these
    // two calls sit on either side of the boundary.
    EXPECT_EQ(grid.GetstdCellState(1, 3).BackColor, clYellow);
    const CellStateCL& state = grid.GetstdCellState(2, 3);
    EXPECT_EQ(state.BackColor, clAqua);
    EXPECT_EQ(state.PosX, spRight);
    EXPECT_EQ(state.PosY, spMiddle);
    EXPECT_FALSE(state.CellMerge);
    EXPECT_EQ(grid.CellStateCount(), 0);   // the standard state is scratch, never stored
}

TEST(XnsGridStore, CellStatesAreFoundOrCreated)
{
    XnsGrid grid;
    // With false as the last argument a missing state gives null and nothing is added. The count
    // of 1 further down confirms it: the one state there is the one made with true.
    EXPECT_EQ(grid.GetCellState(2, 3, false), nullptr);
    CellStateCL* created = grid.GetCellState(2, 3, true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Row, 2);
    EXPECT_EQ(created->Column, 3);
    EXPECT_EQ(grid.GetCellState(2, 3, true), created);
    EXPECT_EQ(grid.CellStateCount(), 1);
    EXPECT_TRUE(grid.ClearCellStates());
    EXPECT_EQ(grid.GetCellState(2, 3, false), nullptr);
}

TEST(XnsGridStore, AStateHandedOutStaysValidWhileMoreAreAdded)
{
    XnsGrid grid;
    CellStateCL* first = grid.GetCellState(1, 1, true);
    first->BackColor = clRed;
    // Adds 498 more states, enough to make a growing contiguous array move its elements. The
    // pointer in first has to survive that, because callers keep what GetCellState returns.
    for (int row = 2; row < 500; ++row)
        grid.GetCellState(row, 1, true);
    // Writes through the old pointer and then reads through a new lookup, so a leftover copy at
    // the old address would be noticed even if the memory were still readable.
    first->FontNumber = 2;   // still the stored state
    EXPECT_EQ(grid.GetCellState(1, 1, false), first);
    EXPECT_EQ(grid.GetCellState(1, 1, false)->FontNumber, 2);
    EXPECT_EQ(grid.GetCellState(1, 1, false)->BackColor, clRed);
}

TEST(XnsGridStore, ColumnStatusesAreKeptOncePerColumn)
{
    XnsGrid grid;
    EXPECT_TRUE(grid.SetColumnType(4, cstNumber, false));
    EXPECT_TRUE(grid.SetColumnType(4, cstNumber, false));
    ColumnStatusCL* status = grid.GetColumnStatus(4, false);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Type, cstNumber);
    EXPECT_FALSE(status->Editable);
    EXPECT_EQ(grid.GetColumnStatus(7, false), nullptr);
    // A status created by lookup starts editable and without a type, while the one for column 4
    // above carries the values given to SetColumnType.
    ColumnStatusCL* created = grid.GetColumnStatus(7, true);
    EXPECT_TRUE(created->Editable);
    EXPECT_EQ(created->Type, cstNone);

    // The standard status has the same defaults as a newly created one, with the requested column
    // number filled in.
    ColumnStatusCL& standard = grid.GetstdColumnStatus(9);
    EXPECT_EQ(standard.Column, 9);
    EXPECT_TRUE(standard.Editable);
    EXPECT_EQ(standard.Type, cstNone);
}

TEST(XnsGridStore, CustomFontsStartAsCopiesOfTheGridFont)
{
    XnsGrid grid;
    EXPECT_EQ(&grid.GetFontFromNumber(3), &grid.Font());   // never read: the grid's own font
    // This compares values, while the lines around it compare addresses. Reading CustomFont2 makes
    // a copy that equals the grid's font but is a separate object, so number 2 stops leading to
    // the grid's font. The order of these three checks therefore matters.
    EXPECT_EQ(grid.CustomFont2(), grid.Font());
    EXPECT_NE(&grid.GetFontFromNumber(2), &grid.Font());   // read once: now its own

    TFont bold = grid.Font();
    bold.Qt.setBold(true);
    bold.Color = clRed;
    grid.SetCustomFont4(bold);
    EXPECT_EQ(grid.GetFontFromNumber(4), bold);
    // Number 0 stands for the grid's own font, even after custom fonts have been set.
    EXPECT_EQ(&grid.GetFontFromNumber(0), &grid.Font());
}

TEST(XnsGridStore, SelectedRowsIncludeEveryRowOfTheRangeAndTheExtraRows)
{
    auto grid = MakeGrid(5, 10);
    // The rectangle is left, top, right, bottom: column 1, rows 3 to 6.
    grid->SetSelection(TGridRect{1, 3, 1, 6});
    // Every row of a multi-row range reads as selected.
    EXPECT_TRUE(grid->CheckSelectRow(5));
    EXPECT_TRUE(grid->CheckSelectRow(3));
    EXPECT_TRUE(grid->CheckSelectRow(6));
    EXPECT_FALSE(grid->CheckSelectRow(7));

    // Row 8 is added twice and deleted once below, after which no extra row is left. A list that
    // kept duplicates would still hold one.
    grid->AddExSelectRow(8);
    grid->AddExSelectRow(8);
    EXPECT_TRUE(grid->CheckSelectRow(8));
    std::set<int> rows;
    EXPECT_TRUE(grid->GetSelectRows(rows));
    EXPECT_EQ(rows, (std::set<int>{3, 4, 5, 6, 8}));

    grid->DeleteExSelectRow(8);
    EXPECT_FALSE(grid->CheckExSelectExsist());
    // A one-row selection selects just that row, so row 4 beside it must read as unselected.
    grid->SetSelection(TGridRect{1, 5, 1, 5});
    EXPECT_TRUE(grid->CheckSelectRow(5));
    EXPECT_FALSE(grid->CheckSelectRow(4));
}

TEST(XnsGridStore, ImageIdsComeFromOneCounter)
{
    XnsGrid first;
    XnsGrid second;
    // The counter is shared by both grids and by tests that ran earlier in the same process, so
    // the expected IDs are worked out from its value at this point.
    const int before = BitmapImgCL::LastID();
    TBitmap picture(QImage(4, 3, QImage::Format_RGB32));
    const int id1 = first.LoadBitmapObject(picture);
    const int id2 = second.LoadBitmapObject(picture);
    // Each load takes one number for the image and one for the record's own ID.
    EXPECT_EQ(id1, before + 1);
    EXPECT_EQ(id2, before + 3);
    if (before == 0) {   // a fresh run
        EXPECT_EQ(id1, 1);
        EXPECT_EQ(id2, 3);
    }
    ASSERT_NE(first.Image(id1), nullptr);
    EXPECT_EQ(first.Image(id1)->GetWidth(), 4);
    EXPECT_EQ(first.Image(id1)->GetHeight(), 3);
    // Numbers are shared but images are not: id2 was loaded into the second grid, so the first
    // grid has nothing under it.
    EXPECT_EQ(first.Image(id2), nullptr);

    // Text on the clipboard gives no picture, so the load returns 0. It still uses up one number,
    // which means that gaps between IDs are normal.
    QGuiApplication::clipboard()->setText(u"no picture"_qs);
    const int last = BitmapImgCL::LastID();
    EXPECT_EQ(first.LoadBitmapFromClipboard(), 0);
    EXPECT_EQ(BitmapImgCL::LastID(), last + 1);

    QImage green(2, 2, QImage::Format_RGB32);
    green.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(green);
    const int fromClipboard = first.LoadBitmapFromClipboard();
    ASSERT_NE(fromClipboard, 0);
    EXPECT_EQ(first.Image(fromClipboard)->GetWidth(), 2);
}

TEST(XnsGridStore, LoadingAMissingBitmapFileRaises)
{
    XnsGrid grid;
    // A file that can't be loaded raises an exception, whereas a clipboard without a picture is
    // reported by the return value 0.
    EXPECT_THROW(grid.LoadBitmapFile(u"/nonexistent/picture.bmp"_qs), Exception);
}

TEST(XnsGridStore, BitmapRecordCopiesPictureAndId)
{
    BitmapImgCL original;
    TBitmap picture(QImage(5, 6, QImage::Format_RGB32));
    EXPECT_EQ(original.LoadFromTBitmap(picture), original.GetID());
    // Copy construction takes over the ID along with the picture. Assignment, tested below, takes
    // the picture and keeps the target's own ID.
    const BitmapImgCL copy(original);
    EXPECT_EQ(copy.GetID(), original.GetID());
    EXPECT_EQ(copy.GetWidth(), 5);
    BitmapImgCL assigned;
    const int ownId = assigned.GetID();
    assigned = original;
    EXPECT_EQ(assigned.GetID(), ownId);
    EXPECT_EQ(assigned.GetHeight(), 6);
    // SetID draws a fresh number, so the result is greater than the ID the record had before.
    EXPECT_GT(assigned.SetID(), ownId);
}

TEST(XnsGridStore, ClearCellRectWritesEmptyTextsThroughTheEvent)
{
    XnsGrid grid;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            grid.WriteCell(row, column, u"v"_qs);
    std::vector<std::pair<int, int>> written;
    // The handler is set after the cells are filled, so the list holds just what ClearCellRect
    // writes. It stores row before column, the reverse of the order in which the event passes
    // them.
    grid.OnSetEditText = [&](QObject*, int column, int row, const QString&) {
        written.emplace_back(row, column);
    };
    // The rectangle spans columns 1 to 2 and rows 1 to 2, giving four events, row by row and left
    // to right. Cell (3, 3) lies outside and keeps its text.
    grid.ClearCellRect(TGridRect{1, 1, 2, 2});
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(grid.ReadCell(1, 1), QString());
    EXPECT_EQ(grid.ReadCell(3, 3), u"v"_qs);
}
