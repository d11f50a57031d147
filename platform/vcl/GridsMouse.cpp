// The mouse in the grid: selecting, sizing columns, the wheel.
#include "platform/vcl/Grids.h"

#include "platform/vcl/GridsAxis.h"

#include <QApplication>

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------------------------------------
// Mouse

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    vcl::CallFromQt([&] {
        // Focus already within the grid, as in the open editor, is not taken again.
        if (!FocusIsOurs(QApplication::focusWidget()))
            setFocus(Qt::MouseFocusReason);
        const QPoint at = event->position().toPoint();
        MouseDown(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
        event->accept();
    });
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    vcl::CallFromQt([&] {
        const QPoint at = event->position().toPoint();
        const TMouseButton button = vcl::MouseButtonOf(event->button());
        // Qt sends the second press of a double click as this event instead of a press. ssDouble
        // tells MouseDown neither to start sizing nor to move the current cell, which the first
        // press has done already.
        MouseDown(button, vcl::ShiftStateOf(*event) | ssDouble, at.x(), at.y());
        if (button == mbLeft && ColumnEdgeAt(at.x(), at.y()) < 0)
            DblClick();
        event->accept();
    });
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    vcl::CallFromQt([&] {
        const QPoint at = event->position().toPoint();
        if (sizingCol_ >= 0) {
            // The width is reckoned from the press, not from the last move, so steps don't add up
            // errors. Pressed at x = 100 on a column 64 wide, a mouse at 130 gives 94; far to the
            // left, the width stops at 1.
            SetColWidths(sizingCol_, std::max(1, sizingStartWidth_ + at.x() - sizingStartX_));
            return;
        }
        if (selecting_ && (options_ & goRangeSelect) && (event->buttons() & Qt::LeftButton)) {
            int column = -1;
            int row = -1;
            MouseToCell(at.x(), at.y(), column, row);
            // Fixed cells and points outside the cells (-1) are passed over, and a move within the
            // current cell does nothing, so handlers aren't called for every pixel. The true
            // argument keeps the anchor, which makes the drag a range.
            if (column >= fixedCols_ && row >= fixedRows_ && (column != curCol_ || row != curRow_))
                MoveCurrent(column, row, true);
        }
    });
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    vcl::CallFromQt([&] {
        const QPoint at = event->position().toPoint();
        MouseUp(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
        event->accept();
    });
}

int TStringGrid::ColumnEdgeAt(int X, int Y) const
{
    // Edges count only in the fixed rows. Without fixed rows their extent is 0, so a press at any
    // Y from 0 on finds no edge.
    if (!((options_ & goColSizing) || SortsOnTitlePress()) || Y >= Rows().FixedExtent())
        return -1;
    const AxisView columns = Columns();
    // An edge is caught up to 2 pixels to either side: a column starting at 0 and 64 wide answers
    // for X from 62 to 66. Where two edges are that close together, the first in view wins.
    for (const auto& [index, start] : columns.Visible())
        if (std::abs(X - (start + columns.Size(index))) <= 2)
            return index;
    return -1;
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        // A press on a column's edge in the titles is the grid's own: it sizes the column and
        // is handed to no handler, so that no one takes it for a click on a title.
        if (const int edge = ColumnEdgeAt(X, Y); edge >= 0) {
            if (!(Shift & ssDouble)) {
                sizingCol_ = edge;
                sizingStartX_ = X;
                sizingStartWidth_ = Columns().Size(edge);
            }
            return;
        }
        int column = -1;
        int row = -1;
        MouseToCell(X, Y, column, row);
        // Presses on titles and outside the cells leave the current cell alone but still reach
        // OnMouseDown below.
        if (!(Shift & ssDouble) && column >= fixedCols_ && row >= fixedRows_) {
            MoveCurrent(column, row, (Shift & ssShift) != 0);
            selecting_ = true;
        }
    }
    // Raised after the move, so the handler already finds the pressed cell as the current one,
    // unless SelectCell refused it.
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Any button's release ends both sizing and range selection, and does so before the handler
    // runs.
    sizingCol_ = -1;
    selecting_ = false;
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TStringGrid::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TStringGrid::wheelEvent(QWheelEvent* event)
{
    vcl::CallFromQt([&] {
        const int delta = event->angleDelta().y();
        if (delta != 0)
            DoMouseWheel(vcl::ShiftStateOf(*event), delta, event->position().toPoint());
        event->accept();
    });
}

bool TStringGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, QPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    // A delta the handler has dealt with is not added to the accumulator.
    if (handled)
        return true;
    wheelAccumulator_ += WheelDelta;
    // 120 is one notch of a wheel; finer devices send less at a time, and the rest is kept for the
    // next event. Three deltas of 50 make 150: one step up, with 30 left over. A delta of -240
    // makes two steps down.
    while (std::abs(wheelAccumulator_) >= 120) {
        if (wheelAccumulator_ < 0) {
            wheelAccumulator_ += 120;
            handled = DoMouseWheelDown(Shift, MousePos);
        } else {
            wheelAccumulator_ -= 120;
            handled = DoMouseWheelUp(Shift, MousePos);
        }
    }
    return handled;
}

bool TStringGrid::DoMouseWheelDown(TShiftState Shift, QPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, MousePos, handled);
    // The wheel moves the current row, not just the view, and stops at the last row; the answer is
    // true even when nothing moved.
    if (!handled && curRow_ < rowCount_ - 1)
        SetRow(curRow_ + 1);
    return true;
}

bool TStringGrid::DoMouseWheelUp(TShiftState Shift, QPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, MousePos, handled);
    if (!handled && curRow_ > fixedRows_)
        SetRow(curRow_ - 1);
    return true;
}
