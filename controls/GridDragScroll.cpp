/*
 * Lets a left-button drag that starts on an accepted cell scroll the grid's rows. The object
 * filters the viewport's events: a press records the start and arms the drag if startsAt_ agrees,
 * a move past the threshold begins it, and the release clears both flags. DragOver does the
 * scrolling and tells which cursor to show. Only the moves of a running drag are kept from the
 * grid; presses and releases go on to it.
 */
#include "controls/GridDragScroll.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Grids.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

GridDragScroll::GridDragScroll(TStringGrid& grid, StartTest startsAt)
    : QObject(&grid), grid_(grid), viewport_(grid.viewport()), startsAt_(std::move(startsAt))
{
    viewport_->installEventFilter(this);
}

bool GridDragScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport_) {
        bool taken = false;
        vcl::CallFromQt([&] { taken = DragEvent(*event); });
        if (taken)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool GridDragScroll::DragEvent(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        const QPoint at = mouse.position().toPoint();
        int col = -1;
        int row = -1;
        grid_.MouseToCell(at.x(), at.y(), col, row);
        // The cell is checked before startsAt_ is asked, so the test never sees -1.
        armed_ = mouse.button() == Qt::LeftButton && col >= 0 && row >= 0 && startsAt_(col, row);
        dragging_ = false;
        start_ = at;
        return false;
    }
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (!(mouse.buttons() & Qt::LeftButton) || !armed_)
            return false;
        const QPoint at = mouse.position().toPoint();
        if (!dragging_) {
            if (std::abs(at.x() - start_.x()) < kDragThreshold && std::abs(at.y() - start_.y()) < kDragThreshold)
                return false;
            dragging_ = true;
        }
        viewport_->setCursor(DragOver(at.x(), at.y()) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (dragging_)
            viewport_->unsetCursor();
        armed_ = false;
        dragging_ = false;
        return false;
    default:
        return false;
    }
}

bool GridDragScroll::DragOver(int X, int Y)
{
    if (!viewport_->rect().contains(X, Y))
        return false;
    int col = -1;
    int row = -1;
    grid_.MouseToCell(X, Y, col, row);
    if (col < grid_.FixedCols() || row < grid_.FixedRows())
        return false;
    const int firstDataRow = grid_.FixedRows();
    // Whole rows from the press point, which stays fixed, so further moves scroll again: with rows
    // of 20, a press at 100 and the pointer at 145, a move goes down 2 rows.
    const int step = (Y - start_.y()) / std::max(1, grid_.RowHeights(firstDataRow));
    const int top = grid_.TopRow();
    if (step > 0) {
        // With 50 rows and 10 visible the last top row is 40; when all of them fit, it is the
        // first data row.
        const int lastPageTop = std::max(firstDataRow, grid_.RowCount() - grid_.VisibleRowCount());
        if (top < lastPageTop)
            grid_.SetTopRow(std::min(top + step, lastPageTop));
    } else if (step < 0) {
        grid_.SetTopRow(std::max(firstDataRow, top + step));
    }
    return true;
}
