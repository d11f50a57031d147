#pragma once
// How a text or a picture is fitted into a printed cell: broken into lines by width, and shrunk where its
// lines would not fit; a figure is never broken or drawn in part, since a part of a figure
// reads as another figure.
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

namespace report {

// The advance of one character at a size of one, in the units of the width given.
using AdvanceOf = std::function<double(char16_t)>;

// The lines of a text broken to a width: at the line ends the text holds, then before the
// character that would pass the width. A run of Latin letters, digits and signs stays whole
// where it fits on a line; other text breaks between any two characters. Blanks at a break
// are left out; no other character is. Every line holds at least one character.
QStringList BreakLines(const QString& text, double width, const AdvanceOf& advance);

// Whether a text reads as a figure: an amount, a count, a date or a time.
bool ReadsAsFigure(const QString& text);

// The mark printed where a figure cannot be read in its cell: it cannot be taken for a number.
inline const QString kUnreadableFigure = QStringLiteral("###");

// The smallest size a text is shrunk to, as a part of its own size.
inline constexpr double kSmallestScale = 0.5;
// Text is not shrunk below this size in points (unless its own size is smaller): smaller
// print cannot be read on paper.
inline constexpr double kReadablePoints = 6;
// The mark that ends the last line of a text that cannot be shown whole in its box.
inline const QString kEllipsis = QStringLiteral("\u2026");

// The smallest size of a text of a size: kSmallestScale of it, but not below kReadablePoints
// (unitsPerPoint: the units of the size in a point), nor above the size itself.
double SmallestSize(double size, double unitsPerPoint);

struct FittedText {
    QStringList lines;
    double size = 0;
};

// The lines and size of a text in a box (width and height in the units of the size; lineHeight
// the height of a line at a size of one; smallest the size text is not shrunk below). A
// figure is shrunk to fit on its line as far as kSmallestScale of its size, and then becomes
// kUnreadableFigure. Other text of one line is shrunk on it as far as the smallest size, and
// beyond that broken into lines and shrunk until the lines fit the height; at the smallest
// size it keeps the lines that fit (one at least), and the last of them ends with kEllipsis:
// no character is left out unseen.
FittedText FitText(const QString& text, double width, double height, double size, double lineHeight,
                   double smallest, const AdvanceOf& advance);

// The scale (at most 1) at which a picture of a size fits a box, its shape kept.
double FitScale(double width, double height, double boxWidth, double boxHeight);
// The size a picture is drawn at in its box: its own, or made smaller to fit. A picture of
// bars (two colours) keeps its width where it fits and is only made shorter, so that its bars
// keep their widths; another keeps its shape.
QSizeF FittedPictureSize(double width, double height, double boxWidth, double boxHeight, bool bars);

} // namespace report
