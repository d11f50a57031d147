// Working in an XnsGrid: the in-place editor's life, the grid's keys and key filter, the
// clipboard as tab-separated text, Ctrl-click row selection, the long press and the wheel.
#include "controls/XnsGrid.h"
#include "controls/XnsGridInplaceEdit.h"

#include "platform/vcl/TickCount.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// The filters look at the low byte of the UTF-16 unit only.
bool aIsEdit(QChar key)
{
    const unsigned low = key.unicode() & 0xFFu;
    return low == 8 || (low >= 1 && low <= 31);
}

bool aIsDigit(QChar key)
{
    const unsigned low = key.unicode() & 0xFFu;
    return (low >= '0' && low <= '9') || low == '-' || low == '.';
}

bool IsNumericType(CSTyp type) { return type == cstNumber || type == cstDecimal; }

// Keys that start typing into a cell: digits, letters, the numeric pad and the OEM range.
bool IsTypingKey(Word key)
{
    return (key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A)
           || (key >= 0x60 && key <= 0x6F) || (key >= 0x92 && key <= 0xEF);
}

// Lines as a string list reads them: split at CR LF, CR or LF; a final break adds no line.
QStringList ClipboardLines(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace

bool XnsGrid::AcceptsText(const ColumnStatusCL& status, const UnicodeString& text) const
{
    if (!IsNumericType(status.Type))
        return true;
    for (const QChar character : text)
        if (!aIsEdit(character) && !aIsDigit(character))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Editor lifecycle

TInplaceEdit* XnsGrid::CreateEditor() { return new TInplaceEditEX(*this); }

void XnsGrid::StartEditorMode(bool clear)
{
    const ColumnStatusCL& status = StatusOf(Selection().Left);
    if (!CanEdit || !status.Editable || EditorMode())
        return;
    SetOptions(Options() | goEditing);
    SetEditorMode(true);
    if (clear && EditorMode()) {
        // The editor starts empty; the cell takes the first character the column accepts, so
        // a rejected key leaves the cell as it was.
        ClearEditorText();
    }
}

bool XnsGrid::CanEditShow()
{
    if (!TStringGrid::CanEditShow())
        return false;
    // Whoever opens the editor (typing, F2, Enter, a double click), the grid's permission
    // and the column's flag decide.
    if (!CanEdit || !StatusOf(Col()).Editable)
        return false;
    openedText_ = GetCells(Col(), Row());
    if (TInplaceEdit* editor = InplaceEditor()) {
        editor->SetBrushColor(EditBackColor);
        UnicodeString text = GetCells(Col(), Row());
        TImeMode imode = imDontCare;
        if (OnStartEdit)
            OnStartEdit(this, Row(), Col(), text, imode);
        editor->SetImeMode(imode);
        editor->setText(text);
    }
    return true;
}

void XnsGrid::EndEditorMode()
{
    if (!EditorMode())
        return;
    SetOptions(Options() & ~goEditing);
    SetEditorMode(false);
    const UnicodeString text = GetCells(Col(), Row());
    // Only an edit runs the form's rule: an editor closed on the text the cell held when it
    // opened changed nothing, however often it was opened and closed.
    if (OnAfterEdit && text != openedText_) {
        UnicodeString edited = text;
        OnAfterEdit(this, Row(), Col(), edited);
        if (edited != text)
            SetCells(Col(), Row(), edited);
    }
    Invalidate();
}

void XnsGrid::CancelEditByKey()
{
    if (!EditorMode())
        return;
    SetOptions(Options() & ~goEditing);
    SetEditorMode(false);
    // Escape takes the edit back: the cell holds again what it held when the editor opened,
    // and no rule of the form runs.
    if (GetCells(Col(), Row()) != openedText_)
        WriteCellWithEvent(Row(), Col(), openedText_);
    Invalidate();
}

void XnsGrid::DblClick()
{
    if (CanEdit && !EditorMode() && StatusOf(Selection().Left).Editable) {
        SetOptions(Options() | goEditing);
        SetEditorMode(true);
        return;
    }
    TStringGrid::DblClick();
}

bool XnsGrid::SelectCell(int ACol, int ARow)
{
    EndEditorMode();
    if (CheckExSelectExsist()) {
        ClearExSelectRow();
        Invalidate();
    }
    return TStringGrid::SelectCell(ACol, ARow);
}

void XnsGrid::DoExit()
{
    EndEditorMode();
    TStringGrid::DoExit();
}

void XnsGrid::ColWidthsChanged()
{
    TStringGrid::ColWidthsChanged();
    if (OnColWidthsChanged)
        OnColWidthsChanged(this);
}

// ---------------------------------------------------------------------------------------------
// Keys

void XnsGrid::KeyDown(Word& Key, TShiftState Shift)
{
    if (EditorMode()) {
        TStringGrid::KeyDown(Key, Shift);
        return;
    }
    const bool ctrl = (Shift & ssCtrl) != 0;
    const TGridRect selection = Selection();
    if (Key == 0x43 && EnableCtrlC && ctrl) {
        CopyOnClipboard(selection.Left, selection.Right, selection.Top, selection.Bottom);
        return;
    }
    if (Key == 0x56 && EnableCtrlV && ctrl) {
        PasteFromClipboard(selection.Top, selection.Left);
        return;
    }
    if (Key == VK_BACK) {
        if (CanEdit && StatusOf(Col()).Editable) {
            WriteCellWithEvent(Row(), Col(), UnicodeString());
            Invalidate();
        }
        TStringGrid::KeyDown(Key, Shift);
        return;
    }
    if (Key == 0x58 && ctrl && CanEdit) {
        CutOnClipboard(selection.Left, selection.Right, selection.Top, selection.Bottom);
        return;
    }
    // A key with Ctrl or Alt held is a command, not typing: it never empties a cell.
    if (IsTypingKey(Key) && !(Shift & (ssCtrl | ssAlt))) {
        StartEditorMode(true);
        if (Key == VK_PROCESSKEY && CanEdit && InplaceEditor())
            ClearEditorText();
    }
    TStringGrid::KeyDown(Key, Shift);
}

void XnsGrid::KeyPress(char16_t& Key)
{
    if (OnKeyPress && !OnKeyPress(this, Key))
        Key = 0; // the handler threw: the key goes no further
    if (!EditorMode() || Key == 13)
        return;
    if (aIsEdit(QChar(Key)))
        return;
    if (IsNumericType(StatusOf(Selection().Left).Type) && !aIsDigit(QChar(Key)))
        Key = 0;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

bool XnsGrid::CopyOnClipboard(int left, int right, int top, int bottom)
{
    QString text;
    for (int row = top; row <= bottom; ++row) {
        if (row > top)
            text += QChar(u'\n');
        for (int column = left; column <= right; ++column) {
            if (column > left)
                text += QChar(u'\t');
            text += GetDispCellStr(row, column);
        }
    }
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool XnsGrid::CutOnClipboard(int left, int right, int top, int bottom)
{
    const bool copied = CopyOnClipboard(left, right, top, bottom);
    ClearCellRect(Selection());
    Invalidate();
    return copied;
}

bool XnsGrid::PasteFromClipboard(int row, int column)
{
    // A paste is an edit: it needs the grid's permission, stays inside the grid, and skips
    // columns that may not be edited or would not accept the text.
    if (!CanEdit)
        return false;
    const QStringList lines = ClipboardLines(QGuiApplication::clipboard()->text());
    for (int k = 0; k < lines.size(); ++k) {
        const int targetRow = row + k;
        if (targetRow >= RowCount())
            break;
        if (lines[k].isEmpty())
            continue;
        const QStringList fields = lines[k].split(QChar(u'\t'));
        for (int j = 0; j < fields.size(); ++j) {
            const int targetColumn = column + j;
            if (targetColumn >= ColCount())
                break;
            const ColumnStatusCL& status = StatusOf(targetColumn);
            if (!status.Editable || !AcceptsText(status, fields[j]))
                continue;
            WriteCellWithEvent(targetRow, targetColumn, fields[j]);
        }
    }
    Invalidate();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void XnsGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    int column = -1;
    int row = -1;
    if (Button == mbLeft) {
        mouseDownTime_ = vcl::GetTickCount();
        if (!(Shift & ssCtrl) || !MultiSelect) {
            TStringGrid::MouseDown(Button, Shift, X, Y);
            return;
        }
        MouseToCell(X, Y, column, row);
        if (column < FixedCols() || row < FixedRows())
            return;
        std::set<int> selected;
        GetSelectRows(selected);
        if (CheckSelectRow(row)) {
            DeleteExSelectRow(row);
        } else {
            SetRow(row);
            SetCol(column);
            for (const int previous : selected)
                AddExSelectRow(previous);
            AddExSelectRow(row);
        }
        Invalidate();
        return;
    }
    if (MultiSelect) {
        MouseToCell(X, Y, column, row);
        if (column >= FixedCols() && row >= FixedRows() && CheckSelectRow(row)) {
            // A context menu acts on the whole selection: keep it across the move.
            std::set<int> selected;
            GetSelectRows(selected);
            SetRow(row);
            SetCol(column);
            TStringGrid::MouseDown(Button, Shift, X, Y);
            for (const int previous : selected)
                AddExSelectRow(previous);
            Invalidate();
            return;
        }
    }
    TStringGrid::MouseDown(Button, Shift, X, Y);
}

void XnsGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const std::uint32_t held = vcl::GetTickCount() - mouseDownTime_;
    if (held > LongMouseUpTime && OnLongMouseUp)
        OnLongMouseUp(this, Button, Shift, X, Y);
    TStringGrid::MouseUp(Button, Shift, X, Y);
}

bool XnsGrid::DoMouseWheelDown(TShiftState Shift, QPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, MousePos, handled);
    if (handled)
        return true;
    if (wheelType_ == whBorland) {
        if (Row() < RowCount() - 1)
            SetRow(Row() + 1);
    } else if (TopRow() < RowCount() - 1) {
        SetTopRow(TopRow() + 1);
    }
    return true;
}

bool XnsGrid::DoMouseWheelUp(TShiftState Shift, QPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, MousePos, handled);
    if (handled)
        return true;
    if (wheelType_ == whBorland) {
        if (Row() > FixedRows())
            SetRow(Row() - 1);
    } else if (TopRow() > FixedRows()) {
        SetTopRow(TopRow() - 1);
    }
    return true;
}
