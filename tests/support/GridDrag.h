#pragma once
// Drags and clicks on a grid with real mouse events on its client area. DragGrid: a left press,
// one move with the button held for each vertical distance from the press (a few pixels to the
// side, and never above the client area's top, so that a move far up stays over the titles),
// then the release where the press was.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace testing_support {

inline void SendGridMouse(QAbstractScrollArea& grid, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &event);
}

inline void DragGrid(QAbstractScrollArea& grid, QPoint start, const std::vector<int>& moves)
{
    SendGridMouse(grid, QEvent::MouseButtonPress, start);
    for (const int dy : moves)
        SendGridMouse(grid, QEvent::MouseMove, QPoint(start.x() + 4, std::max(start.y() + dy, 5)));
    SendGridMouse(grid, QEvent::MouseButtonRelease, start);
}

// A drag along the titles: a left press at `start`, one move with the button held to `dx`
// pixels right of it (left when negative), and the release there.
inline void DragGridAcross(QAbstractScrollArea& grid, QPoint start, int dx)
{
    SendGridMouse(grid, QEvent::MouseButtonPress, start);
    SendGridMouse(grid, QEvent::MouseMove, start + QPoint(dx, 0));
    SendGridMouse(grid, QEvent::MouseButtonRelease, start + QPoint(dx, 0));
}

// A double click with the left button: press, release, the second press, release.
inline void DoubleClickGrid(QAbstractScrollArea& grid, QPoint at)
{
    SendGridMouse(grid, QEvent::MouseButtonPress, at);
    SendGridMouse(grid, QEvent::MouseButtonRelease, at);
    SendGridMouse(grid, QEvent::MouseButtonDblClick, at);
    SendGridMouse(grid, QEvent::MouseButtonRelease, at);
}

} // namespace testing_support
