/*
 * Paints in layers: the picture first, then the frame, then the centre cross, so the lines stay on
 * top and keep clear of the picture's opacity, scale and angle. The setters share one helper that
 * stores the value and is given Invalidate for the repaint, while SetPicture repaints directly.
 */
#include "controls/nsPaintBox.h"

#include "platform/vcl/PropertyWriter.h"

#include <QPainter>

TnsPaintBox::TnsPaintBox(QWidget* parent) : MouseEventControl(parent) {}

void TnsPaintBox::SetAndInvalidate(auto& field, auto value)
{
    vcl::StoreAndRepaint(field, value, *this, &TnsPaintBox::Invalidate);
}

void TnsPaintBox::SetPicture(const TPicture& value)
{
    picture_ = value;
    repaint();
}

void TnsPaintBox::SetScale(float value) { SetAndInvalidate(scale_, value); }
void TnsPaintBox::SetAngle(float value) { SetAndInvalidate(angle_, value); }
void TnsPaintBox::SetAlpha(float value) { SetAndInvalidate(alpha_, value); }
void TnsPaintBox::SetFrame(bool value) { SetAndInvalidate(frame_, value); }
void TnsPaintBox::SetFrameColor(TColor value) { SetAndInvalidate(frameColor_, value); }
void TnsPaintBox::SetCenterLine(bool value) { SetAndInvalidate(centerLine_, value); }
void TnsPaintBox::SetCenterLineColor(TColor value) { SetAndInvalidate(centerLineColor_, value); }

void TnsPaintBox::DrawGdiPlus(QPainter& painter, const QImage& image, float scale, float angle) const
{
    const int w = image.width();
    const int h = image.height();
    painter.save();
    painter.setOpacity(std::clamp(alpha_, 0.0f, 1.0f));
    // Each step applies before the previous one: turned about the image's centre, then
    // scaled, then moved to the box's centre.
    painter.translate(width() / 2, height() / 2);
    painter.scale(scale, scale);
    painter.rotate(angle);
    // The image is laid around the origin, which the steps above put at the box's centre. Halves
    // are cut to whole pixels: a width of 5 starts at -2 and covers -2 to 2.
    painter.drawImage(QRect(w / -2, h / -2, w, h), image, QRect(0, 0, w, h));
    painter.restore();
}

void TnsPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a usable bitmap the picture is left out, but the frame and the cross are still
    // drawn.
    if (picture_.IsBitmap() && !picture_.BitmapView().isNull())
        DrawGdiPlus(painter, picture_.BitmapView(), scale_, angle_);
    if (frame_) {
        painter.setPen(vcl::ResolveColor(frameColor_));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the given size, so the full width and
        // height would put the right and bottom sides outside the box.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
    if (centerLine_) {
        painter.setPen(vcl::ResolveColor(centerLineColor_));
        painter.drawLine(width() / 2, 0, width() / 2, height() - 1);
        painter.drawLine(0, height() / 2, width() - 1, height() / 2);
    }
}
