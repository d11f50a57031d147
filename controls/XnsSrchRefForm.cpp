/*
 * Counts the users of the shared list window, builds and frees it, and turns what happens in it
 * into calls on Owner. One event filter does the routing from two places: it stays on the list and
 * its viewport, and sits on the application too while the window shows, which is how presses
 * elsewhere are noticed. Without an Owner the filter handles nothing. Calls of CreateRefForm and
 * DeleteRefForm must balance, since the count alone decides when the window goes.
 */
#include "controls/XnsSrchRefForm.h"

#include "controls/XnsSrchItemEdit.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

struct SharedWindow {
    std::unique_ptr<XnsSrchRefForm> form;
    int users = 0;
};

SharedWindow& Shared()
{
    static SharedWindow shared;
    return shared;
}

} // namespace

XnsSrchRefForm::XnsSrchRefForm()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus),
      list_(new QListWidget(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->setMinimumSize(1, 1);   // the window's height is counted in rows, however few
    list_->setFrameShape(QFrame::Box);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setMouseTracking(true);
    list_->setUniformItemSizes(true);
    list_->viewport()->setMouseTracking(true);
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
}

XnsSrchRefForm& XnsSrchRefForm::CreateRefForm()
{
    SharedWindow& shared = ::Shared();
    // Also true after the last user has left and the form was freed, so a later edit gets a new
    // window.
    if (!shared.form)
        shared.form = std::make_unique<XnsSrchRefForm>();
    ++shared.users;
    return *shared.form;
}

void XnsSrchRefForm::DeleteRefForm()
{
    SharedWindow& shared = ::Shared();
    // With two users the first call leaves 1 and keeps the window, the second reaches 0 and frees
    // it. A surplus call would give -1, so the count is put back to 0 for the next CreateRefForm.
    if (--shared.users < 1) {
        shared.users = 0;
        shared.form.reset();
    }
}

XnsSrchRefForm* XnsSrchRefForm::Shared() { return ::Shared().form.get(); }

void XnsSrchRefForm::showEvent(QShowEvent* event)
{
    QApplication::instance()->installEventFilter(this);
    QWidget::showEvent(event);
}

void XnsSrchRefForm::hideEvent(QHideEvent* event)
{
    QApplication::instance()->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool XnsSrchRefForm::eventFilter(QObject* watched, QEvent* event)
{
    if (!Owner)
        return QWidget::eventFilter(watched, event);
    if (watched != list_ && watched != list_->viewport()) {
        // Seen through the application: the press is never consumed here.
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // Presses in this window, on the edit or on a child of it such as the drop button leave
        // the list open. Objects that are no widgets are passed over.
        if (widget && widget->window() != this && widget != Owner && !Owner->isAncestorOf(widget))
            Owner->HideRefList();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == list_->viewport()) {
            Owner->ListMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            // Consumed, so the list box does no selecting of its own: the edit decides which row a
            // mouse position means.
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == list_->viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            Owner->ListMouseDown(vcl::MouseButtonOf(mouse->button()), vcl::ShiftStateOf(*mouse), at.x(), at.y());
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key the edit does not swallow here is handed on as characters, one call for each.
        // Either way the list box never sees it.
        if (Owner->ListKeyDown(vcl::VirtualKeyOf(*key)))
            return true;
        for (const QChar character : vcl::CharactersOf(*key))
            Owner->ListKeyPress(character.unicode());
        return true;
    }
    case QEvent::FocusIn:
        Owner->setFocus();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
