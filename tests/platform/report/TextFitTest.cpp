#include "platform/report/TextFit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed-pitch face: a narrow character half an em, any other a whole em.
double Advance(char16_t c)
{
    return c < 0x80 ? 0.5 : 1.0;
}

} // namespace

TEST(TextFit, BreakLines)
{
    struct Case {
        const char* name;
        QString text;
        double width;
        QStringList lines;
    };
    const Case cases[] = {
        {"fits", u"在庫一覧"_s, 4, {u"在庫一覧"_s}},
        {"Japanese breaks between any two characters", u"春夏秋冬の限定品"_s, 3, {u"春夏秋"_s, u"冬の限"_s, u"定品"_s}},
        {"a Latin word goes whole to the next line", u"贈答用Gift"_s, 4, {u"贈答用"_s, u"Gift"_s}},
        {"blanks at a break are left out", u"Gift boxed edition"_s, 5, {u"Gift boxed"_s, u"edition"_s}},
        {"a word longer than a line is broken", u"ABCDEFGHIJKL"_s, 3, {u"ABCDEF"_s, u"GHIJKL"_s}},
        {"a character wider than the line still takes one", u"在庫"_s, 0.5, {u"在"_s, u"庫"_s}},
        {"the text's own line ends", u"一行目\r\n二行目\r三"_s, 10, {u"一行目"_s, u"二行目"_s, u"三"_s}},
        {"an empty line is kept", u"上\n\n下"_s, 10, {u"上"_s, u""_s, u"下"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report::BreakLines(c.text, c.width, Advance), c.lines);
    }
}

TEST(TextFit, ReadsAsFigure)
{
    for (const QString& figure : {u"42,279"_s, u"¥42,279-"_s, u"2024/01/05"_s, u"12:30"_s, u"-1.5"_s, u" 25,000 "_s,
                                  u"4901234567894"_s, u"12.5%"_s})
        EXPECT_TRUE(report::ReadsAsFigure(figure)) << figure.toStdString();
    for (const QString& text : {u""_s, u"-"_s, u"A-100"_s, u"3個"_s, u"TEL 03-1234-5678"_s})
        EXPECT_FALSE(report::ReadsAsFigure(text)) << text.toStdString();
}

TEST(TextFit, FitText)
{
    struct Case {
        const char* name;
        QString text;
        double width, height, size;
        QStringList lines;
        double fittedSize;
    };
    const Case cases[] = {
        {"a figure that fits keeps its size", u"141,460"_s, 40, 12, 10, {u"141,460"_s}, 10},
        {"a wider figure shrinks to the cell", u"141,460"_s, 28, 12, 10, {u"141,460"_s}, 8},
        {"a figure at exactly half its size", u"141,460"_s, 17.5, 12, 10, {u"141,460"_s}, 5},
        {"below half it becomes the mark", u"141,460"_s, 17, 12, 10, {u"###"_s}, 10},
        {"the mark itself shrinks in a tiny cell", u"141,460"_s, 7.5, 12, 10, {u"###"_s}, 5},
        {"text shrinks on one line before it wraps", u"春夏秋冬"_s, 20, 30, 10, {u"春夏秋冬"_s}, 5},
        {"text too long for one line wraps where its lines fit",
         u"春夏秋冬春夏秋冬"_s,
         20,
         50,
         10,
         {u"春夏"_s, u"秋冬"_s, u"春夏"_s, u"秋冬"_s},
         10},
        // A tenth smaller at a time: 10 x 0.9^4 takes three characters a line, three lines in 24.
        {"text shrinks until its lines fit",
         u"春夏秋冬春夏秋冬"_s,
         20,
         24,
         10,
         {u"春夏秋"_s, u"冬春夏"_s, u"秋冬"_s},
         6.561},
        // Before, the lines ran past the box over the rows below.
        {"at its smallest size text keeps the lines that fit and ends with a mark",
         u"春夏秋冬春夏秋冬春夏"_s,
         20,
         5,
         10,
         {u"春夏秋…"_s},
         5},
        {"the lines that fit in a taller box", u"春夏秋冬春夏秋冬春夏"_s, 20, 11, 10, {u"春夏秋冬"_s, u"春夏秋…"_s}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const report::FittedText fitted =
            report::FitText(c.text, c.width, c.height, c.size, 1.0, c.size * report::kSmallestScale, Advance);
        EXPECT_EQ(fitted.lines, c.lines);
        EXPECT_NEAR(fitted.size, c.fittedSize, 1e-9);
    }
}

TEST(TextFit, TextIsNotShrunkBelowAReadableSize)
{
    struct Case {
        const char* name;
        double size, unitsPerPoint, smallest;
    };
    const Case cases[] = {
        {"9 points: not below 6", 9, 1, 6},
        {"16 points: half", 16, 1, 8},
        {"5 points: its own size", 5, 1, 5},
        {"12 report pixels (9 points): 8 pixels", 12, 96.0 / 72, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(report::SmallestSize(c.size, c.unitsPerPoint), c.smallest, 1e-9);
    }
    // A heading of four characters in a cell 27 points wide and two lines high stays whole on
    // one line at 6.75 points: it was split into two lines and shrunk to fit one line's height.
    const report::FittedText fitted =
        report::FitText(u"在庫金額"_s, 27, 9, 9, 1.0, report::SmallestSize(9, 1), Advance);
    EXPECT_EQ(fitted.lines, QStringList{u"在庫金額"_s});
    EXPECT_NEAR(fitted.size, 6.75, 1e-9);
}

TEST(TextFit, FitScale)
{
    EXPECT_DOUBLE_EQ(report::FitScale(50, 20, 100, 40), 1);   // fits: its own size
    EXPECT_DOUBLE_EQ(report::FitScale(200, 50, 100, 40), 0.5); // too wide
    EXPECT_DOUBLE_EQ(report::FitScale(100, 80, 100, 40), 0.5); // too tall
    EXPECT_DOUBLE_EQ(report::FitScale(100, 80, 0, 40), 0);     // no room at all
    // Bars keep their widths where they fit, and are only made shorter.
    EXPECT_EQ(report::FittedPictureSize(100, 80, 120, 40, true), QSizeF(100, 40));
    EXPECT_EQ(report::FittedPictureSize(100, 80, 120, 40, false), QSizeF(50, 40));
    EXPECT_EQ(report::FittedPictureSize(200, 20, 100, 40, true), QSizeF(100, 20));
}
