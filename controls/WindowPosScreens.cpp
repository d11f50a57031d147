#include "controls/WindowPosScreens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace Tavrel {

namespace {

// How far apart two rectangles lie, along each axis; 0 on an axis where they overlap.
long long Distance(const QRect& a, const QRect& b)
{
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

// The start that keeps an extent inside [first, first + room): the far edge first, then the
// near one, so that a window larger than the room keeps its top or left edge in sight.
int Inside(int start, int extent, int first, int room)
{
    return std::max(first, std::min(start, first + room - extent));
}

} // namespace

bool IsOnSomeScreen(const QRect& bounds)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return true; // nothing to judge by: keep the place
    for (const QScreen* screen : screens)
        if (screen->availableGeometry().intersects(bounds))
            return true;
    return false;
}

QRect OntoNearestScreen(const QRect& bounds)
{
    if (IsOnSomeScreen(bounds))
        return bounds;
    QRect nearest;
    long long best = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (const long long d = Distance(area, bounds); d < best) {
            best = d;
            nearest = area;
        }
    }
    QRect moved = bounds;
    moved.moveTo(Inside(bounds.x(), bounds.width(), nearest.x(), nearest.width()),
                 Inside(bounds.y(), bounds.height(), nearest.y(), nearest.height()));
    return moved;
}

} // namespace Tavrel
