// Keys in the grid: VCL's order through the controls' key route, then the grid's moves.
#include "platform/vcl/Grids.h"

#include "platform/vcl/GridsAxis.h"

#include <algorithm>

// The grid as the key route sees it: it keeps Return and Escape, and each key-press goes
// to the open editor or opens it, or else to the grid's own KeyPress.
class GridKeys : public vcl::KeyTarget {
public:
    explicit GridKeys(TStringGrid& grid) : grid_(grid) {}

    QWidget& KeyWidget() override { return grid_; }
    bool WantsDialogKey(Word) const override { return true; }
    void KeyDown(Word& Key, TShiftState Shift) override { grid_.KeyDown(Key, Shift); }
    void KeyPress(char16_t& Key) override
    {
        // RouteCharacter delivers the character in full, to the editor or to the grid, so Key is
        // cleared to leave the route nothing more to do with it.
        grid_.RouteCharacter(QChar(Key));
        Key = 0;
    }
    void KeyUp(Word&, TShiftState) override {}
    void NativeKeyPress(QKeyEvent&) override {}
    void NativeKeyRelease(QKeyEvent&) override {}
    void NativeInputMethod(QInputMethodEvent&) override {}

private:
    TStringGrid& grid_;
};

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    vcl::CallFromQt([&] {
        GridKeys keys(*this);
        vcl::RouteKeyPress(keys, *event);
    });
}

void TStringGrid::inputMethodEvent(QInputMethodEvent* event)
{
    vcl::CallFromQt([&] {
        GridKeys keys(*this);
        vcl::RouteInputMethod(keys, *event);
        event->accept();
    });
}

void TStringGrid::RouteCharacter(QChar character)
{
    if (editor_ && editor_->isVisible()) {
        editor_->TypeCharacter(character);
        return;
    }
    // Backspace (8) and everything from the space (0x20) up open the editor. Return (13), Tab (9)
    // and Escape (27) lie below and go on to KeyPress.
    const bool opensEditor = character.unicode() == 8 || character.unicode() >= 0x20;
    if ((options_ & goEditing) && opensEditor) {
        ShowEditor();
        // ShowEditor can refuse, for instance in a row-select grid; the character then falls
        // through to the grid's own KeyPress. When it opens, the same character is typed into it,
        // so the first keystroke isn't lost.
        if (editor_ && editor_->isVisible()) {
            editor_->TypeCharacter(character);
            return;
        }
    }
    char16_t key = character.unicode();
    KeyPress(key);
}

void TStringGrid::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown && !OnKeyDown(this, Key, Shift))
        Key = 0; // the handler threw: the key goes no further
    if (Key == 0)
        return;
    const bool ctrl = (Shift & ssCtrl) != 0;
    // Shift keeps the selection's anchor only where ranges are allowed; otherwise each move
    // selects a single cell.
    const bool extend = (Shift & ssShift) && (options_ & goRangeSelect);
    int column = curCol_;
    int row = curRow_;
    switch (Key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    // A page is the count of visible rows, but at least 1, so the key still moves when no row
    // fits. With 5 rows visible, row 12 goes to row 7.
    case VK_PRIOR: row -= std::max(1, VisibleRowCount()); break;
    case VK_NEXT: row += std::max(1, VisibleRowCount()); break;
    case VK_LEFT:
        // With whole rows selected the current column has no meaning for the user, so Left and
        // Right scroll the view by one column and leave the current cell alone.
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
    // The switch may step outside the grid; the clamp brings it back. Down on row 9 of 10 gives
    // 10, which becomes 9 again, so no move follows and neither OnSelectCell nor OnClick is
    // raised. std::clamp needs its lower bound no greater than the upper, so at least one column
    // and one row must not be fixed.
    column = std::clamp(column, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (column != curCol_ || row != curRow_)
        MoveCurrent(column, row, extend);
}

void TStringGrid::KeyPress(char16_t& Key)
{
    if (OnKeyPress && !OnKeyPress(this, Key))
        Key = 0; // the handler threw: the key goes no further
    // Return opens the editor or closes it, also when typed in the editor, whose KeyPress calls
    // this one. With goAlwaysShowEditor the key is left as it is.
    if (Key == 13 && (options_ & goEditing) && !(options_ & goAlwaysShowEditor)) {
        SetEditorMode(!editorMode_);
        Key = 0;
    }
}
