// The window label: the placeholder in silver inside a dotted silver frame while it has no
// caption; the caption without a frame unless a border is asked for.
#include "controls/WinLabel.h"

#include "tests/controls/RenderControl.h"

#include <gtest/gtest.h>

using control_testing::HasColour;
using control_testing::Render;

namespace {

// Plain silver as an exact RGB value, used both for the dotted frame and for the placeholder text.
const QColor kSilver(192, 192, 192);

// NoCaptionDraw and BorderDraw keep the label's own starting values here, so a test that needs the
// placeholder or the border has to switch it on itself.
void Configure(TWinLabel& label)
{
    label.resize(80, 24);
    label.SetColor(clWhite);
    TFont font;
    font.Qt = control_testing::SharpFont(16);
    font.Color = clBlack;
    label.SetFont(font);
    // The placeholder font is read back from the label and just its Qt font is replaced, so the
    // silver the tests look for is the label's own colour.
    TFont placeholder = label.NoCaptionFont();
    placeholder.Qt = font.Qt;
    label.SetNoCaptionFont(placeholder);
    label.SetNoCaption(QStringLiteral("未入力"));
}

// The colours along the top row.
QList<QColor> TopRow(const QImage& image)
{
    QList<QColor> row;
    for (int x = 0; x < image.width(); ++x)
        row << image.pixelColor(x, 0);
    return row;
}

} // namespace

TEST(WinLabel, PlaceholderInSilverInsideADottedFrame)
{
    TWinLabel label;
    Configure(label);
    label.SetNoCaptionDraw(true);
    const QImage image = Render(label);
    const QList<QColor> top = TopRow(image);
    EXPECT_TRUE(top.contains(kSilver));
    EXPECT_TRUE(top.contains(QColor(Qt::white))) << "the frame is dotted";
    // The area leaves out the outermost pixel on each side of the 80 by 24 label, so the frame
    // cannot supply the silver found here.
    EXPECT_TRUE(HasColour(image, QRect(1, 1, 78, 22), kSilver)) << "the placeholder text";
    EXPECT_FALSE(HasColour(image, image.rect(), Qt::black));
}

TEST(WinLabel, CaptionHasNoFrameUnlessBorderDraw)
{
    TWinLabel label;
    Configure(label);
    label.SetNoCaptionDraw(true);
    label.SetCaption(QStringLiteral("H"));
    QImage image = Render(label);
    EXPECT_FALSE(HasColour(image, image.rect(), kSilver));
    EXPECT_TRUE(HasColour(image, image.rect(), Qt::black));
    // The list has one entry for each of the 80 pixels of the width, so a single leftover frame
    // dot would fail the comparison.
    EXPECT_EQ(TopRow(image), QList<QColor>(80, Qt::white));

    label.SetBorderDraw(true);
    image = Render(label);
    EXPECT_EQ(TopRow(image), QList<QColor>(80, Qt::black));
}

TEST(WinLabel, WithoutNoCaptionDrawAnEmptyLabelIsBlank)
{
    TWinLabel label;
    Configure(label);
    const QImage image = Render(label);
    EXPECT_FALSE(HasColour(image, image.rect(), kSilver));
    EXPECT_FALSE(HasColour(image, image.rect(), Qt::black));
}

TEST(WinLabel, AlignmentAndLayoutPlaceTheText)
{
    // Right and bottom put the text against the far edges (2 pixels in with a border).
    TWinLabel label;
    Configure(label);
    label.SetCaption(QStringLiteral("H"));
    label.SetAlignment(taRightJustify);
    label.SetLayout(tlBottom);
    QImage image = Render(label);
    // The 80 pixels are split at 60: no ink may lie in the left part, and the glyph must show in
    // the last 20.
    EXPECT_FALSE(HasColour(image, QRect(0, 0, 60, 24), Qt::black));
    EXPECT_TRUE(HasColour(image, QRect(60, 0, 20, 24), Qt::black));

    label.SetAlignment(taLeftJustify);
    label.SetLayout(tlTop);
    image = Render(label);
    EXPECT_TRUE(HasColour(image, QRect(0, 0, 20, 24), Qt::black));
    EXPECT_FALSE(HasColour(image, QRect(20, 0, 60, 24), Qt::black));
}
