/*
 * Forwards mouse events on a picture to optional callbacks, run through vcl::CallFromQt, and hands
 * everything but a handled right press on to TImage.
 */
#include "imaging/ClickImage.h"

#include "platform/vcl/EventBoundary.h"

#include <QMouseEvent>

void TClickImage::mousePressEvent(QMouseEvent* event)
{
    // Without a callback a right press falls through to TImage like the other buttons.
    if (event->button() == Qt::RightButton && OnRightDown) {
        const QPoint at = event->globalPosition().toPoint();
        vcl::CallFromQt([&] { OnRightDown(at); });
        return;
    }
    TImage::mousePressEvent(event);
}

void TClickImage::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the picture cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        vcl::CallFromQt([&] { OnClick(); });
    TImage::mouseReleaseEvent(event);
}

void TClickImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        vcl::CallFromQt([&] { OnDblClick(); });
    TImage::mouseDoubleClickEvent(event);
}
