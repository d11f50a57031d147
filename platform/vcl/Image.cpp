/*
 * Draws the held picture at its own size or stretched to the widget, with the setters and
 * PictureChanged asking for a repaint and, under autoSize_, fitting the widget to the picture.
 */
#include "platform/vcl/Image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::PictureChanged()
{
    if (autoSize_ && picture_.HasGraphic())
        resize(picture_.Width(), picture_.Height());
    update();
}

void TImage::SetAutoSize(bool value)
{
    autoSize_ = value;
    PictureChanged();
}

void TImage::SetStretch(bool value)
{
    stretch_ = value;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (!picture_.HasGraphic())
        return;
    QPainter painter(this);
    const QRect target = stretch_ ? rect() : QRect(0, 0, picture_.Width(), picture_.Height());
    if (picture_.IsBitmap()) {
        painter.drawImage(target, picture_.BitmapView());
        return;
    }
    const TMetafile& metafile = picture_.MetafileView();
    // A metafile is drawn from a point, not into a rectangle, so the painter is scaled instead: a
    // widget 200 wide and a metafile 100 wide give 2.0. Zero sizes are kept out of the division.
    if (stretch_ && metafile.Width > 0 && metafile.Height > 0)
        painter.scale(static_cast<double>(width()) / metafile.Width,
                      static_cast<double>(height()) / metafile.Height);
    painter.drawPicture(0, 0, metafile.Picture);
}
