/*
 * Draws a one-line caption on a coloured ground, with an optional border and an optional fade
 * towards black. Setters store a value and ask for a repaint; those that change the caption, the
 * font or automatic sizing first recompute the widget's size. Painting happens in two layers:
 * ground, border and perhaps text go into an off-screen image, which is copied to the widget as it
 * is or faded, and whatever must keep its full colour is drawn on top.
 */
#include "controls/AALabel.h"

#include "platform/vcl/PropertyWriter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

void DrawFrame(QPainter& painter, int width, int height, TColor color)
{
    controls::DrawOutline(painter, QPen(vcl::ResolveColor(color), 1), width, height);
}

void WriteText(QPainter& painter, const TFont& font, QPoint at, const UnicodeString& text)
{
    // The point is the top left corner of the text, but drawText expects the baseline, hence the
    // added ascent: y = 2 with an ascent of 12 draws at 14.
    painter.setFont(font.Qt);
    painter.setPen(vcl::ResolveColor(font.Color));
    painter.drawText(at.x(), at.y() + QFontMetrics(font.Qt).ascent(), text);
}

// The picture blended with the constant alpha onto black: each channel scaled by alpha / 255,
// rounded, as the system's alpha blending gives it.
QImage FadedToBlack(const QImage& picture, int alpha)
{
    // The result may share its pixels with the picture when the format already matches; the
    // non-const scanLine detaches it, so the caller's image is not altered.
    QImage faded = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            // Adding 127 rounds to the nearest: channel 3 at alpha 128 gives (384 + 127) / 255 =
            // 2, where plain division gives 1. Alpha 255 leaves a channel unchanged and 0 makes it
            // black.
            const auto scale = [alpha](int channel) { return (channel * alpha + 127) / 255; };
            line[x] = qRgb(scale(qRed(line[x])), scale(qGreen(line[x])), scale(qBlue(line[x])));
        }
    }
    return faded;
}

} // namespace

TAALabel::TAALabel(QWidget* parent) : MouseEventControl(parent)
{
    font_.Qt = font();
    AdjustBounds();
}

// For values that don't affect the label's size; those that do have setters that call
// AdjustBounds.
void TAALabel::SetAndReDraw(auto& field, auto value)
{
    vcl::StoreAndRepaint(field, value, *this, &TAALabel::ReDraw);
}

void TAALabel::SetAlphaBlend(bool value) { SetAndReDraw(alphaBlend_, value); }

void TAALabel::SetAlphaBlendValue(int value)
{
    if (value >= 0 && value <= 255)
        SetAndReDraw(alphaBlendValue_, value);
}

void TAALabel::SetStrAlphaBlend(bool value) { SetAndReDraw(strAlphaBlend_, value); }
void TAALabel::SetdX(int value) { SetAndReDraw(dX_, value); }
void TAALabel::SetdY(int value) { SetAndReDraw(dY_, value); }
void TAALabel::SetBorderStyle(TFormBorderStyle value) { SetAndReDraw(borderStyle_, value); }
void TAALabel::SetBorderColor(TColor value) { SetAndReDraw(borderColor_, value); }
void TAALabel::SetColor(TColor value) { SetAndReDraw(color_, value); }
void TAALabel::SetAlignment(TAlignment value) { SetAndReDraw(alignment_, value); }
void TAALabel::SetLayout(TTextLayout value) { SetAndReDraw(layout_, value); }

void TAALabel::SetFont(const TFont& value)
{
    font_ = value;
    AdjustBounds();
    ReDraw();
}

void TAALabel::SetCaption(const UnicodeString& value)
{
    caption_ = value;
    AdjustBounds();
    ReDraw();
}

void TAALabel::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustBounds();
    ReDraw();
}

void TAALabel::AdjustBounds()
{
    if (!autoSize_)
        return;
    const QFontMetrics metrics(font_.Qt);
    // An empty caption measures 0 wide, so the width is held at 1 or more.
    resize(std::max(1, metrics.horizontalAdvance(caption_)), metrics.height());
}

// Qt repaints what lies under a widget by itself; no nudge of the label is needed.
void TAALabel::ReDraw() { update(); }

void TAALabel::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int m = borderStyle_ != bsNone ? 2 : 0;

    if (bitmap_.size() != size())
        bitmap_ = QImage(size(), QImage::Format_RGB32);

    const QFontMetrics metrics(font_.Qt);
    const int textWidth = metrics.horizontalAdvance(caption_);
    const int textHeight = metrics.height();
    QPoint at(controls::AlignedOffset(w, textWidth, m, alignment_ == taRightJustify, alignment_ == taCenter),
              controls::AlignedOffset(h, textHeight, m, layout_ == tlBottom, layout_ == tlCenter));
    // The shift comes after the alignment, so dX and dY move the text from its aligned place.
    at += QPoint(dX_, dY_);

    QPainter offscreen(&bitmap_);
    offscreen.fillRect(bitmap_.rect(), vcl::ResolveColor(color_));
    if (borderStyle_ != bsNone)
        DrawFrame(offscreen, w, h, borderColor_);

    // Text drawn before the fade darkens with the ground; text drawn after it, straight on the
    // widget, keeps its full colour. The off-screen painter must end before the bitmap is read.
    if (alphaBlend_) {
        if (strAlphaBlend_)
            WriteText(offscreen, font_, at, caption_);
        offscreen.end();
        painter.drawImage(0, 0, FadedToBlack(bitmap_, alphaBlendValue_));
        if (!strAlphaBlend_)
            WriteText(painter, font_, at, caption_);
    } else {
        WriteText(offscreen, font_, at, caption_);
        offscreen.end();
        painter.drawImage(0, 0, bitmap_);
    }
    // Drawn again because the fade has darkened the border in the bitmap too.
    if (borderStyle_ != bsNone)
        DrawFrame(painter, w, h, borderColor_);
}
