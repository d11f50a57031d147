/*
 * Keeps the state of a cell grid: counts and sizes per column and row, the current cell with its
 * selection anchor, the first scrolled column and row, and the cell contents. Changes of count,
 * fixed part or selection end in ClampCurrent, which brings the positions back into range before
 * scroll bars, editor and painting are refreshed. Geometry is never stored: Columns and Rows build
 * an AxisView from the present fields, and the rectangle and mouse lookups ask that. Texts and
 * objects sit in two sparse maps sharing one key. The focus handlers treat the grid and its child
 * widgets as one control.
 */
#include "platform/vcl/Grids.h"

#include "platform/vcl/GridsAxis.h"

#include <QApplication>
#include <QFocusEvent>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TStringGrid

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent), canvas_(viewport())
{
    font_.Qt = QAbstractScrollArea::font();
    canvas_.Font = font_;
    // The size vectors must be as long as the counts: ColWidths and RowHeights check an index
    // against the count alone before they read the vector.
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, so composed characters
    // would not arrive.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAutoFillBackground(false);
    // With tracking off, move events arrive just while a button is held, as in a drag.
    viewport()->setMouseTracking(false);
    UpdateScrollBars();
}

TStringGrid::~TStringGrid() = default;

// Built anew on each call, so a view kept across a setter would be out of date. Either vertical
// line option gives the whole axis a line width of 1, fixed and scrolling columns alike.
TStringGrid::AxisView TStringGrid::Columns() const
{
    const int line = (options_ & (goVertLine | goFixedVertLine)) ? 1 : 0;
    return AxisView{colCount_, fixedCols_, leftCol_, colWidths_, line, viewport()->width()};
}

TStringGrid::AxisView TStringGrid::Rows() const
{
    const int line = (options_ & (goHorzLine | goFixedHorzLine)) ? 1 : 0;
    return AxisView{rowCount_, fixedRows_, topRow_, rowHeights_, line, viewport()->height()};
}

// The column fills the high 32 bits and the row the low 32: column 2, row 5 gives
// 0x0000000200000005. Each passes through an unsigned 32-bit type first, else a negative row would
// be sign-extended over the column's bits.
std::uint64_t TStringGrid::CellKey(int column, int row)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32)
           | static_cast<std::uint32_t>(row);
}

// At least one column remains, and at least one that is not fixed: with 3 fixed columns, a count
// of 3 leaves 2 fixed. Columns that stay keep their widths and new ones get the default. Texts and
// objects beyond a smaller count stay in their maps and are found again if the count grows.
void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count <= fixedCols_)
        fixedCols_ = count - 1;
    colCount_ = count;
    colWidths_.resize(static_cast<std::size_t>(count), defaultColWidth_);
    ClampCurrent();
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count <= fixedRows_)
        fixedRows_ = count - 1;
    rowCount_ = count;
    rowHeights_.resize(static_cast<std::size_t>(count), defaultRowHeight_);
    ClampCurrent();
}

void TStringGrid::SetFixedCols(int count)
{
    // The count is at least 1, so the range is valid and one column is left to scroll: asking for
    // 9 of 5 columns gives 4.
    const int fixed = std::clamp(count, 0, colCount_ - 1);
    if (fixed == fixedCols_)
        return;
    fixedCols_ = fixed;
    // A new fixed count starts the grid afresh at its first scrolling column, as VCL's does:
    // kept, a first column left over from more fixed columns would stay scrolled out of view.
    leftCol_ = curCol_ = anchorCol_ = fixedCols_;
    ClampCurrent();
}

void TStringGrid::SetFixedRows(int count)
{
    const int fixed = std::clamp(count, 0, rowCount_ - 1);
    if (fixed == fixedRows_)
        return;
    fixedRows_ = fixed;
    // The view, current cell and anchor restart together at the first scrolling row, as for
    // columns.
    topRow_ = curRow_ = anchorRow_ = fixedRows_;
    ClampCurrent();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    // Widths set for single columns are lost here, since the new default replaces them all.
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    std::fill(rowHeights_.begin(), rowHeights_.end(), height);
    UpdateScrollBars();
    Invalidate();
}

int TStringGrid::ColWidths(int column) const
{
    return column >= 0 && column < colCount_ ? colWidths_[static_cast<std::size_t>(column)]
                                             : defaultColWidth_;
}

void TStringGrid::SetColWidths(int column, int width)
{
    // A width equal to the stored one stops here, so ColWidthsChanged is not raised for it.
    if (column < 0 || column >= colCount_ || colWidths_[static_cast<std::size_t>(column)] == width)
        return;
    colWidths_[static_cast<std::size_t>(column)] = std::max(width, 0);
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
    ColWidthsChanged();
}

int TStringGrid::RowHeights(int row) const
{
    return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<std::size_t>(row)]
                                       : defaultRowHeight_;
}

void TStringGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= rowCount_)
        return;
    rowHeights_[static_cast<std::size_t>(row)] = std::max(height, 0);
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
}

// Brings current cell, anchor and first visible cell between the first scrolling index and the
// last one. The counts must be set before the call. Taking the minimum with the last index keeps
// the lower bound from passing the upper, which std::clamp requires.
void TStringGrid::ClampCurrent()
{
    const int firstCol = std::min(fixedCols_, colCount_ - 1);
    const int firstRow = std::min(fixedRows_, rowCount_ - 1);
    curCol_ = std::clamp(curCol_, firstCol, colCount_ - 1);
    curRow_ = std::clamp(curRow_, firstRow, rowCount_ - 1);
    anchorCol_ = std::clamp(anchorCol_, firstCol, colCount_ - 1);
    anchorRow_ = std::clamp(anchorRow_, firstRow, rowCount_ - 1);
    leftCol_ = std::clamp(leftCol_, firstCol, colCount_ - 1);
    topRow_ = std::clamp(topRow_, firstRow, rowCount_ - 1);
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
}

// Goes through MoveCurrent, so SelectCell may refuse the move; the selection is not extended.
void TStringGrid::SetCol(int column) { MoveCurrent(column, curRow_, false); }

void TStringGrid::SetRow(int row) { MoveCurrent(curCol_, row, false); }

TGridRect TStringGrid::Selection() const
{
    // The anchor may lie on any side of the current cell, so the corners are sorted: anchor (3, 4)
    // and current (1, 2) give columns 1 to 3, rows 2 to 4.
    TGridRect selection{std::min(anchorCol_, curCol_), std::min(anchorRow_, curRow_),
                        std::max(anchorCol_, curCol_), std::max(anchorRow_, curRow_)};
    // Row selection covers the scrolling columns whatever column is current; the stored anchor and
    // current column do not change.
    if (options_ & goRowSelect) {
        selection.Left = fixedCols_;
        selection.Right = colCount_ - 1;
    }
    return selection;
}

void TStringGrid::SetSelection(const TGridRect& selection)
{
    if (anchorCol_ == selection.Left && anchorRow_ == selection.Top && curCol_ == selection.Right
        && curRow_ == selection.Bottom)
        return;   // painting may set the selection it already has: no new paint for that
    // The fields are set directly, not through MoveCurrent, so SelectCell is not asked;
    // ClampCurrent then pulls corners outside the grid back in.
    anchorCol_ = selection.Left;
    anchorRow_ = selection.Top;
    curCol_ = selection.Right;
    curRow_ = selection.Bottom;
    ClampCurrent();
}

void TStringGrid::SetTopRow(int row)
{
    row = std::clamp(row, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    if (row == topRow_)
        return;
    topRow_ = row;
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
    // Called last, so that an override sees the new row with scroll bars and editor already in
    // step.
    TopLeftChanged();
}

void TStringGrid::SetLeftCol(int column)
{
    column = std::clamp(column, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    if (column == leftCol_)
        return;
    leftCol_ = column;
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
    TopLeftChanged();
}

int TStringGrid::VisibleRowCount() const { return Rows().FullyVisibleCount(); }

int TStringGrid::VisibleColCount() const { return Columns().FullyVisibleCount(); }

void TStringGrid::SetOptions(TGridOptions options)
{
    options_ = options;
    // An open editor may not outlive the option that permits it.
    if (!(options_ & goEditing) && editorMode_)
        HideEditor();
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetFixedColor(TColor color)
{
    fixedColor_ = color;
    Invalidate();
}

void TStringGrid::SetColor(TColor color)
{
    color_ = color;
    Invalidate();
}

void TStringGrid::SetFont(const TFont& font)
{
    font_ = font;
    // The canvas and the editor hold fonts of their own, so a change has to reach all three.
    canvas_.Font = font;
    if (editor_)
        editor_->setFont(font.Qt);
    Invalidate();
}

void* TStringGrid::Objects(int column, int row) const
{
    const auto found = objects_.find(CellKey(column, row));
    return found == objects_.end() ? nullptr : found->second;
}

void TStringGrid::SetObjects(int column, int row, void* object)
{
    // Null removes the entry, so the map holds just real pointers and a missing key reads back as
    // null.
    if (object)
        objects_[CellKey(column, row)] = object;
    else
        objects_.erase(CellKey(column, row));
}

UnicodeString TStringGrid::GetCells(int column, int row)
{
    const auto found = cells_.find(CellKey(column, row));
    return found == cells_.end() ? UnicodeString() : found->second;
}

void TStringGrid::SetCells(int column, int row, const UnicodeString& text)
{
    // Empty text is stored as no entry, which GetCells returns as an empty string; a large, mostly
    // blank grid stays small.
    if (text.isEmpty())
        cells_.erase(CellKey(column, row));
    else
        cells_[CellKey(column, row)] = text;
    Invalidate();
}

TRect TStringGrid::CellRect(int column, int row) const
{
    const AxisView columns = Columns();
    const AxisView rows = Rows();
    const int x = columns.Start(column);
    const int y = rows.Start(row);
    // A negative start marks a column or row that is not in view.
    if (x < 0 || y < 0)
        return {};
    return {x, y, x + columns.Size(column), y + rows.Size(row)};
}

// Covers the part of the block that is in view. With columns starting at 65 and 130, each 64 wide,
// Left is 65 and Right 194. If no column or no row of the block is visible, the result is empty.
TRect TStringGrid::BoxRect(int left, int top, int right, int bottom) const
{
    const AxisView columns = Columns();
    const AxisView rows = Rows();
    TRect box{0, 0, -1, -1};
    bool anyColumn = false;
    for (const auto& [index, start] : columns.Visible()) {
        if (index < left || index > right)
            continue;
        // The first match sets Left outright; a minimum against the initial 0 would stay 0.
        box.Left = anyColumn ? std::min(box.Left, start) : start;
        box.Right = std::max(box.Right, start + columns.Size(index));
        anyColumn = true;
    }
    bool anyRow = false;
    for (const auto& [index, start] : rows.Visible()) {
        if (index < top || index > bottom)
            continue;
        box.Top = anyRow ? std::min(box.Top, start) : start;
        box.Bottom = std::max(box.Bottom, start + rows.Size(index));
        anyRow = true;
    }
    if (!anyColumn || !anyRow)
        return {};
    return box;
}

void TStringGrid::MouseToCell(int x, int y, int& column, int& row) const
{
    column = Columns().IndexAt(x);
    row = Rows().IndexAt(y);
}

void TStringGrid::MoveRow(int fromIndex, int toIndex)
{
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= rowCount_ || toIndex >= rowCount_
        || fromIndex == toIndex)
        return;
    const auto from = rowHeights_.begin() + fromIndex;
    const auto to = rowHeights_.begin() + toIndex;
    // Rotating by one place shifts the rows between: heights 10, 20, 30, 40 with row 0 moved to 2
    // become 20, 30, 10, 40. The other branch does the reverse for an upward move.
    if (fromIndex < toIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    // Virtual, so a grid that keeps its texts elsewhere can move them; it runs before the repaint
    // is requested.
    RowMoved(fromIndex, toIndex);
    Invalidate();
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    // The plain grid's texts and objects travel with the row.
    const int step = FromIndex < ToIndex ? 1 : -1;
    // In each column the moved cell is saved, its neighbours shift one place towards the gap, and
    // the saved cell lands at ToIndex. From 1 to 3, row 1 takes row 2, row 2 takes row 3, and row
    // 3 gets the saved one. The map is written directly because SetCells is virtual and would
    // request a repaint per cell.
    for (int column = 0; column < colCount_; ++column) {
        const auto ownText = cells_.find(CellKey(column, FromIndex));
        // A copy, because the first pass of the loop below overwrites or erases this entry.
        const UnicodeString movedText = ownText == cells_.end() ? UnicodeString() : ownText->second;
        void* const movedObject = Objects(column, FromIndex);
        for (int row = FromIndex; row != ToIndex; row += step) {
            if (auto found = cells_.find(CellKey(column, row + step)); found != cells_.end())
                cells_[CellKey(column, row)] = found->second;
            else
                cells_.erase(CellKey(column, row));
            SetObjects(column, row, Objects(column, row + step));
        }
        if (movedText.isEmpty())
            cells_.erase(CellKey(column, ToIndex));
        else
            cells_[CellKey(column, ToIndex)] = movedText;
        SetObjects(column, ToIndex, movedObject);
    }
}

// Drawing happens on the viewport, not on the scroll area itself. Qt merges pending updates, so
// several setters in a row need not cost a paint each.
void TStringGrid::Invalidate() { viewport()->update(); }

void TStringGrid::Repaint() { viewport()->repaint(); }

// ---------------------------------------------------------------------------------------------
// Focus and size

bool TStringGrid::FocusIsOurs(const QWidget* widget) const
{
    // The editor is a child of the viewport and so counts as ours; a null widget, when nothing has
    // the focus, does not.
    return widget && (widget == this || isAncestorOf(widget));
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    vcl::CallFromQt([&] {
        QAbstractScrollArea::focusInEvent(event);
        // Focus coming back from the editor, a popup or another window is no new entry.
        if (!focusInside_) {
            // Set before the handler runs, so that a focus change made inside OnEnter finds the
            // state up to date.
            focusInside_ = true;
            DoEnter();
        }
    });
}

void TStringGrid::focusOutEvent(QFocusEvent* event)
{
    vcl::CallFromQt([&] {
        QAbstractScrollArea::focusOutEvent(event);
        // A loss that does not count leaves focusInside_ set, so the focus coming back raises no
        // second OnEnter.
        if (!vcl::CountsAsEnterExit(*this, *event))
            return;
        // Qt has already recorded the new focus widget by now, so a move into the editor can be
        // told from a real exit.
        if (!FocusIsOurs(QApplication::focusWidget())) {
            focusInside_ = false;
            DoExit();
        }
    });
}

void TStringGrid::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TStringGrid::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    vcl::CallFromQt([&] {
        QAbstractScrollArea::resizeEvent(event);
        // The viewport's size feeds both axis views, so what fits has changed and the scroll bars
        // and editor must follow.
        UpdateScrollBars();
        PlaceEditor();
    });
}
