/*
 * Draws lines, frames, text and pictures given in page points on a QPainter. StartPage fixes the
 * scale from the page to the target and has to come before the drawing calls of a page; until then
 * a page of one by one point is assumed. Device turns each position into painter units, and each
 * drawing method saves and restores the painter, so no pen, brush or hint leaks into the next
 * call.
 */
#include "platform/report/PagePainter.h"

#include <QPainterPath>
#include <QRawFont>
#include <QPen>
#include <QTransform>

#include <map>

namespace report {

namespace {

// The size the outlines are read at; each is scaled to its text's size.
constexpr double kOutlineSize = 1000;
// A face file is read once for the run: a preview paints its pages again at every zoom.
const QRawFont& FaceOutlines(const QString& file)
{
    // Never destroyed: a face may not outlive the application's font system.
    static auto* const faces = new std::map<QString, QRawFont>;
    auto found = faces->find(file);
    // A file that cannot be loaded is kept as an invalid font too, so it is tried once and Text
    // has to test for it.
    if (found == faces->end())
        found = faces->emplace(file, QRawFont(file, kOutlineSize, QFont::PreferNoHinting)).first;
    return found->second;
}

} // namespace

PagePainter::PagePainter(QPainter& painter, const QRectF& target) : painter_(painter), target_(target) {}

void PagePainter::StartPage(double width, double height)
{
    // A size of zero or less becomes 1, so the divisions below stay finite.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    scaleX_ = target_.width() / width_;
    scaleY_ = target_.height() / height_;
}

QPointF PagePainter::Device(double x, double y) const
{
    // Page y grows upwards and painter y downwards, hence the flip: on a page 842 high with a
    // scale of 2 and a target at 0, y = 800 lands at (842 - 800) * 2 = 84.
    return {target_.left() + x * scaleX_, target_.top() + (height_ - y) * scaleY_};
}

void PagePainter::Line(QPointF from, QPointF to, double lineWidth)
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    // The thickness follows the horizontal scale alone, whatever the direction of the line.
    painter_.setPen(QPen(Qt::black, lineWidth * scaleX_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawLine(Device(from.x(), from.y()), Device(to.x(), to.y()));
    painter_.restore();
}

void PagePainter::Rectangle(const QRectF& frame, double lineWidth)
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(QPen(Qt::black, lineWidth * scaleX_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    // The frame's top() holds its lower edge, as y grows upwards here; adding the height gives the
    // upper edge, so the first corner is the upper left one on the painter.
    painter_.drawRect(QRectF(Device(frame.left(), frame.top() + frame.height()),
                             Device(frame.left() + frame.width(), frame.top())));
    painter_.restore();
}

void PagePainter::Text(const QString& faceFile, const QString& line, const std::vector<double>& lefts,
                       double baseline, double size, bool bold, bool italic)
{
    const QRawFont& face = FaceOutlines(faceFile);
    if (!face.isValid())
        return;
    const QList<quint32> glyphs = face.glyphIndexesForString(line);
    const double k = size / kOutlineSize;
    QPainterPath outlines;
    // Glyphs and left edges are paired by index; the shorter of the two lists ends the line.
    for (qsizetype i = 0; i < glyphs.size() && i < static_cast<qsizetype>(lefts.size()); ++i) {
        // Glyph space (y downwards in Qt's outline) to the page, then to the device.
        const QPointF origin = Device(lefts[static_cast<size_t>(i)], baseline);
        // Outline points above the baseline have a negative y, so the negative shear moves them to
        // the right: at size 10 a point 1000 units up shifts by 0.21 * 10 = 2.1 points.
        const QTransform place(scaleX_ * k, 0, italic ? -kItalicSlant * scaleX_ * k : 0, scaleY_ * k, origin.x(),
                               origin.y());
        outlines.addPath(place.map(face.pathForGlyph(glyphs[i])));
    }
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    // The outline straddles the glyph's edge: at size 10 it is 0.3 points wide and thickens each
    // side by 0.15.
    painter_.setPen(bold ? QPen(Qt::black, size * kBoldOutline * scaleX_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)
                         : QPen(Qt::NoPen));
    painter_.setBrush(Qt::black);
    painter_.drawPath(outlines);
    painter_.restore();
}

void PagePainter::Image(const QImage& picture, const QRectF& box)
{
    if (picture.isNull())
        return;
    const bool bars = picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, !bars);
    painter_.drawImage(QRectF(Device(box.left(), box.top() + box.height()), Device(box.left() + box.width(), box.top())),
                       picture);
    painter_.restore();
}

} // namespace report
