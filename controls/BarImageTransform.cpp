// Turning a bitmap by quarter turns and mirroring it, pixel for pixel.
#include "controls/BarImage.h"

namespace {

// Turned reads its pixels as 32-bit QRgb values, so another format has to be converted first.
QImage AsArgb(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 ? image
                                                    : image.convertToFormat(QImage::Format_ARGB32);
}

// The image turned clockwise by 90, 180 or 270 degrees.
QImage Turned(const QImage& source, int angle)
{
    const QImage old = AsArgb(source);
    const int w = old.width();
    const int h = old.height();
    QImage turned = angle == 180 ? QImage(w, h, QImage::Format_ARGB32) : QImage(h, w, QImage::Format_ARGB32);
    // A new image starts with a default resolution; carrying over the old one keeps text measured
    // on the bitmap at its size.
    turned.setDotsPerMeterX(old.dotsPerMeterX());
    turned.setDotsPerMeterY(old.dotsPerMeterY());
    for (int y = 0; y < turned.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(turned.scanLine(y));
        for (int x = 0; x < turned.width(); ++x) {
            int ox = 0;
            int oy = 0;
            switch (angle) {
            // Each new pixel looks up its old one: at 90 degrees the new top left (0, 0) takes the
            // old bottom left (0, h - 1).
            case 90: ox = y; oy = h - 1 - x; break;
            case 180: ox = w - 1 - x; oy = h - 1 - y; break;
            default: ox = w - 1 - y; oy = x; break; // 270
            }
            line[x] = reinterpret_cast<const QRgb*>(old.constScanLine(oy))[ox];
        }
    }
    return turned;
}

} // namespace

// Angle 0 and pictures other than a bitmap are left alone. A quarter turn also swaps the control's
// sides, 200 by 100 becoming 100 by 200.
void TBarImage::TurnBitmap(int angle)
{
    if (!Picture().IsBitmap() || FBarPicture != picBMP)
        return;
    if (angle != 90 && angle != 180 && angle != 270)
        return;
    QImage& bitmap = Picture().Bitmap();
    bitmap = Turned(bitmap, angle);
    if (angle != 180)
        resize(height(), width());
    update();
}

// Turns first and mirrors second; UnrotateBitmap relies on this order.
void TBarImage::RotateBitmap(int angle)
{
    TurnBitmap(angle);
    ReverseBitmap();
}

void TBarImage::UnrotateBitmap(int angle)
{
    // The exact inverse of RotateBitmap: mirror back first, then turn back.
    ReverseBitmap();
    // 90 is undone by 270 and 180 by itself; 0 stays 0, which TurnBitmap ignores.
    TurnBitmap((360 - angle) % 360);
}

// Mirrors left to right. Doing it twice restores the image, so the same method serves both
// directions.
void TBarImage::ReverseBitmap()
{
    if (!Picture().IsBitmap() || FBarPicture != picBMP || !FReverse)
        return;
    QImage& bitmap = Picture().Bitmap();
    bitmap = AsArgb(bitmap).mirrored(true, false);
}
