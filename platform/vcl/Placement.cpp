#include "platform/vcl/Placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vcl {

QRect WorkArea(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// Places the client area, as the saved places are, not the frame that move() places.
void PlaceClientAt(QWidget* window, const QPoint& topLeft)
{
    window->setGeometry(QRect(topLeft, window->size()));
}

} // namespace

void CentreOnScreen(QWidget* window)
{
    const QRect area = WorkArea(window);
    PlaceClientAt(window, {area.x() + (area.width() - window->width()) / 2,
                           area.y() + (area.height() - window->height()) / 2});
}

void CentreOver(QWidget* window, const QWidget* owner)
{
    if (!owner || owner == window) {
        CentreOnScreen(window);
        return;
    }
    PlaceClientAt(window, owner->geometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

void ShowBesideModal(QWidget* window)
{
    window->winId(); // its platform window, whose owner is set below
    QWidget* const modal = QApplication::activeModalWidget();
    // A window owned by the modal one is not blocked by it.
    window->windowHandle()->setTransientParent(modal && modal != window ? modal->windowHandle() : nullptr);
    window->show();
}

} // namespace vcl
