/*
 * Translates Qt's key, mouse and modifier data into the Windows values that VCL-style handlers
 * work with. The functions share no state; each answer depends only on the event or button passed
 * in. A key's code and its characters are worked out separately, since a key such as Shift has a
 * code but types nothing. When there is nothing to report, the code is 0 and the characters are
 * empty.
 */
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vcl {

namespace {

// Qt's key value follows the character, so Shift can change it, while the Windows code belongs to
// the key: semicolon and colon both give 0xBA. The result 0 tells VirtualKeyOf that the key is not
// listed here.
Word PunctuationKey(int key)
{
    switch (key) {
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period: case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash: case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: case Qt::Key_At: return 0xC0;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash: case Qt::Key_Bar: case Qt::Key_yen: return 0xDC;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: case Qt::Key_AsciiCircum: return 0xDE;
    default: return 0;
    }
}

} // namespace

Word VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<Word>((keypad ? VK_NUMPAD0 : 0x30) + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<Word>(0x41 + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    // Asked before PunctuationKey, which would turn the keypad's minus into 0xBD, the code of the
    // main key. Keypad keys not listed, such as Enter and the arrows, go on to the table below.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
    }
    if (const Word punctuation = PunctuationKey(key))
        return punctuation;
    // Text that no key of the keyboard stands for (Japanese committed by an input method that
    // sends it as key presses) comes as the input method's key, as on Windows: a control that
    // starts editing on a typing key starts on it too.
    const QString text = event.text();
    // The bound of 0x80 keeps plain ASCII text from being reported as the input method's key.
    if (!text.isEmpty() && text.at(0).unicode() >= 0x80 && text.at(0).isPrint())
        return VK_PROCESSKEY;
    return 0;
}

QString CharactersOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Tested first, so Alt together with Ctrl, or with a key such as Return, gives no characters
    // either.
    if (modifiers.testFlag(Qt::AltModifier))
        return {};
    switch (event.key()) {
    case Qt::Key_Backspace: return QString(QChar(0x08));
    case Qt::Key_Tab: case Qt::Key_Backtab: return QString(QChar(0x09));
    case Qt::Key_Return: case Qt::Key_Enter:
        return QString(QChar(modifiers.testFlag(Qt::ControlModifier) ? 0x0A : 0x0D));
    case Qt::Key_Escape: return QString(QChar(0x1B));
    default: break;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Ctrl with a letter gives the control character of its place in the alphabet: Ctrl+A is
        // 1, Ctrl+C is 3, Ctrl+Z is 26. Ctrl with other keys, apart from those handled above,
        // gives nothing.
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QString(QChar(event.key() - Qt::Key_A + 1));
        return {};
    }
    QString characters;
    for (const QChar ch : event.text())
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F)
            characters += ch;
    return characters;
}

TShiftState ShiftStateOf(const QInputEvent& event)
{
    TShiftState state = 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ShiftModifier))
        state |= ssShift;
    if (modifiers.testFlag(Qt::AltModifier))
        state |= ssAlt;
    if (modifiers.testFlag(Qt::ControlModifier))
        state |= ssCtrl;
    // Only mouse events carry buttons; for a key event the state ends with the modifiers.
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(&event)) {
        // On a release, Qt's buttons() no longer holds the button let go, so button() is added to
        // report it. For a move button() is empty and adds nothing.
        const Qt::MouseButtons buttons = mouse->buttons() | mouse->button();
        if (buttons.testFlag(Qt::LeftButton))
            state |= ssLeft;
        if (buttons.testFlag(Qt::RightButton))
            state |= ssRight;
        if (buttons.testFlag(Qt::MiddleButton))
            state |= ssMiddle;
        if (mouse->type() == QEvent::MouseButtonDblClick)
            state |= ssDouble;
    }
    return state;
}

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Any other button, and no button at all, counts as the left one.
    default: return mbLeft;
    }
}

} // namespace vcl
