/*
 * Turns mouse events on a photo into whichever callbacks are set, then passes them to TImage; a
 * right press that OnRightDown takes stops here.
 */
#include "movements/PhotoSlotImage.h"

#include <QMouseEvent>

void TPhotoImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && OnRightDown) {
        OnRightDown(event->globalPosition().toPoint());
        return;
    }
    TImage::mousePressEvent(event);
}

void TPhotoImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
    TImage::mouseReleaseEvent(event);
}

// Qt sends a release after each press, so a double click on the image also runs OnClick, before
// and after OnDblClick.
void TPhotoImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
    TImage::mouseDoubleClickEvent(event);
}
