// Moving around the grid: keys, clicks and drags, scrolling and the geometry of cells in view.
#include "tests/controls/XnsGridTestGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using grid_testing::CellCentre;
using grid_testing::MakeGrid;

// The steps share one grid, so each expectation starts from the cell the previous step left. The
// first Down expects column 1, row 2, so the walk begins at column 1, row 1, the first cell
// outside the fixed row and column.
TEST(XnsGridNavigation, ArrowsPagesAndEndsMoveTheCurrentCell)
{
    auto grid = MakeGrid(5, 100);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int column;
        int row;
    };
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 1, 2},     {Qt::Key_Right, Qt::NoModifier, 2, 2},
        {Qt::Key_Up, Qt::NoModifier, 2, 1},       {Qt::Key_Up, Qt::NoModifier, 2, 1},   // not into the fixed row
        {Qt::Key_End, Qt::NoModifier, 4, 1},      {Qt::Key_Home, Qt::NoModifier, 1, 1},
        {Qt::Key_End, Qt::ControlModifier, 1, 99}, {Qt::Key_Home, Qt::ControlModifier, 1, 1},
    };
    for (const Step& step : steps) {
        QTest::keyClick(grid.get(), step.key, step.modifiers);
        EXPECT_EQ(grid->Col(), step.column) << step.key;
        EXPECT_EQ(grid->Row(), step.row) << step.key;
    }
    // The page length is read before the key press because the expected row is the starting row
    // plus that length. With a page of one row, PageDown could not be told from Down, hence the
    // assertion.
    const int page = grid->VisibleRowCount();
    ASSERT_GT(page, 1);
    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    EXPECT_EQ(grid->Row(), 1 + page);
    EXPECT_GE(grid->Row(), grid->TopRow());
    EXPECT_LT(grid->Row(), grid->TopRow() + grid->VisibleRowCount());   // kept in view
}

TEST(XnsGridNavigation, ShiftExtendsARangeSelection)
{
    auto grid = MakeGrid(5, 10);
    grid->SetOptions(grid->Options() | goRangeSelect);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
    // The rectangle lists left column, top row, right column and bottom row. The corner at 1, 1
    // stays put while the Shift keys move the other to 2, 2. The plain Down then goes on from the
    // moved corner and collapses the range to the single cell 2, 3.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
}

TEST(XnsGridNavigation, RowSelectionSpansTheNonFixedColumns)
{
    auto grid = MakeGrid(12, 10);
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetRow(4);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 11, 4}));
    QTest::keyClick(grid.get(), Qt::Key_Right);   // scrolls instead of moving the cell
    EXPECT_EQ(grid->LeftCol(), 2);
    EXPECT_EQ(grid->Col(), 1);
}

TEST(XnsGridNavigation, ClicksAndDragsSelectCells)
{
    auto grid = MakeGrid(5, 10);
    grid->SetOptions(grid->Options() | goRangeSelect);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 3, 4));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 1, 2));
    // The move event is built by hand to say that the left button is held: no button caused the
    // event, but the left one is in its set of pressed buttons. sendEvent delivers it at once, so
    // the grid handles the move before the release.
    QMouseEvent drag(QEvent::MouseMove, CellCentre(*grid, 2, 3), grid->viewport()->mapToGlobal(CellCentre(*grid, 2, 3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &drag);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 2, 3));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 2, 3}));

    // The drag left column 2 current, so a refused click on column 4 must still show column 2.
    grid->OnSelectCell = [](QObject*, int column, int, bool& canSelect) { canSelect = column != 4; };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 4, 5));
    EXPECT_EQ(grid->Col(), 2);   // refused
}

TEST(XnsGridNavigation, DraggingAColumnEdgeInTheFixedRowSizesIt)
{
    auto grid = MakeGrid(5, 10);
    grid->SetOptions(grid->Options() | goColSizing);
    int changes = 0;
    grid->OnColWidthsChanged = [&](QObject*) { ++changes; };
    const TRect header = grid->CellRect(2, 0);
    const QPoint edge(header.Right, (header.Top + header.Bottom) / 2);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    QMouseEvent drag(QEvent::MouseMove, edge + QPoint(25, 0), grid->viewport()->mapToGlobal(edge + QPoint(25, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &drag);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(25, 0));
    // Columns are 60 pixels wide here, so dragging the right edge of column 2 by 25 gives 85. The
    // press on the edge sizes the column to its left.
    EXPECT_EQ(grid->ColWidths(2), 85);
    EXPECT_GE(changes, 1);
}

TEST(XnsGridNavigation, TheScrollBarAndTheTopRowFollowEachOther)
{
    auto grid = MakeGrid(5, 1000);
    QScrollBar* bar = grid->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 900);
    bar->setValue(500);
    // The bar counts from 0 and rows that scroll start at 1, after the fixed row, so value 500 is
    // top row 501 and top row 20 is value 19.
    EXPECT_EQ(grid->TopRow(), 501);
    grid->SetTopRow(20);
    EXPECT_EQ(bar->value(), 19);

    // Cells above the top row are out of view; the fixed row stays.
    EXPECT_EQ(grid->CellRect(1, 5), TRect{});
    EXPECT_EQ(grid->CellRect(1, 20).Top, 20);
    EXPECT_EQ(grid->CellRect(1, 0).Top, 0);
    int column = -1;
    int row = -1;
    // Rows are 20 pixels high. With row 20 on top, the fixed row covers 0 to 19, row 20 covers 20
    // to 39 and row 21 starts at 40, so y 45 falls in row 21; x 70 falls in column 1, which starts
    // at 60.
    grid->MouseToCell(70, 45, column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 21);
    // Row 19 is scrolled out, so the box is cut to rows 20 and 21: top 20, bottom 60. Columns 1
    // and 2 span 60 to 180, the right and bottom being exclusive.
    EXPECT_EQ(grid->BoxRect(1, 19, 2, 21), (TRect{60, 20, 180, 60}));
}
