// The barcode as a metafile: recorded as a QPicture, given out as SVG, never turned.
#include "tests/controls/BarDecode.h"
#include "controls/BarImage.h"

#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that a Code 128 barcode kept as a metafile can still be decoded, both from its SVG text
// and when the recorded picture is played into an image, and that rotation settings leave it
// unchanged. One helper puts an image into a known state and enables the bar only after the last
// setter; another rasterises the SVG, so the decoder works on pixels in both routes. The remaining
// tests cover an image that holds a bitmap and a metafile that an invalid code has to remove.
void DrawMetafile(TBarImage& image, TPictures kind, int angle = 0)
{
    image.SetBarEnabled(false);
    image.SetBarType(cbarCODE128);
    image.SetStartChar(u'B');
    image.SetMatch(true);
    image.SetBarPicture(kind);
    image.SetScale(2);
    image.SetBarTop(5);
    image.SetAngle(angle);
    // One argument switches both settings: angle 0 leaves reverse off, any other angle turns it
    // on.
    image.SetReverse(angle != 0);
    image.SetCode(QStringLiteral("Tag-0042"));
    image.SetBarEnabled(true);
}

QImage Render(const QByteArray& svg)
{
    // The view box holds the size in pixels; the document's own size is in millimetres.
    QSvgRenderer renderer(svg);
    const QSize size = renderer.viewBox().size();
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the light background the decoder needs must be painted
    // first.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

TEST(BarMetafile, MetafileIsReadableAsSvgAndAsPicture)
{
    for (const TPictures kind : {picEMF, picWMF}) {
        TBarImage image;
        DrawMetafile(image, kind);
        ASSERT_TRUE(image.BarDisped());
        ASSERT_TRUE(image.Picture().IsMetafile());
        const int right = image.BarSpaceLeft() + image.BarWidth() + image.BarSpaceRight();
        // The 5 repeats the bar top set in DrawMetafile; the two must change together.
        const int bottom = 5 + image.BarHeight();
        EXPECT_EQ(image.size(), QSize(right, bottom));
        // The metafile is one pixel wider and higher than the control, so both images decoded
        // below use right + 1 and bottom + 1.
        EXPECT_EQ(image.Picture().MetafileView().Width, right + 1);
        EXPECT_EQ(image.Picture().MetafileView().Height, bottom + 1);

        const QByteArray svg = image.MetafileAsSvg();
        ASSERT_TRUE(svg.contains("<svg"));
        const QImage rendered = Render(svg);
        EXPECT_EQ(rendered.size(), QSize(right + 1, bottom + 1));
        EXPECT_EQ(bar_testing::Decode(rendered, ZXing::BarcodeFormat::Code128),
                  std::optional<std::string>("Tag-0042"));

        QImage played(right + 1, bottom + 1, QImage::Format_ARGB32);
        played.fill(Qt::white);
        {
            // The inner scope ends the painter before the decoder reads the image.
            QPainter painter(&played);
            painter.drawPicture(0, 0, image.Picture().MetafileView().Picture);
        }
        EXPECT_EQ(bar_testing::Decode(played, ZXing::BarcodeFormat::Code128),
                  std::optional<std::string>("Tag-0042"));
    }
}

TEST(BarMetafile, AngleAndReverseDoNotTurnAMetafile)
{
    TBarImage upright;
    DrawMetafile(upright, picEMF);
    TBarImage turned;
    DrawMetafile(turned, picEMF, 90);
    EXPECT_EQ(turned.size(), upright.size());
    EXPECT_EQ(turned.MetafileAsSvg(), upright.MetafileAsSvg());
}

TEST(BarMetafile, NoSvgWithoutAMetafile)
{
    TBarImage image;
    image.SetMatch(true);
    image.SetCode(QStringLiteral("4901234"));
    ASSERT_TRUE(image.Picture().IsBitmap());
    EXPECT_TRUE(image.MetafileAsSvg().isEmpty());
}

TEST(BarMetafile, AnInvalidCodeWithClearOptionLeavesNoPicture)
{
    TBarImage image;
    image.SetClearOption(true);
    DrawMetafile(image, picEMF);
    // The trailing ">" starts an escape that nothing completes, so the picture drawn just before
    // must disappear.
    image.SetCode(QStringLiteral("Tag>"));
    EXPECT_FALSE(image.BarDisped());
    EXPECT_FALSE(image.Picture().HasGraphic());
}

} // namespace
