/*
 * Turns mouse presses on a thin strip into drag reports, and lets a tool window carry a form under
 * such a strip. A press notes where it began, moves beyond the platform's drag distance start the
 * drag and go out through OnDragMove, and the release ends it through OnDragDrop. What a drag does
 * to the form is left to those two handlers.
 */
#include "mainwindow/DockGrabber.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TDockGrabber::TDockGrabber(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setCursor(Qt::SizeAllCursor);
}

void TDockGrabber::paintEvent(QPaintEvent* /*event*/)
{
    // A shaded strip with two raised lines across, the grip of a docked tool window.
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window).darker(112));
    for (const int y : {3, 7}) {
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(3, y, width() - 4, y);
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(3, y + 1, width() - 4, y + 1);
    }
}

// Only the left button arms a drag. The offset's y is negative because the strip lies above the
// form: a press 5 pixels down the 12-pixel strip gives -7.
void TDockGrabber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressAt_ = event->globalPosition().toPoint();
    // The form lies right below the strip, in the same parent.
    grabOffset_ = event->position().toPoint() + QPoint(0, -height());
}

void TDockGrabber::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    const QPoint at = event->globalPosition().toPoint();
    // The distance counts only until the drag has begun, so coming back near the start point does
    // not silence the reports.
    if (!dragging_ && (at - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    if (OnDragMove)
        OnDragMove(at);
}

void TDockGrabber::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (!dragging_)
        return;
    // Cleared before the handler runs, which therefore finds the strip idle.
    dragging_ = false;
    if (OnDragDrop)
        OnDragDrop(event->globalPosition().toPoint());
}

TDockFloatWindow::TDockFloatWindow(QWidget* owner, QWidget* form) : QWidget(owner, Qt::Tool)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    grabber_ = new TDockGrabber(this);
    layout->addWidget(grabber_);
    setWindowTitle(form->windowTitle());
}

void TDockFloatWindow::Hold(QWidget* form)
{
    // Qt::Widget clears the window flags, so the form is embedded here instead of staying a
    // window.
    form->setParent(this, Qt::Widget);
    layout()->addWidget(form);
    setWindowTitle(form->windowTitle());
}
