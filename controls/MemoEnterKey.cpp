/*
 * Splits one Enter between two handlers: the key-down moves the focus and clears the key, and the
 * key press that follows recognises this by the focus having left the memo.
 */
#include "controls/MemoEnterKey.h"

#include "platform/vcl/Controls.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace Tavrel {

bool MoveOnFromMemoByEnter(QWidget& window, const QPlainTextEdit& memo, Word& Key, TShiftState Shift)
{
    if (Key != VK_RETURN || (Shift & (ssShift | ssCtrl)) || memo.isReadOnly())
        return false;
    const QTextCursor caret = memo.textCursor();
    const QTextBlock last = memo.document()->lastBlock();
    const bool atStart = caret.position() == 0;
    const bool onEmptyLastLine = caret.block() == last && last.text().isEmpty();
    // The focus moves only once the caret test has passed; if FocusNextTabStop gives false, the
    // key stays unconsumed.
    if (!(atStart || onEmptyLastLine) || !vcl::FocusNextTabStop(window, true))
        return false;
    Key = 0;
    return true;
}

void DropEnterThatLeftMemo(const QPlainTextEdit& memo, char16_t& Key)
{
    if ((Key == u'\r' || Key == u'\n') && memo.window()->focusWidget() != &memo)
        Key = 0;
}

} // namespace Tavrel
