// The grid's current cell, selection and scrolled view.
#include "platform/vcl/Grids.h"

#include "platform/vcl/GridsAxis.h"

#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Current cell and view

bool TStringGrid::SelectCell(int ACol, int ARow)
{
    // A handler that threw keeps the current cell.
    bool canSelect = true;
    if (OnSelectCell && !OnSelectCell(this, ACol, ARow, canSelect))
        return false;
    return canSelect;
}

void TStringGrid::MoveCurrent(int column, int row, bool keepAnchor)
{
    // A cell outside the grid is turned away before SelectCell, so OnSelectCell isn't asked about
    // it from here.
    if (column < 0 || row < 0 || column >= colCount_ || row >= rowCount_)
        return;
    if (!SelectCell(column, row))
        return;
    // Noted before the fields are overwritten, since the comparison would be false afterwards.
    const bool moved = column != curCol_ || row != curRow_;
    curCol_ = column;
    curRow_ = row;
    // Without goRangeSelect the anchor follows the current cell whatever the caller asks, so the
    // two can't drift apart into a range.
    if (!keepAnchor || !(options_ & goRangeSelect)) {
        anchorCol_ = column;
        anchorRow_ = row;
    }
    // The editor belongs to the cell being left, so it closes on a real move only.
    if (moved && editorMode_)
        HideEditor();
    ScrollInView(column, row);
    Invalidate();
    // Raised for moves by key as well as by mouse, and also when the cell was current already.
    if (OnClick)
        OnClick(this);
}

void TStringGrid::ScrollInView(int column, int row)
{
    const AxisView rows = Rows();
    // Fixed rows don't scroll, so they need no bringing into view. With topRow_ 1 and five equal
    // rows wholly visible, rows 1 to 5 show; going to row 6 makes row 2 the top one, the least
    // scroll that shows it whole.
    if (row >= fixedRows_) {
        if (row < topRow_)
            SetTopRow(row);
        else if (row >= topRow_ + rows.FullyVisibleCount())
            SetTopRow(rows.FirstShowingLast(row));
    }
    const AxisView columns = Columns();
    // In row-select mode the user scrolls sideways freely, so a change of row doesn't pull the
    // columns back.
    if (!(options_ & goRowSelect) && column >= fixedCols_) {
        if (column < leftCol_)
            SetLeftCol(column);
        else if (column >= leftCol_ + columns.FullyVisibleCount())
            SetLeftCol(columns.FirstShowingLast(column));
    }
}

void TStringGrid::UpdateScrollBars()
{
    // Changing a bar's range or value calls scrollContentsBy, which would read the bars half
    // updated and scroll the grid; the flag makes it return at once.
    const QScopedValueRollback syncing(syncingScrollBars_, true);
    const AxisView rows = Rows();
    // The range reaches at least to the present top row, so that setValue isn't cut short and the
    // bar agrees with the view.
    const int maxTop = std::max(rows.MaxFirst(), topRow_);
    verticalScrollBar()->setRange(0, std::max(0, maxTop - fixedRows_));
    verticalScrollBar()->setPageStep(std::max(1, rows.FullyVisibleCount()));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    const AxisView columns = Columns();
    const int maxLeft = std::max(columns.MaxFirst(), leftCol_);
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - fixedCols_));
    horizontalScrollBar()->setPageStep(std::max(1, columns.FullyVisibleCount()));
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
}

void TStringGrid::scrollContentsBy(int, int)
{
    vcl::CallFromQt([&] {
        if (syncingScrollBars_)
            return;
        // The bars count from the first row or column that scrolls: with one fixed row, a value of
        // 3 means top row 4.
        SetTopRow(fixedRows_ + verticalScrollBar()->value());
        SetLeftCol(fixedCols_ + horizontalScrollBar()->value());
    });
}

void TStringGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TStringGrid::ColWidthsChanged() {}
