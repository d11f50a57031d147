#pragma once
// Keys as VCL hands them to a control: a key-down with the Windows virtual key code and the
// shift state, then one key-press per typed character. VirtualKeyOf translates Qt's key
// events into that code so that key rules written against it apply unchanged.
#include <QString>
#include <Qt>

#include <cstdint>

class QKeyEvent;
class QInputEvent;

using Word = std::uint16_t;

inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
inline constexpr Word VK_MENU = 0x12;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
inline constexpr Word VK_NUMPAD0 = 0x60;
inline constexpr Word VK_MULTIPLY = 0x6A;
inline constexpr Word VK_ADD = 0x6B;
inline constexpr Word VK_SUBTRACT = 0x6D;
inline constexpr Word VK_DECIMAL = 0x6E;
inline constexpr Word VK_DIVIDE = 0x6F;
inline constexpr Word VK_F1 = 0x70;
inline constexpr Word VK_PROCESSKEY = 0xE5;

// Shift state bits, as VCL's TShiftState.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;
inline constexpr TShiftState ssDouble = 1u << 6;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

namespace vcl {

// The virtual key code of a key event (0 when it has none, e.g. a bare input-method key).
Word VirtualKeyOf(const QKeyEvent& event);
// The characters that follow a key-down as key-presses: the typed text, Ctrl with a letter as
// its control character (Ctrl+C is 3), Backspace 8, Tab 9, Enter 13, Esc 27; none with Alt.
QString CharactersOf(const QKeyEvent& event);
// Shift, Alt and Ctrl of an input event, plus the mouse buttons held.
TShiftState ShiftStateOf(const QInputEvent& event);
// The VCL button of a Qt mouse button; any other button counts as the left one.
TMouseButton MouseButtonOf(Qt::MouseButton button);

} // namespace vcl
