// Qt key and mouse events as VCL hands them to a control: virtual key codes, the characters
// that follow as key-presses, the shift state and the mouse button.
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    Word virtualKey;
    // Empty where no key-press may follow, as for Down, F2 or Alt with a letter.
    QString characters;
};

} // namespace

TEST(VirtualKeys, KeyEventsGiveTheWindowsCodeAndTheTypedCharacters)
{
    // The text put into the event is not always what comes out: Ctrl+Enter and Esc bring none yet
    // expect 10 and 27, while Alt+A brings "a" and expects none. Shift leaves the code of A at
    // 0x41 and changes only the character. The keypad modifier moves 7 from 0x37 to VK_NUMPAD0 + 7
    // and minus from 0xBD to VK_SUBTRACT, with the same characters.
    const KeyCase cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, u"a"_qs, 0x41, u"a"_qs},
        {"shifted letter", Qt::Key_A, Qt::ShiftModifier, u"A"_qs, 0x41, u"A"_qs},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, u"\x03"_qs, 0x43, QString(QChar(3))},
        {"Alt+letter", Qt::Key_A, Qt::AltModifier, u"a"_qs, 0x41, QString()},
        {"digit", Qt::Key_7, Qt::NoModifier, u"7"_qs, 0x37, u"7"_qs},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, u"7"_qs, VK_NUMPAD0 + 7, u"7"_qs},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, u"-"_qs, VK_SUBTRACT, u"-"_qs},
        {"minus", Qt::Key_Minus, Qt::NoModifier, u"-"_qs, 0xBD, u"-"_qs},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, u"\b"_qs, VK_BACK, QString(QChar(8))},
        {"Enter", Qt::Key_Return, Qt::NoModifier, u"\r"_qs, VK_RETURN, QString(QChar(13))},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, QString(), VK_RETURN, QString(QChar(10))},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, QString(), VK_ESCAPE, QString(QChar(27))},
        {"Down", Qt::Key_Down, Qt::NoModifier, QString(), VK_DOWN, QString()},
        {"F2", Qt::Key_F2, Qt::NoModifier, QString(), VK_F1 + 1, QString()},
        // Text no key stands for comes as the input method's key, as on Windows.
        {"Japanese text", Qt::Key_unknown, Qt::NoModifier, u"あ"_qs, VK_PROCESSKEY, u"あ"_qs},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        // The loop runs on after a failed row, so the name tells which one it was.
        EXPECT_EQ(vcl::VirtualKeyOf(event), c.virtualKey) << c.name;
        EXPECT_EQ(vcl::CharactersOf(event), c.characters) << c.name;
    }
}

TEST(VirtualKeys, ShiftStateCarriesModifiersAndHeldButtons)
{
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(vcl::ShiftStateOf(key), ssShift | ssCtrl);

    // The first button is the one that caused the event, the second the set held down. The state
    // is compared whole, so a flag too many fails as well.
    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                            Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(vcl::ShiftStateOf(press), ssAlt | ssRight);
    // Only the event type tells this from a plain left press, so ssDouble has to come from there.
    const QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(vcl::ShiftStateOf(twice), ssLeft | ssDouble);
}

TEST(VirtualKeys, MouseButtonsAsVclNamesThem)
{
    EXPECT_EQ(vcl::MouseButtonOf(Qt::LeftButton), mbLeft);
    EXPECT_EQ(vcl::MouseButtonOf(Qt::RightButton), mbRight);
    EXPECT_EQ(vcl::MouseButtonOf(Qt::MiddleButton), mbMiddle);
    EXPECT_EQ(vcl::MouseButtonOf(Qt::BackButton), mbLeft);
}
