#pragma once
// Enter in a many-line memo among one-line inputs (a goods description, a destination's
// details): at the very start of the text, or on an empty last line, it moves on to the next
// input as Enter does in the others, so that the Enter walk passes the memo without leaving
// empty lines in it; anywhere else it breaks the line.
#include "platform/vcl/VirtualKeys.h"

class QPlainTextEdit;
class QWidget;

namespace Tavrel {

// The memo's key-down: Enter without Shift or Ctrl in an editable memo whose caret stands at
// the start of its text or on an empty last line moves the focus to the window's next tab stop
// and consumes the key. True when it did.
bool MoveOnFromMemoByEnter(QWidget& window, const QPlainTextEdit& memo, Word& Key, TShiftState Shift);

// The memo's key press: the line break of an Enter that moved the focus away is dropped (the
// character still reaches the memo after its key-down).
void DropEnterThatLeftMemo(const QPlainTextEdit& memo, char16_t& Key);

} // namespace Tavrel
