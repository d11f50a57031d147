#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------------------------------------
// One axis of the grid (columns or rows) as it stands in view: fixed items first, then the
// scrolled items from `first` on. Positions are found by walking only the items in view.
struct TStringGrid::AxisView {
    int count;
    int fixed;
    int first;
    const std::vector<int>& sizes;
    int line;     // width of the grid line after each item
    int extent;   // the viewport's width or height

    int Size(int index) const { return sizes[static_cast<std::size_t>(index)]; }

    int FixedExtent() const
    {
        int pos = 0;
        for (int k = 0; k < fixed && k < count; ++k)
            pos += Size(k) + line;
        return pos;
    }

    // The items in view with their start positions, fixed items first.
    std::vector<std::pair<int, int>> Visible() const
    {
        std::vector<std::pair<int, int>> items;
        int pos = 0;
        for (int k = 0; k < fixed && k < count && pos < extent; ++k) {
            items.emplace_back(k, pos);
            pos += Size(k) + line;
        }
        for (int k = std::max(first, fixed); k < count && pos < extent; ++k) {
            items.emplace_back(k, pos);
            pos += Size(k) + line;
        }
        return items;
    }

    int Start(int index) const
    {
        if (index < 0 || index >= count)
            return -1;
        int pos = 0;
        if (index < fixed) {
            for (int k = 0; k < index; ++k)
                pos += Size(k) + line;
            return pos < extent ? pos : -1;
        }
        if (index < first)
            return -1;
        pos = FixedExtent();
        for (int k = first; k < index && pos < extent; ++k)
            pos += Size(k) + line;
        return pos < extent ? pos : -1;
    }

    int IndexAt(int position) const
    {
        if (position < 0 || position >= extent)
            return -1;
        for (const auto& [index, start] : Visible())
            if (position < start + Size(index) + line)
                return index;
        return -1;
    }

    // Scrolled items that fit wholly from `first` on.
    int FullyVisibleCount() const
    {
        int pos = FixedExtent();
        int k = std::max(first, fixed);
        while (k < count && pos + Size(k) <= extent) {
            pos += Size(k) + line;
            ++k;
        }
        return k - std::max(first, fixed);
    }

    // The first item that makes the last item end in view.
    int MaxFirst() const
    {
        const int available = extent - FixedExtent();
        int used = 0;
        int k = count - 1;
        while (k >= fixed) {
            used += Size(k) + line;
            if (used > available)
                break;
            --k;
        }
        return std::clamp(k + 1, fixed, std::max(fixed, count - 1));
    }

    // The first item that shows `index` as the last item wholly in view.
    int FirstShowingLast(int index) const
    {
        const int available = extent - FixedExtent();
        int used = Size(index);
        int result = index;
        for (int k = index - 1; k >= fixed && used + Size(k) + line <= available; --k) {
            used += Size(k) + line;
            result = k;
        }
        return result;
    }
};

// ---------------------------------------------------------------------------------------------
// TInplaceEdit

TInplaceEdit::TInplaceEdit(TStringGrid& grid) : QLineEdit(grid.viewport()), grid_(grid)
{
    setFrame(false);
    hide();
}

int TInplaceEdit::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TInplaceEdit::SetSelStart(int position)
{
    deselect();
    setCursorPosition(position);
}

int TInplaceEdit::SelLength() const { return hasSelectedText() ? selectionLength() : 0; }

void TInplaceEdit::SetSelLength(int length)
{
    const int start = SelStart();
    if (length <= 0)
        SetSelStart(start);
    else
        setSelection(start, length);
}

void TInplaceEdit::SetBrushColor(TColor color)
{
    brushColor_ = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, vcl::ResolveColor(color));
    setPalette(colours);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    const auto sendToGrid = [&] {
        grid_.KeyDown(Key, Shift);
        Key = 0;
    };
    switch (Key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_ESCAPE:
        sendToGrid();
        break;
    case VK_INSERT:
        if (Shift == 0)
            sendToGrid();
        break;
    case VK_DELETE:
        if (Shift & ssCtrl)
            sendToGrid();
        break;
    default:
        break;
    }
    if (Key != 0 && grid_.OnKeyDown)
        grid_.OnKeyDown(&grid_, Key, Shift);
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    grid_.KeyPress(Key);
    switch (Key.unicode()) {
    case 9: case 27: case 13:
        Key = QChar(0);
        break;
    default:
        break;
    }
}

void TInplaceEdit::TypeCharacter(QChar character)
{
    QChar key = character;
    KeyPress(key);
    switch (key.unicode()) {
    case 0: return;
    case 1: selectAll(); return;
    case 3: copy(); return;
    case 8: backspace(); return;
    case 22: paste(); return;
    case 24: cut(); return;
    case 26: undo(); return;
    default:
        if (key.unicode() >= 0x20)
            insert(QString(key));
        return;
    }
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    Word key = vcl::VirtualKeyOf(*event);
    const QString characters = vcl::CharactersOf(*event);
    if (key != 0)
        KeyDown(key, vcl::ShiftStateOf(*event));
    if (!characters.isEmpty()) {
        for (const QChar character : characters)
            TypeCharacter(character);
    } else if (key != 0 && isVisible()) {
        QLineEdit::keyPressEvent(event);
    }
    event->accept();
}

void TInplaceEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // The composition shows in the edit; committed characters are typed one by one so that
    // the grid's key filter sees each of them.
    const QString committed = event->commitString();
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
    for (const QChar character : committed)
        TypeCharacter(character);
    event->accept();
}

void TInplaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!grid_.FocusIsOurs(QApplication::focusWidget())) {
        grid_.focusInside_ = false;
        grid_.DoExit();
    }
}

// ---------------------------------------------------------------------------------------------
// TStringGrid

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent), canvas_(viewport())
{
    font_.Qt = QAbstractScrollArea::font();
    canvas_.Font = font_;
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
    UpdateScrollBars();
}

TStringGrid::~TStringGrid() = default;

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

std::uint64_t TStringGrid::CellKey(int column, int row)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32)
           | static_cast<std::uint32_t>(row);
}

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
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    ClampCurrent();
}

void TStringGrid::SetFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    ClampCurrent();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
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

void TStringGrid::SetCol(int column) { MoveCurrent(column, curRow_, false); }

void TStringGrid::SetRow(int row) { MoveCurrent(curCol_, row, false); }

TGridRect TStringGrid::Selection() const
{
    TGridRect selection{std::min(anchorCol_, curCol_), std::min(anchorRow_, curRow_),
                        std::max(anchorCol_, curCol_), std::max(anchorRow_, curRow_)};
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
    if (x < 0 || y < 0)
        return {};
    return {x, y, x + columns.Size(column), y + rows.Size(row)};
}

TRect TStringGrid::BoxRect(int left, int top, int right, int bottom) const
{
    const AxisView columns = Columns();
    const AxisView rows = Rows();
    TRect box{0, 0, -1, -1};
    bool anyColumn = false;
    for (const auto& [index, start] : columns.Visible()) {
        if (index < left || index > right)
            continue;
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
    if (fromIndex < toIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    RowMoved(fromIndex, toIndex);
    Invalidate();
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    // The plain grid's texts and objects travel with the row.
    const int step = FromIndex < ToIndex ? 1 : -1;
    for (int column = 0; column < colCount_; ++column) {
        const auto ownText = cells_.find(CellKey(column, FromIndex));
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

void TStringGrid::Invalidate() { viewport()->update(); }

void TStringGrid::Repaint() { viewport()->repaint(); }

// ---------------------------------------------------------------------------------------------
// Current cell and view

bool TStringGrid::SelectCell(int ACol, int ARow)
{
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TStringGrid::MoveCurrent(int column, int row, bool keepAnchor)
{
    if (column < 0 || row < 0 || column >= colCount_ || row >= rowCount_)
        return;
    if (!SelectCell(column, row))
        return;
    const bool moved = column != curCol_ || row != curRow_;
    curCol_ = column;
    curRow_ = row;
    if (!keepAnchor || !(options_ & goRangeSelect)) {
        anchorCol_ = column;
        anchorRow_ = row;
    }
    if (moved && editorMode_)
        HideEditor();
    ScrollInView(column, row);
    Invalidate();
    if (OnClick)
        OnClick(this);
}

void TStringGrid::ScrollInView(int column, int row)
{
    const AxisView rows = Rows();
    if (row >= fixedRows_) {
        if (row < topRow_)
            SetTopRow(row);
        else if (row >= topRow_ + rows.FullyVisibleCount())
            SetTopRow(rows.FirstShowingLast(row));
    }
    const AxisView columns = Columns();
    if (!(options_ & goRowSelect) && column >= fixedCols_) {
        if (column < leftCol_)
            SetLeftCol(column);
        else if (column >= leftCol_ + columns.FullyVisibleCount())
            SetLeftCol(columns.FirstShowingLast(column));
    }
}

void TStringGrid::UpdateScrollBars()
{
    syncingScrollBars_ = true;
    const AxisView rows = Rows();
    const int maxTop = std::max(rows.MaxFirst(), topRow_);
    verticalScrollBar()->setRange(0, std::max(0, maxTop - fixedRows_));
    verticalScrollBar()->setPageStep(std::max(1, rows.FullyVisibleCount()));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    const AxisView columns = Columns();
    const int maxLeft = std::max(columns.MaxFirst(), leftCol_);
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - fixedCols_));
    horizontalScrollBar()->setPageStep(std::max(1, columns.FullyVisibleCount()));
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    syncingScrollBars_ = false;
}

void TStringGrid::scrollContentsBy(int, int)
{
    if (syncingScrollBars_)
        return;
    SetTopRow(fixedRows_ + verticalScrollBar()->value());
    SetLeftCol(fixedCols_ + horizontalScrollBar()->value());
}

void TStringGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TStringGrid::ColWidthsChanged() {}

// ---------------------------------------------------------------------------------------------
// Editor

TInplaceEdit* TStringGrid::CreateEditor() { return new TInplaceEdit(*this); }

bool TStringGrid::CanEditShow()
{
    return (options_ & (goRowSelect | goEditing)) == goEditing && editorMode_
           && curCol_ >= fixedCols_ && curRow_ >= fixedRows_;
}

UnicodeString TStringGrid::GetEditText(int ACol, int ARow) { return GetCells(ACol, ARow); }

void TStringGrid::SetEditText(int ACol, int ARow, const UnicodeString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
    SetCells(ACol, ARow, Value);
}

void TStringGrid::ShowEditor()
{
    editorMode_ = true;
    if (!editor_) {
        editor_ = CreateEditor();
        editor_->setFont(font_.Qt);
        connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!fillingEditor_ && inplaceCol_ >= 0)
                SetEditText(inplaceCol_, inplaceRow_, text);
        });
    }
    if (editor_->isVisible() && inplaceCol_ == curCol_ && inplaceRow_ == curRow_)
        return;
    inplaceCol_ = curCol_;
    inplaceRow_ = curRow_;
    fillingEditor_ = true;
    editor_->setText(GetEditText(curCol_, curRow_));
    fillingEditor_ = false;
    if (!CanEditShow()) {
        editorMode_ = false;
        inplaceCol_ = inplaceRow_ = -1;
        return;
    }
    editor_->selectAll();
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
}

void TStringGrid::HideEditor()
{
    editorMode_ = false;
    if (!editor_ || !editor_->isVisible())
        return;
    // Focus comes back to the grid before the editor hides, so hiding is no exit.
    if (editor_->hasFocus() || QApplication::focusWidget() == editor_)
        setFocus();
    editor_->hide();
    inplaceCol_ = inplaceRow_ = -1;
}

void TStringGrid::SetEditorMode(bool open)
{
    if (!open) {
        HideEditor();
        return;
    }
    ShowEditor();
    if (editor_ && editor_->isVisible())
        editor_->SetSelStart(static_cast<int>(editor_->text().size()));
}

void TStringGrid::ClearEditorText()
{
    if (!editor_)
        return;
    fillingEditor_ = true;
    editor_->setText(UnicodeString());
    fillingEditor_ = false;
}

void TStringGrid::CancelEditByKey() { HideEditor(); }

void TStringGrid::PlaceEditor()
{
    if (!editor_ || inplaceCol_ < 0)
        return;
    const TRect cell = CellRect(inplaceCol_, inplaceRow_);
    if (cell.Width() <= 0 || cell.Height() <= 0)
        editor_->setGeometry(-cell.Width() - 1000, 0, 10, 10);   // scrolled out of view
    else
        editor_->setGeometry(cell.Left, cell.Top, cell.Width(), cell.Height());
}

// ---------------------------------------------------------------------------------------------
// Painting

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    TCanvas::Attach attach(canvas_, painter);
    painter.fillRect(viewport()->rect(), vcl::ResolveColor(color_));
    const AxisView columns = Columns();
    const AxisView rows = Rows();
    const auto visibleColumns = columns.Visible();
    const auto visibleRows = rows.Visible();
    if (columns.line || rows.line) {
        // The gaps between cells show as grid lines.
        const int right = visibleColumns.empty() ? 0
                          : visibleColumns.back().second + columns.Size(visibleColumns.back().first) + columns.line;
        const int bottom = visibleRows.empty() ? 0
                           : visibleRows.back().second + rows.Size(visibleRows.back().first) + rows.line;
        painter.fillRect(QRect(0, 0, right, bottom), vcl::ResolveColor(clSilver));
    }
    const TGridRect selection = Selection();
    const bool currentDrawsSelected = (options_ & (goDrawFocusSelected | goRowSelect)) != 0;
    for (const auto& [row, y] : visibleRows) {
        for (const auto& [column, x] : visibleColumns) {
            const TRect rect{x, y, x + columns.Size(column), y + rows.Size(row)};
            TGridDrawState state = 0;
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
            canvas_.Font = font_;
            canvas_.Brush.Color = fixed ? fixedColor_ : color_;
            DrawCell(column, row, rect, state);
        }
    }
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (AState & gdSelected) {
        canvas_.Brush.Color = clHighlight;
        canvas_.Font.Color = clHighlightText;
    }
    canvas_.FillRect(ARect);
    canvas_.TextOut(ARect.Left + 2, ARect.Top + 2, GetCells(ACol, ARow));
}

// ---------------------------------------------------------------------------------------------
// Keys

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    Word key = vcl::VirtualKeyOf(*event);
    if (key != 0)
        KeyDown(key, vcl::ShiftStateOf(*event));
    for (const QChar character : vcl::CharactersOf(*event))
        RouteCharacter(character);
    event->accept();
}

void TStringGrid::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty()) {
        Word key = VK_PROCESSKEY;
        KeyDown(key, 0);
        for (const QChar character : committed)
            RouteCharacter(character);
    }
    event->accept();
}

void TStringGrid::RouteCharacter(QChar character)
{
    if (editor_ && editor_->isVisible()) {
        editor_->TypeCharacter(character);
        return;
    }
    const bool opensEditor = character.unicode() == 8 || character.unicode() >= 0x20;
    if ((options_ & goEditing) && opensEditor) {
        ShowEditor();
        if (editor_ && editor_->isVisible()) {
            editor_->TypeCharacter(character);
            return;
        }
    }
    KeyPress(character);
}

void TStringGrid::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    if (Key == 0)
        return;
    const bool ctrl = (Shift & ssCtrl) != 0;
    const bool extend = (Shift & ssShift) && (options_ & goRangeSelect);
    int column = curCol_;
    int row = curRow_;
    switch (Key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_PRIOR: row -= std::max(1, VisibleRowCount()); break;
    case VK_NEXT: row += std::max(1, VisibleRowCount()); break;
    case VK_LEFT:
        if (options_ & goRowSelect) {
            SetLeftCol(leftCol_ - 1);
            return;
        }
        --column;
        break;
    case VK_RIGHT:
        if (options_ & goRowSelect) {
            SetLeftCol(leftCol_ + 1);
            return;
        }
        ++column;
        break;
    case VK_HOME:
        if (ctrl)
            row = fixedRows_;
        else
            column = fixedCols_;
        break;
    case VK_END:
        if (ctrl)
            row = rowCount_ - 1;
        else
            column = colCount_ - 1;
        break;
    case VK_F1 + 1:   // F2
        if (options_ & goEditing)
            SetEditorMode(true);
        return;
    case VK_ESCAPE:
        if (editorMode_)
            CancelEditByKey();
        return;
    default:
        return;
    }
    column = std::clamp(column, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (column != curCol_ || row != curRow_)
        MoveCurrent(column, row, extend);
}

void TStringGrid::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (Key.unicode() == 13 && (options_ & goEditing) && !(options_ & goAlwaysShowEditor)) {
        SetEditorMode(!editorMode_);
        Key = QChar(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    if (!FocusIsOurs(QApplication::focusWidget()))
        setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    MouseDown(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
    event->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const TMouseButton button = vcl::MouseButtonOf(event->button());
    MouseDown(button, vcl::ShiftStateOf(*event) | ssDouble, at.x(), at.y());
    if (button == mbLeft)
        DblClick();
    event->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (sizingCol_ >= 0) {
        SetColWidths(sizingCol_, std::max(1, sizingStartWidth_ + at.x() - sizingStartX_));
        return;
    }
    if (selecting_ && (options_ & goRangeSelect) && (event->buttons() & Qt::LeftButton)) {
        int column = -1;
        int row = -1;
        MouseToCell(at.x(), at.y(), column, row);
        if (column >= fixedCols_ && row >= fixedRows_ && (column != curCol_ || row != curRow_))
            MoveCurrent(column, row, true);
    }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseUp(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
    event->accept();
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && !(Shift & ssDouble)) {
        const AxisView columns = Columns();
        bool sizing = false;
        if ((options_ & goColSizing) && Y < Rows().FixedExtent()) {
            for (const auto& [index, start] : columns.Visible()) {
                if (std::abs(X - (start + columns.Size(index))) <= 2) {
                    sizingCol_ = index;
                    sizingStartX_ = X;
                    sizingStartWidth_ = columns.Size(index);
                    sizing = true;
                    break;
                }
            }
        }
        int column = -1;
        int row = -1;
        MouseToCell(X, Y, column, row);
        if (!sizing && column >= fixedCols_ && row >= fixedRows_) {
            MoveCurrent(column, row, (Shift & ssShift) != 0);
            selecting_ = true;
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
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
    const int delta = event->angleDelta().y();
    if (delta != 0)
        DoMouseWheel(vcl::ShiftStateOf(*event), delta, event->position().toPoint());
    event->accept();
}

bool TStringGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, QPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled)
        return true;
    wheelAccumulator_ += WheelDelta;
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

// ---------------------------------------------------------------------------------------------
// Focus and size

bool TStringGrid::FocusIsOurs(const QWidget* widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus coming back from the editor, a popup or another window is no new entry.
    if (!focusInside_) {
        focusInside_ = true;
        DoEnter();
    }
}

void TStringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!FocusIsOurs(QApplication::focusWidget())) {
        focusInside_ = false;
        DoExit();
    }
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
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    PlaceEditor();
}
