/*
 * Draws lines, arcs, curves, boxes and text through the canvas's painter, reading colours, widths
 * and fonts from the canvas at each call. Begin stores the canvas, saves the painter's state and
 * sets the transparencies; End restores that state, so the canvas and its painter must outlive the
 * pair. Without a painter the drawing calls draw nothing and still answer true. MoveTo, LineTo and
 * the polylines share one current position, and the arrow flags hold until they are set again.
 */
#include "controls/GDIPulsUnit.h"

#include "controls/GDIPulsCurves.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kArrowLength = 8;   // along the line, per pixel of pen width
constexpr double kArrowWidth = 8;    // across it, both sides together

// An open arrowhead with its tip at `tip`, pointing away from `from`.
void DrawArrowHead(QPainter& painter, QPointF from, QPointF tip)
{
    const double length = std::hypot(tip.x() - from.x(), tip.y() - from.y());
    if (length == 0)
        return;
    const double scale = std::max(1.0, painter.pen().widthF());
    const QPointF along((tip.x() - from.x()) / length, (tip.y() - from.y()) / length);
    const QPointF across(-along.y(), along.x());
    // From (0, 0) to (100, 0) with a pen of width 1 the base lies at (92, 0) and the wings end at
    // (92, 4) and (92, -4); width 3 puts them 24 back and 12 to each side.
    const QPointF base = tip - along * kArrowLength * scale;
    const QPointF wing = across * (kArrowWidth / 2) * scale;
    const QPointF head[] = {base + wing, tip, base - wing};
    painter.drawPolyline(head, 3);
}

// The right and bottom ends are left out: a box from 0 to 10 gets a width of 9, so a one-pixel
// outline ends on pixel 9.
QRectF BoxOf(int x1, int y1, int x2, int y2) { return QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1); }

} // namespace

GDIPulsUnit::~GDIPulsUnit() { End(); }

bool GDIPulsUnit::Begin(TCanvas& canvas, bool lineAlphaOn, int lineAlpha, bool textAlphaOn, int textAlpha)
{
    // Closes a Begin still open, so that each save keeps its one restore.
    End();
    canvas_ = &canvas;
    painter_ = canvas.Painter();
    if (painter_)
        painter_->save();
    lineAlphaOn_ = lineAlphaOn;
    lineAlpha_ = lineAlpha;
    textAlphaOn_ = textAlphaOn;
    textAlpha_ = textAlpha;
    return true;
}

bool GDIPulsUnit::End()
{
    if (painter_)
        painter_->restore();
    // Cleared so that a second End, such as the destructor's, does not restore a state this object
    // never saved.
    painter_ = nullptr;
    canvas_ = nullptr;
    return true;
}

bool GDIPulsUnit::AntiAlias()
{
    if (painter_)
        painter_->setRenderHint(QPainter::Antialiasing, true);
    return true;
}

QColor GDIPulsUnit::Colour(TColor color, bool alphaOn, int alpha) const
{
    QColor colour = vcl::ResolveColor(color);
    // The setting counts transparency, Qt's alpha opacity: 200 becomes 55, and settings beyond 255
    // stay at 0.
    colour.setAlpha(alphaOn ? std::clamp(255 - alpha, 0, 255) : 255);
    return colour;
}

QPen GDIPulsUnit::GetPen() const
{
    if (!canvas_)
        return QPen();
    QPen pen(Colour(canvas_->Pen.Color, lineAlphaOn_, lineAlpha_), canvas_->Pen.Width);
    // psClear would map to Qt::NoPen and leave lines undrawn, so it counts as solid here.
    const TPenStyle style = PenStyle == psClear ? psSolid : PenStyle;   // only the dashes are taken
    pen.setStyle(controls::QtPenStyleOf(style));
    return pen;
}

// Text uses the pen's colour with the text transparency, fills the brush's colour with that of the
// lines.
QBrush GDIPulsUnit::GetSolidBrush(bool fromPen) const
{
    if (!canvas_)
        return QBrush();
    return fromPen ? QBrush(Colour(canvas_->Pen.Color, textAlphaOn_, textAlpha_))
                   : QBrush(Colour(canvas_->Brush.Color, lineAlphaOn_, lineAlpha_));
}

QFont GDIPulsUnit::GetFont() const
{
    if (!canvas_)
        return QFont();
    const QFont& source = canvas_->Font.Qt;
    QFont font(source.family());
    // pointSize is -1 for a font set in pixels, so the pixel size is read then. The number is kept
    // and only the unit changes: 12 points become 12 pixels.
    const int size = source.pointSize() > 0 ? source.pointSize() : source.pixelSize();
    font.setPixelSize(std::max(1, size));
    font.setBold(source.bold());
    font.setItalic(source.italic());
    font.setUnderline(source.underline());
    font.setStrikeOut(source.strikeOut());
    return font;
}

bool GDIPulsUnit::MoveTo(int x, int y)
{
    position_ = QPoint(x, y);
    return true;
}

bool GDIPulsUnit::SetStartArrow(bool on)
{
    startArrow_ = on;
    return true;
}

bool GDIPulsUnit::SetCenterArrow(bool on)
{
    centerArrow_ = on;
    return true;
}

bool GDIPulsUnit::SetEndArrow(bool on)
{
    endArrow_ = on;
    return true;
}

void GDIPulsUnit::DrawLine(QPoint from, QPoint to, bool startArrow, bool endArrow)
{
    painter_->setPen(GetPen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawLine(from, to);
    // The heads take the line's colour and width but a solid style, so that dashes do not break
    // them up.
    QPen solid = painter_->pen();
    solid.setStyle(Qt::SolidLine);
    painter_->setPen(solid);
    if (startArrow)
        DrawArrowHead(*painter_, to, from);
    if (endArrow)
        DrawArrowHead(*painter_, from, to);
}

bool GDIPulsUnit::LineTo(int x1, int y1, int x2, int y2)
{
    position_ = QPoint(x2, y2);
    if (!painter_)
        return true;
    if (!centerArrow_) {
        DrawLine({x1, y1}, {x2, y2}, startArrow_, endArrow_);
        return true;
    }
    // The centre head is the end arrow of the first half. From (0, 0) to (101, 0) the halves meet
    // at (50, 0).
    const QPoint middle((x1 + x2) / 2, (y1 + y2) / 2);
    DrawLine({x1, y1}, middle, startArrow_, true);
    DrawLine(middle, {x2, y2}, false, endArrow_);
    return true;
}

bool GDIPulsUnit::LineTo(int x, int y) { return LineTo(position_.x(), position_.y(), x, y); }

double GDIPulsUnit::calcCircleOf2Point(int x1, int y1, int x2, int y2, int x3, int y3, double& cx, double& cy,
                                       double& r) const
{
    const std::optional<controls::Circle3> circle = controls::CircleThrough(x1, y1, x2, y2, x3, y3);
    if (!circle)
        return -1.0;
    cx = circle->cx;
    cy = circle->cy;
    r = circle->r;
    return 0.0;
}

double GDIPulsUnit::GetAngle(int x1, int y1, int x2, int y2) const { return controls::AngleOf(x1, y1, x2, y2); }

bool GDIPulsUnit::Arc(int x1, int y1, int x2, int y2, int x3, int y3, bool& drawn, double& startAngle,
                      double& endAngle)
{
    drawn = false;
    const std::optional<controls::Circle3> circle = controls::CircleThrough(x1, y1, x2, y2, x3, y3);
    if (!circle)
        return true;
    const auto [cx, cy, r] = *circle;
    const double first = controls::AngleOf(cx, cy, x1, y1);
    const double last = controls::AngleOf(cx, cy, x3, y3);
    // Arcs sweep clockwise: from the first point when it moves clockwise towards the second.
    const bool clockwise = (x1 - cx) * (y2 - y1) - (y1 - cy) * (x2 - x1) > 0;
    // Points given counter-clockwise swap their ends, so the same arc is drawn: (-10, 0), (0, 10),
    // (10, 0) gives start 0 and end 180, as the reverse order does.
    startAngle = clockwise ? first : last;
    endAngle = clockwise ? last : first;
    double sweep = endAngle - startAngle;
    // An arc may cross the positive x axis: from 300 to 30 the difference of -270 becomes a sweep
    // of 90.
    if (sweep < 0)
        sweep += 360;
    if (painter_) {
        painter_->setPen(GetPen());
        painter_->setBrush(Qt::NoBrush);
        const QRectF box(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(2 * r),
                         static_cast<int>(2 * r));
        QPainterPath path;
        // Qt counts these angles counter-clockwise, hence the minus signs.
        path.arcMoveTo(box, -startAngle);
        path.arcTo(box, -startAngle, -sweep);
        painter_->drawPath(path);
    }
    drawn = true;
    return true;
}

bool GDIPulsUnit::Arc2(int width, int height, int /*flag*/, double startAngle, double endAngle)
{
    if (!painter_)
        return true;
    const int w = canvas_->Pen.Width;
    double sweep = endAngle - startAngle;
    if (sweep < 0)
        sweep = 360 - (startAngle - endAngle);
    painter_->setPen(GetPen());
    painter_->setBrush(Qt::NoBrush);
    // The inset of one pen width keeps the stroke inside: 100 by 60 with width 2 gives a box of 96
    // by 56 at (2, 2).
    const QRectF box(w, w, width - 2 * w, height - 2 * w);
    QPainterPath path;
    path.arcMoveTo(box, -startAngle);
    path.arcTo(box, -startAngle, -sweep);
    painter_->drawPath(path);
    return true;
}

// Goes through LineTo, so arrow flags that are on put heads on each segment that has a length, and
// the current position ends at the last point. An empty list leaves it where it was.
void GDIPulsUnit::DrawPolyline(const std::vector<QPoint>& points)
{
    if (points.empty())
        return;
    MoveTo(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].x(), points[i].y());
}

bool GDIPulsUnit::PhotonArc(int x1, int y1, int x2, int y2, int x3, int y3)
{
    DrawPolyline(controls::PhotonArcPoints(x1, y1, x2, y2, x3, y3));
    return true;
}

bool GDIPulsUnit::GluonArc(int x1, int y1, int x2, int y2, int x3, int y3)
{
    DrawPolyline(controls::GluonArcPoints(x1, y1, x2, y2, x3, y3));
    return true;
}

bool GDIPulsUnit::GluonBezier(int x1, int y1, int x2, int y2, int x3, int y3, int, int)
{
    return GluonArc(x1, y1, x2, y2, x3, y3);
}

bool GDIPulsUnit::Bezier(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (!painter_)
        return true;
    QPainterPath path(QPointF(x1, y1));
    path.cubicTo(x2, y2, x3, y3, x4, y4);
    painter_->setPen(GetPen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(path);
    return true;
}

bool GDIPulsUnit::Circle(int cx, int cy, int r)
{
    if (!painter_)
        return true;
    painter_->setPen(GetPen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
    return true;
}

bool GDIPulsUnit::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!painter_)
        return true;
    painter_->setPen(GetPen());
    painter_->setBrush(Qt::NoBrush);
    // Both corners count here, unlike in BoxOf: 0 to 10 gives a width of 11.
    painter_->drawEllipse(QRectF(x1, y1, x2 - x1 + 1, y2 - y1 + 1));
    return true;
}

bool GDIPulsUnit::Box(int x1, int y1, int x2, int y2)
{
    if (!painter_)
        return true;
    painter_->setPen(GetPen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(BoxOf(x1, y1, x2, y2));
    return true;
}

bool GDIPulsUnit::FillBox(int x1, int y1, int x2, int y2)
{
    if (painter_)
        painter_->fillRect(BoxOf(x1, y1, x2, y2), GetSolidBrush(false));
    return true;
}

bool GDIPulsUnit::FillBoxAndRectAngle(int x1, int y1, int x2, int y2)
{
    FillBox(x1, y1, x2, y2);
    return Box(x1, y1, x2, y2);
}

bool GDIPulsUnit::TextOutA(const UnicodeString& text, int x, int y)
{
    if (!painter_)
        return true;
    QFont font = GetFont();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    painter_->setFont(font);
    painter_->setPen(GetSolidBrush(true).color());
    painter_->drawText(QRectF(x, y, 1024, 1024), Qt::AlignLeft | Qt::AlignTop, text);
    return true;
}

bool GDIPulsUnit::GetTextSize(const UnicodeString& text, int& width, int& height) const
{
    // Measured in a box of the size and alignment TextOutA draws with; fractions are dropped, so
    // 41.8 becomes 41. Without a canvas Qt's default font is measured.
    const QRectF box = QFontMetricsF(GetFont()).boundingRect(QRectF(0, 0, 1024, 1024), Qt::AlignLeft | Qt::AlignTop, text);
    width = static_cast<int>(box.width());
    height = static_cast<int>(box.height());
    return true;
}
