// TBarImage as a control: sizes, quarter turns, mirroring, frame, text, events and the
// corrections of its property writers.
#include "tests/controls/BarDecode.h"
#include "controls/BarImage.h"

#include <QFontMetrics>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks TBarImage by the pixels of its picture, by its properties after writing and by the events
// it raises. The tests mostly switch BarEnabled off, write the properties and switch it on again,
// which paints once with the final values. With Match the control takes the size of the barcode;
// without it the barcode is drawn into the existing picture at BarLeft and BarTop, and the two
// drawing helpers stand for these two ways. Expected coordinates are worked out from the spaces,
// the module width and the bar height.
constexpr QRgb kBlack = 0xFF000000;
// Both constants carry alpha FF, because pixel() returns the alpha too and a transparent pixel
// must match neither.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Reads the picture as it is at the call, so it can be used again after a repaint. The coordinates
// have to lie inside the picture.
QRgb Pixel(const TBarImage& image, int x, int y)
{
    return image.Picture().BitmapView().pixel(x, y);
}

// A JAN code with the values the item tag labels use, the control taking its size.
void DrawJan(TBarImage& image, const char* code = "490123456789")
{
    // Values a test wrote before the call, such as the angle or the frame, stay in force, as
    // nothing but the symbol text, Match and the code is touched here.
    image.SetBarEnabled(false);
    image.SetSymbolDisp(false);
    image.SetMatch(true);
    image.SetCode(QString::fromUtf8(code));
    image.SetBarEnabled(true);
}

// A JAN code painted without Match over a picture: twice the module width, bars 60 high, no
// text, at (20, 30) in the turned picture.
void DrawJanOver(TBarImage& image, const QImage& background, int angle, bool reverse)
{
    image.resize(background.size());
    // The background must be in place before painting is switched on, since the bars are drawn
    // over the pixels already there.
    image.Picture().Bitmap() = background;
    image.SetBarEnabled(false);
    image.SetSymbolDisp(false);
    image.SetBarHeight(60);
    image.SetScale(2);
    image.SetBarLeft(20);
    image.SetBarTop(30);
    image.SetAngle(angle);
    image.SetReverse(reverse);
    image.SetCode(QStringLiteral("490123456789"));
    image.SetBarEnabled(true);
}

TEST(BarImage, ConstructedValues)
{
    const TBarImage image;
    EXPECT_EQ(image.BarType(), cbarJAN);
    EXPECT_TRUE(image.Code().isEmpty());
    EXPECT_EQ(image.StartChar(), u'A');
    EXPECT_EQ(image.StopChar(), u'A');
    EXPECT_EQ(image.CDN(), -1);
    EXPECT_EQ(image.Scale(), 1);
    EXPECT_EQ(image.Angle(), 0);
    EXPECT_TRUE(image.SymbolDisp());
    EXPECT_EQ(image.BarColor(), clBlack);
    EXPECT_EQ(image.BackColor(), clWhite);
    EXPECT_EQ(image.BarHeight(), 105);
    EXPECT_EQ(image.BarSpaceLeft(), 10);
    EXPECT_EQ(image.BarSpaceRight(), 10);
    EXPECT_EQ(image.BarSpaceUp(), 0);
    EXPECT_EQ(image.BarPicture(), picBMP);
    EXPECT_EQ(image.ElementRatio(), 20);
    EXPECT_TRUE(image.BarEnabled());
    // Painting is enabled from the start, but with an empty code there is nothing to show.
    EXPECT_FALSE(image.BarDisped());
    EXPECT_FALSE(image.ClipWatch());
    EXPECT_TRUE(image.HasOnClipChange());
    // A handler is assigned, yet registration also needs ClipWatch, which starts off.
    EXPECT_FALSE(image.ClipRegistered());
}

TEST(BarImage, JanWithMatchTakesTheSizeOfTheBarsAndSpaces)
{
    TBarImage image;
    DrawJan(image);
    ASSERT_TRUE(image.BarDisped());
    // One more than the 95 modules of an EAN-13 symbol; at Scale 2 the same code measures 192.
    EXPECT_EQ(image.BarWidth(), 96);
    EXPECT_EQ(image.width(), 10 + 96 + 10);
    EXPECT_EQ(image.height(), 105);
    EXPECT_EQ(image.Picture().BitmapView().size(), QSize(116, 105));
    EXPECT_EQ(image.Symbol(), u"4901234567894");
    // The check digit: 4+0+2+4+6+8 = 24 and 3 * (9+1+3+5+7+9) = 102 make 126, and 4 more reach
    // 130.
    EXPECT_EQ(image.CDN(), 4);
    // The start guard: bar, space, bar from the left space on, over the whole height.
    for (const int y : {0, 104}) {
        EXPECT_EQ(Pixel(image, 9, y), kWhite);
        EXPECT_EQ(Pixel(image, 10, y), kBlack);
        EXPECT_EQ(Pixel(image, 11, y), kWhite);
        EXPECT_EQ(Pixel(image, 12, y), kBlack);
    }
}

TEST(BarImage, QuarterTurnsAndMirroringTurnTheWholePicture)
{
    // The comment and the space above make the picture lopsided both ways, so a wrong turn or a
    // missing mirror cannot look right by symmetry.
    const auto draw = [](TBarImage& image, int angle, bool reverse) {
        image.SetBarEnabled(false);
        image.SetMatch(true);
        image.SetCommentUp(QStringLiteral("UP"));
        image.SetBarSpaceUp(20);
        image.SetAngle(angle);
        image.SetReverse(reverse);
        image.SetCode(QStringLiteral("490123456789"));
        image.SetBarEnabled(true);
    };
    TBarImage upright;
    draw(upright, 0, false);
    const QImage base = upright.Picture().BitmapView();
    for (const int angle : {0, 90, 180, 270}) {
        for (const bool reverse : {false, true}) {
            TBarImage image;
            draw(image, angle, reverse);
            // The upright picture is turned clockwise first and mirrored left to right afterwards.
            // The order matters: at 90 and 270 the other order gives a different picture.
            QImage expected = base.transformed(QTransform().rotate(angle));
            if (reverse)
                expected = expected.mirrored(true, false);
            EXPECT_EQ(image.Picture().BitmapView(), expected) << angle << (reverse ? " mirrored" : "");
            EXPECT_EQ(image.size(), expected.size()) << angle;
        }
    }
}

TEST(BarImage, Angle90ExchangesWidthAndHeightAndLaysTheBarsDown)
{
    TBarImage image;
    image.SetBarEnabled(false);
    // Set before DrawJan, which does not write the angle, so the first painting is already turned.
    image.SetAngle(90);
    DrawJan(image);
    EXPECT_EQ(image.width(), 105);
    EXPECT_EQ(image.height(), 116);
    // Every row is one colour: the bars run horizontally.
    const QImage& picture = image.Picture().BitmapView();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 1; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), picture.pixel(0, y)) << x << "," << y;
    // A clockwise quarter turn brings the left edge to the top, so the left space of 10 columns
    // becomes rows 0 to 9 and the first bar is row 10.
    EXPECT_EQ(picture.pixel(0, 10), kBlack);
    EXPECT_EQ(picture.pixel(0, 9), kWhite);
}

TEST(BarImage, FrameOnASmallRectangleIsThinnedForThatDrawingOnly)
{
    TBarImage image;
    image.SetBarEnabled(false);
    // Far thicker than the small rectangles below can hold, so DrawFrame has to reduce it.
    image.SetBarFrame(100);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        // The scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        image.DrawFrame(painter, TRect{0, 0, 10, 8});
    }
    // t = min(10 / 2, 8 / 2) - 1 = 3.
    EXPECT_EQ(canvas.pixel(5, 2), kBlack);
    // With 3 pixels a side the frame covers rows 0 to 2 and 5 to 7 and columns 0 to 2 and 7 to 9,
    // leaving rows 3 and 4 open.
    EXPECT_EQ(canvas.pixel(5, 3), kWhite);
    EXPECT_EQ(canvas.pixel(2, 4), kBlack);
    EXPECT_EQ(canvas.pixel(3, 4), kWhite);
    EXPECT_EQ(canvas.pixel(7, 4), kBlack);
    EXPECT_EQ(canvas.pixel(6, 4), kWhite);
    EXPECT_EQ(canvas.pixel(5, 5), kBlack);
    EXPECT_EQ(canvas.pixel(5, 4), kWhite);
    // The right edge is exclusive: column 10 no longer belongs to a rectangle 10 wide.
    EXPECT_EQ(canvas.pixel(10, 4), kWhite);
    EXPECT_EQ(image.BarFrame(), 100);

    // A rectangle with no room for a frame gets none, and the thickness still stays.
    QImage tiny(4, 4, QImage::Format_ARGB32);
    tiny.fill(Qt::white);
    {
        QPainter painter(&tiny);
        image.DrawFrame(painter, TRect{0, 0, 2, 3});
    }
    // Here min(2 / 2, 3 / 2) - 1 = 0, so nothing is drawn.
    EXPECT_EQ(tiny.pixel(0, 0), kWhite);
    EXPECT_EQ(image.BarFrame(), 100);
}

TEST(BarImage, PaintingWithAFrameKeepsTheFrameThickness)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetBarFrame(100);
    DrawJan(image);
    ASSERT_TRUE(image.BarDisped());
    // The frame around 116 x 105 is min(58, 52) - 1 = 51 thick: it fills the picture.
    EXPECT_EQ(Pixel(image, 0, 0), kBlack);
    // The frame leaves columns 51 to 64 and rows 51 to 53 open. Column 57 is module 47 counted
    // from the first bar at 10, a light module of the centre guard, so it shows white.
    EXPECT_EQ(Pixel(image, 57, 52), kWhite);
    EXPECT_EQ(image.BarFrame(), 100);

    // Painting is enabled by now, so this write repaints at once, and the old thick frame must be
    // gone from the new picture.
    image.SetBarFrame(3);
    EXPECT_EQ(Pixel(image, 0, 2), kBlack);
    // Column 9 is the last one of the left space, so no bar can darken it below the frame.
    EXPECT_EQ(Pixel(image, 9, 3), kWhite);
    EXPECT_EQ(Pixel(image, 2, 50), kBlack);
    EXPECT_EQ(Pixel(image, 3, 50), kWhite);
}

TEST(BarImage, ItfFrameBearsOnTheBarsAlone)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetBarType(cbarITF);
    image.SetMatch(true);
    image.SetBarSpaceUp(10);
    image.SetBarSpaceDown(10);
    // Room for the quiet zones inside the bearer bars.
    image.SetBarSpaceLeft(40);
    image.SetBarSpaceRight(40);
    image.SetBarFrame(4);
    image.SetCode(QStringLiteral("12345678"));
    image.SetBarEnabled(true);
    ASSERT_TRUE(image.BarDisped());
    // Measured against the picture itself, because font metrics depend on the resolution of the
    // device drawn on.
    const int textHeight = QFontMetrics(image.BarFont().Qt, &image.Picture().BitmapView()).height();
    // Column 5 lies in the left space of 40, so black there comes from the frame and not from a
    // bar. Row 9 belongs to the space above, which the frame must leave free.
    EXPECT_EQ(Pixel(image, 5, 9), kWhite);
    EXPECT_EQ(Pixel(image, 5, 10), kBlack);
    EXPECT_EQ(Pixel(image, 5, 13), kBlack);
    // The bar height of 105 includes the text line, so the frame ends at 10 + 105 - textHeight,
    // above the text.
    EXPECT_EQ(Pixel(image, 5, 10 + 105 - textHeight - 1), kBlack);
    EXPECT_EQ(Pixel(image, 5, 10 + 105 - textHeight), kWhite);
    EXPECT_EQ(bar_testing::Decode(image.Picture().BitmapView(), ZXing::BarcodeFormat::ITF),
              std::optional<std::string>("12345678"));
}

TEST(BarImage, LowBarHeightIsRaisedToSixPixelsOfBars)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetBarHeight(3);
    DrawJan(image);
    // The raised value is written back to the property, not just used for the drawing.
    EXPECT_EQ(image.BarHeight(), 6);
    EXPECT_EQ(image.height(), 6);
    // The last of the six rows still belongs to the first bar.
    EXPECT_EQ(Pixel(image, 10, 5), kBlack);
}

TEST(BarImage, BarEnabledGathersSeveralChangesIntoOnePainting)
{
    TBarImage image;
    int paintings = 0;
    // OnPaintBar is raised once for a painting, so counting it counts paintings.
    image.SetOnPaintBar([&](TBarImage*, bool) { ++paintings; });
    image.SetBarEnabled(false);
    image.SetCode(QStringLiteral("490123456789"));
    image.SetMatch(true);
    EXPECT_EQ(paintings, 0);
    EXPECT_FALSE(image.BarDisped());
    image.SetBarEnabled(true);
    EXPECT_EQ(paintings, 1);
    EXPECT_TRUE(image.BarDisped());
    // Writing the value it already has is no change and must not paint again.
    image.SetBarEnabled(true);
    EXPECT_EQ(paintings, 1);
}

TEST(BarImage, EventsOfACodeChange)
{
    TBarImage image;
    std::vector<std::string> events;
    const auto record = [&](const char* name) {
        return [&events, name, &image](TBarImage* sender, bool watch) {
            EXPECT_EQ(sender, &image);
            // The flag is true for codes taken from the watched clipboard, and this code is
            // written by the program.
            EXPECT_FALSE(watch);
            events.emplace_back(name);
        };
    };
    image.SetOnChangeCode(record("ChangeCode"));
    image.SetOnPaintBar(record("PaintBar"));
    image.SetOnPaintedBar(record("PaintedBar"));
    image.SetOnChangedCode(record("ChangedCode"));
    // BarEnabled is on, so the painting happens inside SetCode and its two events fall between
    // ChangeCode and ChangedCode.
    image.SetCode(QStringLiteral("4901234"));
    EXPECT_EQ(events, (std::vector<std::string>{"ChangeCode", "PaintBar", "PaintedBar", "ChangedCode"}));
}

TEST(BarImage, ClearOptionEmptiesThePictureOfAnEmptyOrInvalidCode)
{
    TBarImage image;
    DrawJan(image);
    image.SetClearOption(true);
    // A valid barcode is on show, so switching the option on leaves the picture.
    EXPECT_TRUE(image.Picture().HasGraphic());
    image.SetCode(QString());
    EXPECT_FALSE(image.BarDisped());
    EXPECT_FALSE(image.Picture().HasGraphic());

    DrawJan(image);
    // Thirteen digits include the check digit, and the right one for this code is 4, so the code
    // ending in 0 is refused.
    image.SetCode(QStringLiteral("4901234567890"));
    EXPECT_FALSE(image.Picture().HasGraphic());
    EXPECT_TRUE(image.Symbol().isEmpty());
    EXPECT_EQ(image.CDN(), -1);
}

TEST(BarImage, WithoutClearOptionAnInvalidCodeLeavesThePreviousPicture)
{
    TBarImage image;
    DrawJan(image);
    // A copy by value, not a reference: it has to keep the pixels from before the next write for
    // the comparison.
    const QImage before = image.Picture().BitmapView();
    image.SetCode(QStringLiteral("4901234567890"));
    // The state follows the refused code although the old bars can still be seen, so the picture
    // alone does not tell whether the current code is shown.
    EXPECT_FALSE(image.BarDisped());
    EXPECT_TRUE(image.Symbol().isEmpty());
    EXPECT_EQ(image.CDN(), -1);
    EXPECT_EQ(image.Picture().BitmapView(), before);
}

TEST(BarImage, SwitchingClearOptionOnClearsAPictureWithoutBarcode)
{
    TBarImage image;
    // A picture put in directly does not count as a shown barcode, so switching the option on
    // removes it, unlike one that DrawJan has drawn.
    image.Picture().Bitmap() = QImage(10, 10, QImage::Format_ARGB32);
    image.SetClearOption(true);
    EXPECT_FALSE(image.Picture().HasGraphic());
}

TEST(BarImage, DebugEncodesButDrawsNothing)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetBarDebug(true);
    image.SetClearOption(true);
    DrawJan(image);
    EXPECT_TRUE(image.BarDisped());
    EXPECT_EQ(image.Symbol(), u"4901234567894");
    // Symbol and BarDisped come from encoding, which still runs, while the bar width stays 0
    // because nothing is drawn.
    EXPECT_EQ(image.BarWidth(), 0);
    const QImage& picture = image.Picture().BitmapView();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(qAlpha(picture.pixel(x, y)), 0) << x << "," << y;
}

TEST(BarImage, SymbolWiderThanTheBarsCentresTheBarsUnderIt)
{
    TBarImage image;
    TFont large = image.BarFont();
    // Large enough that three characters of text are wider than their bars; the assertion further
    // down makes sure of it.
    large.Qt.setPixelSize(60);
    image.SetBarEnabled(false);
    image.SetBarFont(&large);
    image.SetBarType(cbarCODE39);
    image.SetMatch(true);
    image.SetCode(QStringLiteral("1"));
    image.SetBarEnabled(true);
    ASSERT_TRUE(image.BarDisped());
    const QImage& picture = image.Picture().BitmapView();
    const QFontMetrics metrics(large.Qt, &picture);
    // CODE39 shows its start and stop signs as asterisks, so the text for 1 has three characters,
    // as do the bars.
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("*1*"));
    // Three characters of six narrow and three wide (2 pixel) elements and a gap.
    const int barsWidth = 3 * (6 + 3 * 2 + 1);
    ASSERT_GT(textWidth, barsWidth);
    EXPECT_EQ(image.BarWidth(), textWidth);
    EXPECT_EQ(image.width(), 10 + textWidth + 10);
    // The surplus width is shared between both sides with whole number division: a text 100 wide
    // would put the first bar at 10 + 61 / 2 = 40.
    const int firstBar = 10 + (textWidth - barsWidth) / 2;
    EXPECT_EQ(picture.pixel(firstBar - 1, 0), kWhite);
    EXPECT_EQ(picture.pixel(firstBar, 0), kBlack);
}

TEST(BarImage, CustomerBarcodeColumns)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetBarType(cbarCUSTOMER);
    image.SetSymbolDisp(false);
    image.SetMatch(true);
    image.SetScale(2);
    image.SetCode(QStringLiteral("1"));
    image.SetBarEnabled(true);
    ASSERT_TRUE(image.BarDisped());
    // The type sets its own height, so the default of 105 is replaced by 12 at Scale 2.
    EXPECT_EQ(image.BarHeight(), 12);
    EXPECT_EQ(image.height(), 12);
    // Columns from the third element (the long start bar) to the last bar but two.
    const std::string elements = BarcodeSymbology::Make_CUSTOMER({QStringLiteral("1")}).Elements;
    // Zeros stand for blank elements, so those at the end are skipped and last is the index of the
    // final bar.
    const int last = static_cast<int>(elements.find_last_not_of('0'));
    EXPECT_EQ(image.BarWidth(), (last - 2 + 2) * 2);
    // Start bar: element 2 fills x 12 and 13 over the whole height.
    EXPECT_EQ(Pixel(image, 11, 0), kWhite);
    // An element with index i starts at 10 + (i - 1) * 2, which puts index 2 at 12 and index 4 at
    // 16.
    EXPECT_EQ(Pixel(image, 12, 0), kBlack);
    EXPECT_EQ(Pixel(image, 13, 11), kBlack);
    // Descender: element 4 fills x 16 and 17 from the middle segment down.
    EXPECT_EQ(Pixel(image, 16, 3), kWhite);
    // The 12 rows fall into three segments of 4, so row 3 ends the upper segment and row 4 begins
    // the middle one.
    EXPECT_EQ(Pixel(image, 16, 4), kBlack);
    EXPECT_EQ(Pixel(image, 17, 11), kBlack);
}

TEST(BarImage, WithoutMatchTheBarcodeIsDrawnOverThePictureAtBarLeftAndBarTop)
{
    for (const int angle : {0, 90, 180, 270}) {
        QImage green(300, 280, QImage::Format_ARGB32);
        green.fill(Qt::green);
        TBarImage image;
        DrawJanOver(image, green, angle, false);
        ASSERT_TRUE(image.BarDisped());
        // Without Match neither the control nor the picture takes the size of the barcode.
        EXPECT_EQ(image.size(), QSize(300, 280));
        EXPECT_EQ(image.BarLeft(), 20);
        EXPECT_EQ(image.BarTop(), 30);
        const QImage& picture = image.Picture().BitmapView();
        ASSERT_EQ(picture.size(), QSize(300, 280));
        const bool upright = angle == 0 || angle == 180;
        // 96 modules of 2 pixels make 192, while the two spaces stay 10 pixels each, giving 212 by
        // 60, or 60 by 212 when lying.
        const int w = upright ? 10 + 192 + 10 : 60;
        const int h = upright ? 60 : 10 + 192 + 10;
        // The first two points lie just outside the top left corner and must stay green. The next
        // two are the barcode's own opposite corners, and the last two lie just past the bottom
        // right one.
        EXPECT_EQ(picture.pixel(19, 30), QColor(Qt::green).rgba()) << angle;
        EXPECT_EQ(picture.pixel(20, 29), QColor(Qt::green).rgba()) << angle;
        EXPECT_EQ(picture.pixel(20, 30), kWhite) << angle;
        EXPECT_EQ(picture.pixel(20 + w - 1, 30 + h - 1), kWhite) << angle;
        EXPECT_EQ(picture.pixel(20 + w, 30 + h - 1), QColor(Qt::green).rgba()) << angle;
        EXPECT_EQ(picture.pixel(20 + w - 1, 30 + h), QColor(Qt::green).rgba()) << angle;
        EXPECT_EQ(bar_testing::Decode(picture.copy(20, 30, w, h), ZXing::BarcodeFormat::EAN13),
                  std::optional<std::string>("4901234567894"))
            << angle;
    }
}

TEST(BarImage, MirroredWithoutMatchKeepsTheRestOfThePictureAsItWas)
{
    // A picture whose every pixel differs, so that any turn or mirror of it shows.
    QImage background(300, 280, QImage::Format_ARGB32);
    // Red and green repeat after 256, so blue tells the repeats apart: x = 256, y = 0 gives blue
    // 64, x = 0, y = 256 gives 128, and both together give 192.
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 128));
    for (const int angle : {0, 90, 180, 270}) {
        TBarImage image;
        DrawJanOver(image, background, angle, true);
        ASSERT_TRUE(image.BarDisped());
        const QImage& picture = image.Picture().BitmapView();
        ASSERT_EQ(picture.size(), background.size());
        // The barcode lies at the mirror image of (BarLeft, BarTop) across the picture.
        const bool upright = angle == 0 || angle == 180;
        const int w = upright ? 10 + 192 + 10 : 60;
        const int h = upright ? 60 : 10 + 192 + 10;
        // Mirroring runs left to right, so the top stays 30 and the left edge becomes 300 - 20 -
        // 212 = 68 upright, or 300 - 20 - 60 = 220 lying.
        const QRect barcode(300 - 20 - w, 30, w, h);
        // Differences are counted first and checked once, so a shifted picture gives one message
        // instead of thousands.
        int changed = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!barcode.contains(x, y) && picture.pixel(x, y) != background.pixel(x, y))
                    ++changed;
        EXPECT_EQ(changed, 0) << angle;
        EXPECT_EQ(bar_testing::Decode(picture.copy(barcode), ZXing::BarcodeFormat::EAN13),
                  std::optional<std::string>("4901234567894"))
            << angle;
    }
}

TEST(BarImage, UpcConversionsRepaintTheOtherForm)
{
    TBarImage image;
    int codeEvents = 0;
    image.SetOnChangeCode([&](TBarImage*, bool) { ++codeEvents; });
    image.SetOnChangedCode([&](TBarImage*, bool) { ++codeEvents; });
    image.SetBarEnabled(false);
    image.SetBarType(cbarUPC);
    image.SetMatch(true);
    image.SetCode(QStringLiteral("01200000345"));
    image.SetBarEnabled(true);
    // Starts the count anew, so that the preparation above does not matter and the zero further
    // down speaks for the two conversions alone.
    codeEvents = 0;

    image.RepaintUPCA2E();
    // Manufacturer 12000 and product 00345 shorten to 12, 345 and a closing 0 behind the leading
    // 0.
    EXPECT_EQ(image.Code(), u"0123450");
    EXPECT_TRUE(image.BarDisped());
    // UPC-E keeps the check digit of the long form: 3 * (0+2+0+0+3+5) + (1+0+0+0+4) = 35, and 5
    // more reach 40.
    EXPECT_EQ(image.Symbol(), u"01234505");
    EXPECT_EQ(bar_testing::Decode(image.Picture().BitmapView(), ZXing::BarcodeFormat::UPCE),
              std::optional<std::string>("01234505"));

    // Expanding the short code must restore the very code the test began with.
    image.RepaintUPCE2A();
    EXPECT_EQ(image.Code(), u"01200000345");
    EXPECT_EQ(image.Symbol(), u"012000003455");
    // The conversions rewrite Code, yet they raise neither ChangeCode nor ChangedCode.
    EXPECT_EQ(codeEvents, 0);

    // A code without a UPC-E form: nothing but BarDisped changes.
    image.SetCode(QStringLiteral("01234567890"));
    const QImage before = image.Picture().BitmapView();
    image.RepaintUPCA2E();
    EXPECT_FALSE(image.BarDisped());
    EXPECT_EQ(image.Code(), u"01234567890");
    EXPECT_EQ(image.Picture().BitmapView(), before);
    // With no barcode shown nothing is converted.
    image.SetCode(QStringLiteral("01200000345"));
    // Clear takes the barcode off the picture but keeps Code, which is why the long code can still
    // be expected afterwards.
    image.Clear();
    image.RepaintUPCA2E();
    EXPECT_EQ(image.Code(), u"01200000345");
}

// The check character expected from CDC() for one code; an empty text stands for no character
// added by the control.
struct CdcCase {
    TBarTypes type;
    const char* code;
    bool cd;
    const char* cdc;
};

TEST(BarImage, CheckCharactersAsText)
{
    // The check character is reported when the control adds it itself: a JAN code that already has
    // 13 digits gives none, and CODE39 gives one only with CD set. NW7 counts start and stop as 16
    // each, so 1 gives 33 and needs 15, the plus sign. CODE93 has two check characters.
    const CdcCase cases[] = {
        {cbarJAN, "490123456789", false, "4"},   {cbarJAN, "4901234567894", false, ""},
        {cbarCODE39, "ABC", true, "X"},          {cbarCODE39, "ABC", false, ""},
        {cbarNW7, "1", true, "+"},               {cbarCODE93, "TEST<$>", false, "AM"},
        {cbarCUSTOMER, "ABC", false, " "},       {cbarCUSTOMER, "1a2", false, "6"},
        {cbarUPC, "0123450", false, "5"},        {cbarIATA, "12", false, "3"},
    };
    for (const CdcCase& c : cases) {
        TBarImage image;
        image.SetBarEnabled(false);
        image.SetBarType(c.type);
        image.SetCD(c.cd);
        image.SetMatch(true);
        image.SetCode(QString::fromUtf8(c.code));
        image.SetBarEnabled(true);
        EXPECT_EQ(image.CDC(), QString::fromUtf8(c.cdc)) << c.code;
    }
}

TEST(BarImage, WritersCorrectValuesOutsideTheirRange)
{
    TBarImage image;
    image.SetBarEnabled(false);
    // Start and stop characters run from A to D. Both a letter past the end and a lower case one
    // fall back to A, while D at the upper end is kept.
    image.SetStartChar(u'E');
    image.SetStopChar(u'a');
    EXPECT_EQ(image.StartChar(), u'A');
    EXPECT_EQ(image.StopChar(), u'A');
    image.SetStartChar(u'D');
    EXPECT_EQ(image.StartChar(), u'D');
    image.SetBarSpaceLeft(-5);
    image.SetBarSpaceUp(-1);
    EXPECT_EQ(image.BarSpaceLeft(), 0);
    EXPECT_EQ(image.BarSpaceUp(), 0);
    image.SetAngle(90);
    // An angle that is no quarter turn is ignored rather than set to 0, which shows because 90 was
    // written first.
    image.SetAngle(45);
    EXPECT_EQ(image.Angle(), 90);
    // Metafile kinds need Match, which is still off here, so the write falls back to a bitmap.
    image.SetBarPicture(picEMF);
    EXPECT_EQ(image.BarPicture(), picBMP);
    image.SetMatch(true);
    image.SetBarPicture(picWMF);
    EXPECT_EQ(image.BarPicture(), picWMF);
    // Transparent and Match exclude each other. Switching one on switches the other off, and
    // losing Match also brings the metafile kind back to a bitmap.
    image.SetTransparent(true);
    EXPECT_FALSE(image.Match());
    EXPECT_EQ(image.BarPicture(), picBMP);
    image.SetMatch(true);
    EXPECT_FALSE(image.Transparent());
    image.SetScale(0);
    EXPECT_EQ(image.Scale(), 1);
    // Values above the range are cut to its upper end of 30.
    image.SetElementRatio(40);
    EXPECT_EQ(image.ElementRatio(), 30);
    image.SetBarFrame(-3);
    EXPECT_EQ(image.BarFrame(), 0);
}

struct RepaintCase {
    const char* name;
    TBarTypes type;
    // Does the writing under test on a control that already has the type, with painting enabled.
    std::function<void(TBarImage&)> write;
    // How often OnPaintBar must be raised while write runs; 0 means the value has no bearing on
    // this type or state.
    int paintings;
};

TEST(BarImage, WritersRepaintOnlyWhereTheValueMatters)
{
    // The pairs show the rule: the same write repaints for a type that uses the value and does
    // nothing for one that does not. StartChar matters to NW7 and CODE128 but StopChar to NW7
    // alone, and CD matters to CODE39 and NEC but not to JAN, UPC or IATA, whose check digit is
    // not optional.
    const RepaintCase cases[] = {
        {"StartChar JAN", cbarJAN, [](TBarImage& i) { i.SetStartChar(u'B'); }, 0},
        {"StartChar NW7", cbarNW7, [](TBarImage& i) { i.SetStartChar(u'B'); }, 1},
        {"StartChar CODE128", cbarCODE128, [](TBarImage& i) { i.SetStartChar(u'B'); }, 1},
        {"StopChar NW7", cbarNW7, [](TBarImage& i) { i.SetStopChar(u'C'); }, 1},
        {"StopChar CODE128", cbarCODE128, [](TBarImage& i) { i.SetStopChar(u'C'); }, 0},
        {"CD JAN", cbarJAN, [](TBarImage& i) { i.SetCD(true); }, 0},
        {"CD UPC", cbarUPC, [](TBarImage& i) { i.SetCD(true); }, 0},
        {"CD CODE39", cbarCODE39, [](TBarImage& i) { i.SetCD(true); }, 1},
        {"CD IATA", cbarIATA, [](TBarImage& i) { i.SetCD(true); }, 0},
        {"CD NEC", cbarNEC, [](TBarImage& i) { i.SetCD(true); }, 1},
        {"ElementRatio JAN", cbarJAN, [](TBarImage& i) { i.SetElementRatio(25); }, 0},
        {"ElementRatio NEC", cbarNEC, [](TBarImage& i) { i.SetElementRatio(25); }, 1},
        {"ElementRatio CODE93", cbarCODE93, [](TBarImage& i) { i.SetElementRatio(25); }, 0},
        {"BarHeight CUSTOMER", cbarCUSTOMER, [](TBarImage& i) { i.SetBarHeight(50); }, 0},
        {"BarHeight JAN", cbarJAN, [](TBarImage& i) { i.SetBarHeight(50); }, 1},
        {"CommentUpLoc without comment", cbarJAN, [](TBarImage& i) { i.SetCommentUpLoc(locRight); }, 0},
        {"CommentDownLoc with comment", cbarJAN,
         [](TBarImage& i) { i.SetBarEnabled(false); i.SetCommentDown(QStringLiteral("x")); i.SetBarEnabled(true);
                            // Switching BarEnabled back on paints once for the comment, and the
                            // new place paints a second time, which makes the 2 expected.
                            i.SetCommentDownLoc(locRight); }, 2},
        {"BarFont with SymbolDisp", cbarJAN, [](TBarImage& i) { TFont f; f.Color = clRed; i.SetBarFont(&f); }, 1},
        {"BarFont without SymbolDisp", cbarJAN,
         [](TBarImage& i) { i.SetBarEnabled(false); i.SetSymbolDisp(false); TFont f; i.SetBarFont(&f); }, 0},
        {"BarFont nil or own", cbarJAN, [](TBarImage& i) { i.SetBarFont(nullptr); i.SetBarFont(&i.BarFont()); }, 0},
        {"BarPicture without Match", cbarJAN, [](TBarImage& i) { i.SetBarPicture(picEMF); }, 0},
        {"Angle not a quarter turn", cbarJAN, [](TBarImage& i) { i.SetAngle(45); }, 0},
        {"BarDebug", cbarJAN, [](TBarImage& i) { i.SetBarDebug(true); }, 0},
        {"BarEnabled off", cbarJAN, [](TBarImage& i) { i.SetBarEnabled(false); }, 0},
        {"Reverse", cbarJAN, [](TBarImage& i) { i.SetReverse(true); }, 1},
    };
    for (const RepaintCase& c : cases) {
        TBarImage image;
        // The type is written before the handler is assigned, so a repaint caused by it is not
        // counted.
        image.SetBarType(c.type);
        int paintings = 0;
        // No code is set in this test, so the count shows that the event is raised for a repaint
        // even when there is no barcode to draw.
        image.SetOnPaintBar([&](TBarImage*, bool) { ++paintings; });
        c.write(image);
        EXPECT_EQ(paintings, c.paintings) << c.name;
    }
}

TEST(BarImage, Code128StartDIsStoredAsAWhenPainted)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetBarType(cbarCODE128);
    image.SetStartChar(u'D');
    image.SetCode(QStringLiteral("AB"));
    image.SetBarEnabled(true);
    // D is a valid value for the writer and stays until the painting, which replaces it by A in
    // the property itself.
    EXPECT_EQ(image.StartChar(), u'A');
    // The symbol text begins with the start character, so code AB reads AAB; what follows it is
    // not compared.
    EXPECT_EQ(image.Symbol().left(3), u"AAB");
}

TEST(BarImage, Code128EndingInAnEscapeIsRefusedCleanly)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetBarType(cbarCODE128);
    // With this option a refused code also empties the picture, so the refusal shows in the
    // graphic as well as in the flags.
    image.SetClearOption(true);
    // Brackets are written doubled in CODE128, so a single one at the end is half a pair with
    // nothing after it to complete it.
    image.SetCode(QStringLiteral("ABC>"));
    image.SetBarEnabled(true);
    EXPECT_FALSE(image.BarDisped());
    EXPECT_TRUE(image.Symbol().isEmpty());
    EXPECT_FALSE(image.Picture().HasGraphic());
}

TEST(BarImage, CommentsAboveAndBelowAtTheirPlace)
{
    TBarImage image;
    image.SetBarEnabled(false);
    image.SetSymbolDisp(false);
    image.SetMatch(true);
    // The comments are drawn in these spaces, so 30 rows above and below the bars are searched for
    // them.
    image.SetBarSpaceUp(30);
    image.SetBarSpaceDown(30);
    image.SetCommentUp(QStringLiteral("WWWW"));
    image.SetCommentUpLoc(locRight);
    image.SetCommentDown(QStringLiteral("WWWW"));
    image.SetCommentDownLoc(locLeft);
    image.SetCode(QStringLiteral("490123456789"));
    image.SetBarEnabled(true);
    const QImage& picture = image.Picture().BitmapView();
    const QFontMetrics metrics(image.BarFont().Qt, &picture);
    const int commentWidth = metrics.horizontalAdvance(QStringLiteral("WWWW"));
    // True when any pixel in the area is not white; right and bottom are exclusive, so
    // neighbouring areas share no column.
    const auto inkIn = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (picture.pixel(x, y) != kWhite)
                    return true;
        return false;
    };
    const int h = picture.height();
    // The width of 116 is 10 + 96 + 10. Ink within the comment's own width at the right end and
    // none left of it shows that the text is flush right, not centred.
    EXPECT_TRUE(inkIn(116 - commentWidth, 0, 116, 30));
    EXPECT_FALSE(inkIn(0, 0, 116 - commentWidth, 30));
    EXPECT_TRUE(inkIn(0, h - 30, commentWidth, h));
    // The mirror case for the lower comment: ink at the left end and blank paper from there to the
    // right edge.
    EXPECT_FALSE(inkIn(commentWidth, h - 30, 116, h));
}

} // namespace
