// Painting the cells in view.
#include "platform/vcl/Grids.h"

#include "platform/vcl/GridsAxis.h"

#include <QPainter>

// ---------------------------------------------------------------------------------------------
// Painting

void TStringGrid::paintEvent(QPaintEvent*)
{
    vcl::CallFromQt([&] {
        QPainter painter(viewport());
        // Declared after painter, so it is destroyed first and the canvas lets go while the
        // painter still exists.
        TCanvas::Attach attach(canvas_, painter);
        painter.fillRect(viewport()->rect(), vcl::ResolveColor(color_));
        const AxisView columns = Columns();
        const AxisView rows = Rows();
        const auto visibleColumns = columns.Visible();
        const auto visibleRows = rows.Visible();
        // The silver area is laid under all the cells in view, and each cell then covers its own
        // rectangle, which leaves out the line after it. Two columns 64 wide with a line of 1
        // start at 0 and 65, so right is 65 + 64 + 1 = 130 and silver remains at 64 and 129.
        if (columns.line || rows.line) {
            // The gaps between cells show as grid lines.
            const int right = visibleColumns.empty() ? 0
                              : visibleColumns.back().second + columns.Size(visibleColumns.back().first) + columns.line;
            const int bottom = visibleRows.empty() ? 0
                               : visibleRows.back().second + rows.Size(visibleRows.back().first) + rows.line;
            painter.fillRect(QRect(0, 0, right, bottom), vcl::ResolveColor(clSilver));
        }
        const TGridRect selection = Selection();
        // Without either option the current cell keeps its plain colours inside a selection, which
        // sets it apart from the rest of the range.
        const bool currentDrawsSelected = (options_ & (goDrawFocusSelected | goRowSelect)) != 0;
        for (const auto& [row, y] : visibleRows) {
            for (const auto& [column, x] : visibleColumns) {
                const TRect rect{x, y, x + columns.Size(column), y + rows.Size(row)};
                TGridDrawState state = 0;
                // A fixed cell gets gdFixed alone, never the focused or selected state.
                const bool fixed = column < fixedCols_ || row < fixedRows_;
                if (fixed) {
                    state |= gdFixed;
                } else {
                    const bool current = column == curCol_ && row == curRow_;
                    if (current)
                        state |= gdFocused;
                    const bool inSelection = column >= selection.Left && column <= selection.Right
                                             && row >= selection.Top && row <= selection.Bottom;
                    if (inSelection && (!current || currentDrawsSelected))
                        state |= gdSelected;
                }
                // Set anew for every cell, because DrawCell changes the brush and font colours for
                // selected cells; otherwise the highlight would carry over to the next cell.
                canvas_.Font = font_;
                canvas_.Brush.Color = fixed ? fixedColor_ : color_;
                DrawCell(column, row, rect, state);
            }
        }
    });
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (AState & gdSelected) {
        canvas_.Brush.Color = clHighlight;
        canvas_.Font.Color = clHighlightText;
    }
    // The fill comes before the text, which it would otherwise cover, and after the colours are
    // chosen.
    canvas_.FillRect(ARect);
    canvas_.TextOut(ARect.Left + 2, ARect.Top + 2, GetCells(ACol, ARow));
}
