#pragma once
// The screens a remembered window place is checked against.
#include <QRect>

class QWidget;

namespace Tavrel {

// Whether some screen's work area shows part of the rectangle.
[[nodiscard]] bool IsOnSomeScreen(const QRect& bounds);
// The work area (the screen less its panels) of the window's screen, or the primary one.
QRect WorkArea(const QWidget* form);

} // namespace Tavrel
