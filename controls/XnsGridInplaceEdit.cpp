/*
 * Moves the caret by lines inside a cell's text and decides which keys the grid may still act on.
 * KeyDown passes Up and Down to CaretUp and CaretDown, which find the neighbouring line by its
 * line feeds. Key carries the result to the base class: unchanged, it can still act there; set to
 * 0, it is used up here.
 */
#include "controls/XnsGridInplaceEdit.h"

#include "controls/XnsGrid.h"

TInplaceEditEX::TInplaceEditEX(XnsGrid& grid) : TInplaceEdit(grid), xnsGrid_(grid)
{
    SetImeMode(imDontCare);
    setFrame(true);
}

namespace {

// The caret on the neighbouring line: the same column when that line is long enough, else
// its end (a carriage return before a line feed is not counted).
int CaretOnLine(int lineStart, int lineLength, int column)
{
    if (column < lineLength)
        return lineStart + column;
    // A negative length comes from an empty line ended by a bare line feed, with no carriage
    // return to leave out; the caret then goes to the line's start.
    return lineLength >= 0 ? lineStart + lineLength : lineStart;
}

} // namespace

void TInplaceEditEX::CaretDown(Word& Key, TShiftState Shift)
{
    const UnicodeString text = this->text();
    const int position = SelStart();
    const auto length = static_cast<int>(text.size());
    if (position >= length) {
        TInplaceEdit::KeyDown(Key, Shift);   // the grid moves to the next row
        return;
    }
    const int feedBefore = static_cast<int>(text.lastIndexOf(QChar(u'\n'), position));
    const int column = feedBefore >= 0 ? position - feedBefore - 1 : position;
    const int feedAfter = static_cast<int>(text.indexOf(QChar(u'\n'), position));
    if (feedAfter < 0) {
        // On the last line Down first goes to the end of the text; the next press leaves the cell.
        SetSelStart(length);
    } else {
        const int start = feedAfter + 1;
        const int nextFeed = static_cast<int>(text.indexOf(QChar(u'\n'), start));
        // With "ab\r\ncd" and the caret at 1, start is 4 and the length 6 - 4 = 2, so the caret
        // lands at 5.
        const int lineLength = nextFeed >= 0 ? nextFeed - 1 - start : length - start;
        SetSelStart(CaretOnLine(start, lineLength, column));
    }
    Key = 0;
    TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditEX::CaretUp(Word& Key, TShiftState Shift)
{
    const UnicodeString text = this->text();
    const int position = SelStart();
    if (position == 0) {
        TInplaceEdit::KeyDown(Key, Shift);   // the grid moves to the previous row
        return;
    }
    const int feed = static_cast<int>(text.lastIndexOf(QChar(u'\n'), position));
    if (feed < 0) {
        SetSelStart(0);
    } else {
        const int column = position - feed - 1;
        // lastIndexOf counts a negative start from the end of the text, so a feed at 0 must not
        // search from -1.
        const int feedBefore = feed > 0 ? static_cast<int>(text.lastIndexOf(QChar(u'\n'), feed - 1)) : -1;
        const int start = feedBefore + 1;
        const int lineLength = feed - start - 1;
        SetSelStart(CaretOnLine(start, lineLength, column));
    }
    Key = 0;
    TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditEX::KeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_DOWN:
        CaretDown(Key, Shift);
        return;
    case VK_UP:
        CaretUp(Key, Shift);
        return;
    case VK_RETURN:
        if (Shift & ssCtrl) {
            Key = 0;   // editing goes on
            return;
        }
        xnsGrid_.EndEditorMode();
        TInplaceEdit::KeyDown(Key, Shift);
        return;
    default:
        TInplaceEdit::KeyDown(Key, Shift);
        return;
    }
}
