/*
 * Measures text with the canvas's own font and draws through a borrowed QPainter that Attach puts
 * in place for a scope. Drawing calls that use a font, pen or brush hand it to the painter afresh,
 * so a change to those fields shows from the next call on.
 */
#include "platform/vcl/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

TCanvas::TCanvas(const QPaintDevice* metricsDevice) : metricsDevice_(metricsDevice) {}

namespace {

QFontMetrics MetricsFor(const QFont& font, const QPaintDevice* device)
{
    // QFontMetrics takes a non-const device but only reads its resolution.
    return device ? QFontMetrics(font, const_cast<QPaintDevice*>(device)) : QFontMetrics(font);
}

} // namespace

int TCanvas::TextWidth(const UnicodeString& text) const
{
    return MetricsFor(Font.Qt, metricsDevice_).horizontalAdvance(text);
}

int TCanvas::TextHeight(const UnicodeString&) const
{
    // The line height of the font, whatever the text; an empty string has it too.
    return MetricsFor(Font.Qt, metricsDevice_).height();
}

void TCanvas::TextOut(int x, int y, const UnicodeString& text)
{
    if (!painter_ || text.isEmpty())
        return;
    const QFontMetrics metrics = MetricsFor(Font.Qt, metricsDevice_);
    painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                       vcl::ResolveColor(Brush.Color));
    painter_->setFont(Font.Qt);
    painter_->setPen(vcl::ResolveColor(Font.Color));
    // drawText wants the baseline, while y is the top of the text: with y 10 and an ascent of 9
    // the baseline is 19.
    painter_->drawText(QPoint(x, y + metrics.ascent()), text);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (!painter_ || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    painter_->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()),
                       vcl::ResolveColor(Brush.Color));
}

void TCanvas::Polyline(const std::vector<QPoint>& points)
{
    if (!painter_ || points.size() < 2)
        return;
    painter_->setPen(QPen(vcl::ResolveColor(Pen.Color), Pen.Width));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolyline(points.data(), static_cast<int>(points.size()));
}

void TCanvas::Polygon(const std::vector<QPoint>& points)
{
    // Fewer than three points enclose no area to fill.
    if (!painter_ || points.size() < 3)
        return;
    painter_->setPen(QPen(vcl::ResolveColor(Pen.Color), Pen.Width));
    painter_->setBrush(vcl::ResolveColor(Brush.Color));
    painter_->drawPolygon(points.data(), static_cast<int>(points.size()));
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (!painter_ || bitmap.Empty())
        return;
    painter_->drawImage(QPoint(x, y), bitmap.Image());
}

TCanvas::Attach::Attach(TCanvas& canvas, QPainter& painter)
    : canvas_(canvas), previous_(canvas.painter_)
{
    canvas_.painter_ = &painter;
}

// Putting back the painter found at the start lets attachments nest, as long as they end in
// reverse order.
TCanvas::Attach::~Attach() { canvas_.painter_ = previous_; }
