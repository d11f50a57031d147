#pragma once
// The PDF writer's page on a painter: every line, frame, text and picture the writer puts on
// a PDF page, drawn from the very coordinates it writes (points from the page's bottom left
// corner) into a target rectangle of the painter, text as the outlines of the embedded face.
// A printer handed this drawing prints the page the PDF shows.
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace report {

// The slant of italic text and the outline width of bold text, as parts of the text's size.
inline constexpr double kItalicSlant = 0.21;
inline constexpr double kBoldOutline = 0.03;

class PagePainter {
public:
    PagePainter(QPainter& painter, const QRectF& target);

    // The page being written, its size in points: it fills the target.
    void StartPage(double width, double height);
    void Line(QPointF from, QPointF to, double lineWidth);
    // A frame given by its bottom left corner and size.
    void Rectangle(const QRectF& frame, double lineWidth);
    // One line of text in the face of the file, each character's left edge at its own x, on
    // the baseline, at the size; bold drawn outlined as well, italic slanted, as the PDF
    // writer draws them.
    void Text(const QString& faceFile, const QString& line, const std::vector<double>& lefts, double baseline,
              double size, bool bold, bool italic);
    // A picture stretched over the box given by its bottom left corner and size; a
    // two-colour picture (bars) keeps hard edges.
    void Image(const QImage& picture, const QRectF& box);

private:
    QPointF Device(double x, double y) const;

    QPainter& painter_;
    QRectF target_;
    double width_ = 1;
    double height_ = 1;
    double scaleX_ = 1;
    double scaleY_ = 1;
};

} // namespace report
