#include "platform/report/TextFit.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\x3000';
}

// A character that belongs to a Latin word: kept with its neighbours at a break.
bool InLatinWord(char16_t c)
{
    return c > u' ' && c < 0x7F;
}

double Width(QStringView text, const AdvanceOf& advance)
{
    double width = 0;
    for (const QChar c : text)
        width += advance(c.unicode());
    return width;
}

void BreakParagraph(QStringView text, double width, const AdvanceOf& advance, QStringList& lines)
{
    QString line;
    double used = 0;
    const auto endLine = [&] {
        while (!line.isEmpty() && IsBlank(line.back().unicode())) {
            used -= advance(line.back().unicode());
            line.chop(1);
        }
        lines << line;
        line.clear();
        used = 0;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        // The next unit: a Latin word, or one character.
        qsizetype end = i + 1;
        if (InLatinWord(text[i].unicode()))
            while (end < text.size() && InLatinWord(text[end].unicode()))
                ++end;
        const QStringView unit = text.mid(i, end - i);
        const double unitWidth = Width(unit, advance);
        if (used + unitWidth <= width) {
            line += unit;
            used += unitWidth;
            i = end;
        } else if (IsBlank(unit[0].unicode())) {
            endLine();
            ++i;
        } else if (unit.size() > 1 && unitWidth <= width) {
            // A word that fits on a line of its own starts the next line.
            endLine();
        } else {
            // One character, or a word longer than a line: broken where the line is full, but
            // a line always takes at least one character.
            const double first = advance(unit[0].unicode());
            if (!line.isEmpty() && used + first > width) {
                endLine();
            } else {
                line += unit[0];
                used += first;
                ++i;
            }
        }
    }
    endLine();
}

} // namespace

QStringList BreakLines(const QString& text, double width, const AdvanceOf& advance)
{
    QStringList lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QStringView paragraph : QStringView(normalised).split(u'\n'))
        BreakParagraph(paragraph, width, advance, lines);
    return lines;
}

bool ReadsAsFigure(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const QString kSigns = QStringLiteral("0123456789,.-+/:%()\\¥￥－＋．，０１２３４５６７８９△▲");
    bool digit = false;
    for (const QChar c : trimmed) {
        if (!kSigns.contains(c))
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

double SmallestSize(double size, double unitsPerPoint)
{
    return std::min(size, std::max(size * kSmallestScale, kReadablePoints * unitsPerPoint));
}

namespace {

// The lines of a text that fit a height at a size, the last ending with the ellipsis, cut back
// until the mark fits the width.
QStringList EndWithEllipsis(QStringList lines, double width, double height, double size, double lineHeight,
                            const AdvanceOf& advance)
{
    const auto kept = static_cast<qsizetype>(std::max(1.0, std::floor(height / (lineHeight * size) + 1e-9)));
    if (lines.size() <= kept)
        return lines;
    lines.resize(kept);
    QString& last = lines.back();
    const double room = width / size - Width(kEllipsis, advance);
    while (!last.isEmpty() && (Width(last, advance) > room || IsBlank(last.back().unicode())))
        last.chop(1);
    last += kEllipsis;
    return lines;
}

} // namespace

FittedText FitText(const QString& text, double width, double height, double size, double lineHeight,
                   double smallest, const AdvanceOf& advance)
{
    // One line, shrunk as far as the smallest size; a figure that does not fit then becomes
    // the mark, other text is broken into lines, shrunk a tenth at a time until they fit.
    if (!text.contains(u'\n') && !text.contains(u'\r')) {
        const double natural = Width(text, advance);
        if (natural * size <= width)
            return {{text}, size};
        // A figure cannot be broken into lines: it shrinks as far as half its size first.
        const bool figure = ReadsAsFigure(text);
        if (natural * (figure ? std::min(smallest, size * kSmallestScale) : smallest) <= width)
            return {{text}, width / natural};
        if (figure) {
            const double mark = Width(kUnreadableFigure, advance);
            return {{kUnreadableFigure}, std::min(size, width / mark)};
        }
    }
    for (double at = size;; at = std::max(smallest, at * 0.9)) {
        const QStringList lines = BreakLines(text, width / at, advance);
        const bool fits = lines.size() <= 1 || lines.size() * lineHeight * at <= height;
        if (fits)
            return {lines, at};
        if (at <= smallest)
            return {EndWithEllipsis(lines, width, height, at, lineHeight, advance), at};
    }
}

double FitScale(double width, double height, double boxWidth, double boxHeight)
{
    double scale = 1;
    if (width > boxWidth && width > 0)
        scale = std::min(scale, std::max(0.0, boxWidth) / width);
    if (height > boxHeight && height > 0)
        scale = std::min(scale, std::max(0.0, boxHeight) / height);
    return scale;
}

QSizeF FittedPictureSize(double width, double height, double boxWidth, double boxHeight, bool bars)
{
    if (!bars) {
        const double scale = FitScale(width, height, boxWidth, boxHeight);
        return {width * scale, height * scale};
    }
    return {width * FitScale(width, 0, boxWidth, 0), height * FitScale(0, height, 0, boxHeight)};
}

} // namespace report
