// The alpha label: its background fades into black by the alpha value while the caption
// keeps its colour, and values outside 0 to 255 are ignored.
#include "controls/AALabel.h"

#include "tests/controls/RenderControl.h"

#include <gtest/gtest.h>

using control_testing::HasColour;
using control_testing::Render;

namespace {

// Renders a TAALabel into an image and judges it by single pixels and by whether a colour occurs
// in an area. Configure gives a red 60 by 24 label with a white H, and the sampled coordinates
// rest on that size. It switches AutoSize off first, since a label left at its defaults takes the
// width of its caption. The range test needs no picture and reads the stored alpha value back.
void Configure(TAALabel& label)
{
    label.SetAutoSize(false);
    label.resize(60, 24);
    label.SetColor(clRed);
    TFont font;
    font.Qt = control_testing::SharpFont(18);
    font.Color = clWhite;
    label.SetFont(font);
    label.SetCaption(QStringLiteral("H"));
}

} // namespace

TEST(AALabel, BlendsTheBackgroundIntoBlackAndKeepsTheCaption)
{
    struct Case {
        bool alphaBlend;
        int alpha;
        QColor background;
    };
    // The first case has alpha 0 with blending off and must stay plain red, so the value counts
    // only while AlphaBlend is set. With blending on, red becomes 255 * 128 / 255 = 128.
    for (const Case& c : {Case{false, 0, QColor(255, 0, 0)}, Case{true, 128, QColor(128, 0, 0)},
                          Case{true, 0, QColor(0, 0, 0)}, Case{true, 255, QColor(255, 0, 0)}}) {
        SCOPED_TRACE(c.alpha);
        TAALabel label;
        Configure(label);
        label.SetAlphaBlend(c.alphaBlend);
        label.SetAlphaBlendValue(c.alpha);
        const QImage image = Render(label);
        // The last pixel and the centre both lie right of the 20 columns searched for the caption.
        EXPECT_EQ(image.pixelColor(59, 23), c.background);
        EXPECT_EQ(image.pixelColor(30, 12), c.background);
        EXPECT_TRUE(HasColour(image, QRect(0, 0, 20, 24), Qt::white)) << "the caption keeps its colour";
    }
}

TEST(AALabel, BlendedCaptionFadesWithTheBackground)
{
    TAALabel label;
    Configure(label);
    label.SetAlphaBlend(true);
    label.SetStrAlphaBlend(true);
    label.SetAlphaBlendValue(128);
    const QImage image = Render(label);
    EXPECT_FALSE(HasColour(image, image.rect(), Qt::white));
    // White fades by the same rule: 255 * 128 / 255 = 128 in all three channels.
    EXPECT_TRUE(HasColour(image, image.rect(), QColor(128, 128, 128)));
}

TEST(AALabel, AlphaOutsideTheRangeIsIgnored)
{
    TAALabel label;
    label.SetAlphaBlendValue(128);
    // 256 and -1 are the nearest values outside the range; a setter that clamped would store 255
    // or 0 instead of keeping 128.
    for (int wrong : {300, 256, -1})
        label.SetAlphaBlendValue(wrong);
    EXPECT_EQ(label.AlphaBlendValue(), 128);
    label.SetAlphaBlendValue(255);
    EXPECT_EQ(label.AlphaBlendValue(), 255);
}

TEST(AALabel, FrameAndAutoSize)
{
    TAALabel label;
    TFont font;
    font.Qt = control_testing::SharpFont(18);
    label.SetFont(font);
    label.SetCaption(QStringLiteral("HHHH"));
    EXPECT_EQ(label.width(), QFontMetrics(font.Qt).horizontalAdvance(QStringLiteral("HHHH")));

    // Must follow the width check above, because it switches AutoSize off and fixes the size the
    // corners below rely on.
    Configure(label);
    label.SetBorderStyle(bsSingle);
    label.SetBorderColor(clBlue);
    const QImage image = Render(label);
    for (QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(59, 23), QPoint(0, 23)})
        EXPECT_EQ(image.pixelColor(corner), QColor(0, 0, 255));
    // One pixel in from the corner is background again, so the frame is one pixel thick.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 0, 0));
}
