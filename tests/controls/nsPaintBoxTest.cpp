// The paint box draws its bitmap centred, turned clockwise, scaled and partly transparent,
// with the frame and centre cross over it; the line control draws where its mode says.
#include "controls/Line.h"
#include "controls/nsPaintBox.h"

#include "tests/controls/RenderControl.h"

#include <gtest/gtest.h>

#include <cstdlib>

using control_testing::Render;

namespace {

// 20 x 10: a red left half and a blue right half.
TPicture HalfRedHalfBlue()
{
    TPicture picture;
    // A reference to the picture's own bitmap, so the assignment and the pixels set below change
    // the picture that is returned.
    QImage& image = picture.Bitmap();
    image = QImage(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixelColor(x, y, Qt::red);
    return picture;
}

// Allows a difference of 2 per channel, because blending with a fractional alpha rounds and need
// not give the exact value.
void ExpectNear(QColor actual, QColor expected)
{
    EXPECT_LE(std::abs(actual.red() - expected.red()), 2) << actual.name().toStdString();
    EXPECT_LE(std::abs(actual.green() - expected.green()), 2) << actual.name().toStdString();
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), 2) << actual.name().toStdString();
}

} // namespace

TEST(nsPaintBox, DrawsTheBitmapCentredTurnedAndScaled)
{
    struct Case {
        float angle;
        float scale;
        QList<std::pair<QPoint, QColor>> pixels;
    };
    const QColor red(Qt::red), blue(Qt::blue), white(Qt::white);
    const Case cases[] = {
        // The box is 60 x 60; the picture lies at (20, 25) to (39, 34).
        {0, 1, {{{21, 30}, red}, {{38, 30}, blue}, {{18, 30}, white}, {{30, 23}, white}}},
        // A quarter turn clockwise: the left half goes to the top.
        {90, 1, {{{30, 21}, red}, {{30, 38}, blue}, {{23, 30}, white}, {{30, 18}, white}}},
        // Twice as large about the same centre: (10, 20) to (49, 39).
        {0, 2, {{{11, 30}, red}, {{48, 30}, blue}, {{8, 30}, white}, {{30, 18}, white}, {{30, 21}, blue}}},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 1, 901 and 2.
        SCOPED_TRACE(c.angle * 10 + c.scale);
        TnsPaintBox box;
        box.resize(60, 60);
        box.SetPicture(HalfRedHalfBlue());
        box.SetAngle(c.angle);
        box.SetScale(c.scale);
        // The box is drawn over white, so a white pixel shows that the box left that place alone.
        // The white points lie just outside the expected picture and would catch one that is
        // shifted or too large.
        const QImage image = Render(box, Qt::white);
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(image.pixelColor(at), colour) << at.x() << "," << at.y();
    }
}

TEST(nsPaintBox, AlphaMakesTheBitmapTransparent)
{
    TnsPaintBox box;
    box.resize(60, 60);
    box.SetPicture(HalfRedHalfBlue());
    box.SetAlpha(0.5f);
    // The point lies in the red half. Half red over white keeps red at 255 and puts green and blue
    // at 127.5, so 128 is expected with the tolerance above.
    ExpectNear(Render(box, Qt::white).pixelColor(22, 30), QColor(255, 128, 128));
    box.SetAlpha(0.0f);
    // Alpha 0 must leave the background exactly as it was, so no tolerance is used here.
    EXPECT_EQ(Render(box, Qt::white).pixelColor(22, 30), QColor(Qt::white));
}

TEST(nsPaintBox, FrameAndCentreCrossOverTheBitmap)
{
    TnsPaintBox box;
    box.resize(60, 60);
    box.SetPicture(HalfRedHalfBlue());
    box.SetFrame(true);
    box.SetFrameColor(clLime);
    box.SetCenterLine(true);
    box.SetCenterLineColor(clBlack);
    const QImage image = Render(box, Qt::white);
    // The frame lies on the outermost pixels: in a box of 60 the last column and row are 59.
    // clLime is the full green that Qt calls green.
    for (QPoint at : {QPoint(0, 0), QPoint(59, 0), QPoint(59, 59), QPoint(0, 40)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::green));
    // The cross runs through x = 30 and y = 30. Two of the points, (30, 30) and (25, 30), lie
    // inside the picture, so they show that the cross is drawn after it.
    for (QPoint at : {QPoint(30, 5), QPoint(30, 30), QPoint(5, 30), QPoint(25, 30)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::black));
}

TEST(Line, DrawsWhereItsModeSays)
{
    struct Case {
        TLMode mode;
        int thickness;
        QList<QPoint> drawn;
        QList<QPoint> blank;
    };
    // The control is 20 x 30. A vertical line starts at the left edge, so thickness 5 fills
    // columns 0 to 4 and leaves 5 blank. A horizontal one lies at half the height, y = 15. The
    // normal mode runs diagonally from the top left through (10, 15), leaving the other two
    // corners blank.
    const Case cases[] = {
        {lmVertical, 5, {{0, 10}, {2, 10}, {4, 10}, {2, 0}, {2, 29}}, {{5, 10}, {10, 10}}},
        {lmVertical, 1, {{0, 10}}, {{1, 10}}},
        {lmHorizontal, 1, {{0, 15}, {19, 15}}, {{10, 14}, {10, 16}}},
        {lmNormal, 1, {{0, 0}, {10, 15}}, {{19, 0}, {0, 29}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.thickness);
        TLine line;
        line.resize(20, 30);
        line.SetLineMode(c.mode);
        line.SetThickness(c.thickness);
        const QImage image = Render(line, Qt::white);
        for (QPoint at : c.drawn)
            EXPECT_EQ(image.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
        for (QPoint at : c.blank)
            EXPECT_EQ(image.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
    }
}
