#pragma once
// A drag on a grid with real mouse events on its client area: a left press, one move with the
// button held for each vertical distance from the press (a few pixels to the side, and never
// above the client area's top, so that a move far up stays over the titles), then the release
// where the press was.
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

} // namespace testing_support
