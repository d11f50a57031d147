#pragma once
// The screens a remembered window place is checked against.
#include <QRect>

namespace Tavrel {

// Whether some screen's work area shows part of the rectangle.
[[nodiscard]] bool IsOnSomeScreen(const QRect& bounds);
// A place that no screen shows any more (a monitor unplugged) moved, at its size, into the
// work area of the screen nearest to it; a place that some screen shows, unchanged.
QRect OntoNearestScreen(const QRect& bounds);

} // namespace Tavrel
