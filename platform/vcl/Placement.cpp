#include "platform/vcl/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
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

namespace {

// A window's owner on the window system. Qt makes a window's platform window anew when an
// OpenGL-drawn view (the embedded browser) comes into it, and the new one has no owner; so
// the owner is given again each time, before the new platform window shows.
class Ownership : public QObject {
public:
    Ownership(QWidget* window, QWidget* owner) : QObject(window), window_(window), owner_(owner)
    {
        window->installEventFilter(this);
        if (owner)
            owner->installEventFilter(this);
        Apply();
    }
    ~Ownership() override
    {
        if (owner_)
            owner_->removeEventFilter(this);
    }
    Ownership(const Ownership&) = delete;
    Ownership& operator=(const Ownership&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WinIdChange)
            Apply();
        // A window minimised by the person is hidden by the window system, not closed.
        else if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous() && window_->isVisible())
            window_->close();
        return false;
    }

private:
    void Apply()
    {
        QWindow* const handle = window_->windowHandle();
        if (!handle)
            return;
        if (owner_)
            owner_->winId();
        handle->setTransientParent(owner_ ? owner_->windowHandle() : nullptr);
    }

    QWidget* window_;
    QPointer<QWidget> owner_;
};

} // namespace

QWidget* OwnerNow(QWidget* owner)
{
    QWidget* const modal = QApplication::activeModalWidget();
    return modal ? modal : owner;
}

void ShowBesideModal(QWidget* window, QWidget* owner)
{
    for (QObject* child : window->children())
        if (auto* before = dynamic_cast<Ownership*>(child))
            delete before;
    if (QWidget* const now = OwnerNow(owner); now != window)
        owner = now;
    window->winId(); // its platform window, which takes the owner
    // A window owned by the modal one is not blocked by it.
    new Ownership(window, owner != window ? owner : nullptr);
    window->show();
}

} // namespace vcl
