// Labels on paper: the preview and the printer paint a prepared page; a label's text stays in
// its own columns, a figure is never cut to another figure and long text is broken into lines.
#include "platform/report/QuickRep.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One page holding one label in a title band, painted at one device pixel a report pixel;
// `left` takes the label's left edge on the page.
QImage PaintOneLabel(const QString& caption, int width, int height, int* left)
{
    TQuickRep rep;
    TQRBand* band = rep.AddBand(rbTitle, 100);
    auto* label = band->Add<TQRLabel>();
    label->SetBounds(100, 10, width, height);
    label->Caption = caption;
    label->AutoSize = false;
    label->Font = {u"ＭＳ ゴシック"_s, -16};
    rep.Prepare();
    *left = rep.Pages().at(0).at(0).rect.left();
    QImage page(rep.Width(), rep.Height(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    rep.PaintPage(painter, 0, QRectF(QPointF(0, 0), QSizeF(page.size())));
    painter.end();
    return page;
}

QRect Ink(const QImage& page)
{
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The ink of the label's page, relative to the label's left edge.
QRect InkOfOneLabel(const QString& caption, int width, int height)
{
    int left = 0;
    const QRect ink = Ink(PaintOneLabel(caption, width, height, &left));
    return ink.translated(-left, 0);
}

} // namespace

TEST(QuickRepPaint, LabelsStayInTheirColumns)
{
    // Before, a label was painted unclipped at its font's size: "141,460" ran past a 40-pixel
    // cell into the one beside it, and a long trade name across the next item tag.
    const QRect whole = InkOfOneLabel(u"141,460"_s, 80, 18);
    ASSERT_FALSE(whole.isNull());
    EXPECT_LE(whole.right(), 80);
    struct Case {
        const char* name;
        QString caption;
        int width;
    };
    const Case cases[] = {
        {"a figure wider than its cell", u"141,460"_s, 40},
        {"a long trade name", u"とても長い商品名の現品票ラベル"_s, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect ink = InkOfOneLabel(c.caption, c.width, 18);
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.left(), 0);
        EXPECT_LE(ink.right(), c.width);
        if (c.width == 40) {
            // Shrunk whole, not cut: as wide as the cell allows, and less tall.
            EXPECT_GE(ink.width(), 34);
            EXPECT_LT(ink.height(), whole.height());
        } else {
            // Two lines at a smaller size: taller than one line of figures.
            EXPECT_GT(ink.height(), whole.height());
        }
    }
}

// A picture larger than its box used to be painted at its own size over its neighbours.
TEST(QuickRepPaint, APictureLargerThanItsBoxIsMadeSmallerToFit)
{
    TQuickRep rep;
    TQRBand* band = rep.AddBand(rbTitle, 100);
    auto* image = band->Add<TQRImage>();
    image->SetBounds(100, 10, 100, 40);
    QImage black(200, 50, QImage::Format_RGB32);
    black.fill(Qt::black);
    image->Picture = black;
    rep.Prepare();
    const QRect box = rep.Pages().at(0).at(0).rect;
    QImage page(rep.Width(), rep.Height(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    rep.PaintPage(painter, 0, QRectF(QPointF(0, 0), QSizeF(page.size())));
    painter.end();
    const QRect ink = Ink(page);
    // Half its size: 100 x 25, centred in the box.
    EXPECT_NEAR(ink.width(), 100, 1);
    EXPECT_NEAR(ink.height(), 25, 1);
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink));
}
