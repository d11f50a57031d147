// The drawing unit: directions, the circle through three points (with collinear and
// coincident points refused), the wavy line's waves and the arrowheads of a line.
#include "controls/GDIPulsCurves.h"
#include "controls/GDIPulsUnit.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A white image with a canvas attached and the unit begun on it.
struct Drawing {
    // The painter needs the finished image, and the attachment needs both canvas and painter.
    // Members are built in the order of their declaration, so that order must stay as it is.
    explicit Drawing(QSize size = {100, 100}) : image(size, QImage::Format_RGB32), painter(&image), attach(canvas, painter)
    {
        image.fill(Qt::white);
        canvas.Pen.Color = clBlack;
        canvas.Pen.Width = 1;
        unit.Begin(canvas, false, 0, false, 0);
    }
    // Runs before any member is destroyed, so the unit ends while canvas, painter and image still
    // exist.
    ~Drawing() { unit.End(); }

    // Collects every pixel that is not pure white, row by row from the top, so a faint grey counts
    // as drawn too.
    QList<QPoint> Inked() const
    {
        QList<QPoint> points;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != Qt::white)
                    points << QPoint(x, y);
        return points;
    }

    QImage image;
    QPainter painter;
    TCanvas canvas;
    TCanvas::Attach attach;
    GDIPulsUnit unit;
};

} // namespace

TEST(GDIPulsUnit, AnglesGrowClockwiseFromTheXAxis)
{
    GDIPulsUnit unit;
    EXPECT_DOUBLE_EQ(unit.GetAngle(0, 0, 10, 0), 0);
    // The y axis points down the screen, so a point below the origin lies at 90 degrees.
    EXPECT_NEAR(unit.GetAngle(0, 0, 0, 10), 90, 1e-9);
    EXPECT_NEAR(unit.GetAngle(0, 0, -10, 0), 180, 1e-9);
    // Upwards is 270 and not -90: the angle is given as a positive turn.
    EXPECT_NEAR(unit.GetAngle(0, 0, 0, -10), 270, 1e-9);
    EXPECT_NEAR(unit.GetAngle(0, 0, 10, 10), 45, 1e-9);
}

TEST(GDIPulsUnit, CircleThroughThreePoints)
{
    GDIPulsUnit unit;
    double cx = 0, cy = 0, r = 0;
    // The return value only tells success, 0, from refusal, -1; centre and radius come back
    // through the last three arguments.
    EXPECT_EQ(unit.calcCircleOf2Point(0, 0, 10, 10, 20, 0, cx, cy, r), 0.0);
    EXPECT_NEAR(cx, 10, 1e-9);
    EXPECT_NEAR(cy, 0, 1e-9);
    EXPECT_NEAR(r, 10, 1e-9);
    // The third point decides the centre's height when the second lies level with the first.
    EXPECT_EQ(unit.calcCircleOf2Point(0, 0, 20, 0, 10, 10, cx, cy, r), 0.0);
    EXPECT_NEAR(cx, 10, 1e-9);
    EXPECT_NEAR(cy, 0, 1e-9);
}

TEST(GDIPulsUnit, DegenerateTriplesGiveMinusOneAndDrawNothing)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2, x3, y3;
    };
    // None of these triples fixes one circle: points on a line have none, and two equal points
    // with a third leave endlessly many.
    const Case cases[] = {
        {"collinear, slanted", 10, 10, 30, 30, 50, 50},
        {"collinear, level", 10, 50, 30, 50, 60, 50},
        {"all three coincide", 40, 40, 40, 40, 40, 40},
        {"second equal to third", 10, 10, 60, 40, 60, 40},
        {"first equal to third", 10, 10, 60, 40, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing;
        // The marker -7 is no result of these cases, so finding it afterwards shows that the
        // output was not written.
        double cx = -7, cy = -7, r = -7;
        EXPECT_EQ(drawing.unit.calcCircleOf2Point(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r), -1.0);
        EXPECT_EQ(cx, -7) << "outputs stay unset";
        // Starts as true so that the check below proves Arc itself sets it to false.
        bool drawn = true;
        double start = -1, end = -1;
        // Arc answers true even when it draws nothing; only the drawn flag tells the two apart.
        EXPECT_TRUE(drawing.unit.Arc(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, drawn, start, end));
        EXPECT_FALSE(drawn);
        EXPECT_TRUE(drawing.unit.PhotonArc(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3));
        EXPECT_TRUE(drawing.unit.GluonArc(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3));
        EXPECT_TRUE(drawing.unit.GluonBezier(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 0, 0));
        // All four calls above paint on the same image, so this one check covers them together.
        EXPECT_TRUE(drawing.Inked().isEmpty());
    }
}

TEST(GDIPulsUnit, ArcRunsFromTheFirstPointThroughTheSecond)
{
    Drawing drawing;
    bool drawn = false;
    double start = 0, end = 0;
    // Over the top of the circle about (50, 50) with radius 30: from 180 degrees clockwise to 0.
    drawing.unit.Arc(20, 50, 50, 20, 80, 50, drawn, start, end);
    EXPECT_TRUE(drawn);
    // Angles grow clockwise on the screen, so the sweep runs from 180 over 270 at the top to 360,
    // which is reported as 0.
    EXPECT_NEAR(start, 180, 1e-9);
    EXPECT_NEAR(end, 0, 1e-9);
    const QList<QPoint> inked = drawing.Inked();
    EXPECT_FALSE(inked.isEmpty());
    for (QPoint p : inked)
        EXPECT_LE(p.y(), 51) << "only the upper half";
    EXPECT_TRUE(inked.contains(QPoint(50, 20)));

    // The same points the other way round give the same arc.
    drawing.unit.Arc(80, 50, 50, 20, 20, 50, drawn, start, end);
    // The angles describe the arc in clockwise order and not in the order the points were given,
    // so swapping the ends changes nothing.
    EXPECT_NEAR(start, 180, 1e-9);
    EXPECT_NEAR(end, 0, 1e-9);
}

TEST(GDIPulsUnit, ShortPhotonArcDrawsOneWave)
{
    // A half circle of radius 5 is about 15.7 pixels long: still one full wave of 20 pixels.
    const std::vector<QPoint> points = controls::PhotonArcPoints(40, 50, 45, 45, 50, 50);
    // One point for each pixel of the wave with both ends included, 0 to 20, so index 5 is a
    // quarter of the wave and index 10 its half.
    ASSERT_EQ(points.size(), 21u);
    const controls::Circle3 circle = *controls::CircleThrough(40, 50, 45, 45, 50, 50);
    // One sine period: out by 10 at a quarter, back on the circle at the half, in by 10 at
    // three quarters (radius 5 - 10: 5 beyond the centre).
    const auto distance = [&](QPoint p) { return std::hypot(p.x() - circle.cx, p.y() - circle.cy); };
    // The points are rounded to whole pixels, hence the wide tolerance.
    EXPECT_NEAR(distance(points[5]), 15, 1.5);
    EXPECT_NEAR(distance(points[10]), 5, 1.5);
    EXPECT_NEAR(distance(points[15]), 5, 1.5);
    // The wave covers 20 pixels of arc: 4 radians of the circle of radius 5.
    const auto angle = [&](QPoint p) { return std::atan2(p.y() - circle.cy, p.x() - circle.cx); };
    // The remainder folds the difference into the range from -pi to pi. An angle of 4 radians
    // exceeds pi and comes out as 4 - 2 pi, about -2.28, so the expected value is folded the same
    // way.
    EXPECT_NEAR(std::remainder(angle(points[20]) - angle(points[0]), controls::kTwoPi), 4 - controls::kTwoPi, 0.2);

    Drawing drawing;
    drawing.unit.PhotonArc(40, 50, 45, 45, 50, 50);
    EXPECT_FALSE(drawing.Inked().isEmpty());
}

TEST(GDIPulsUnit, LongerArcsDrawOneWaveOrLoopPerStep)
{
    // A half circle of radius 50 (157 pixels): 7 waves of 20 pixels, 15 loops of 10.
    EXPECT_EQ(controls::PhotonArcPoints(0, 50, 50, 0, 100, 50).size(), 7u * 21);
    // 157 / 10 gives 15 loops: 14 of them add 11 points each and one adds 14, which makes 168.
    EXPECT_EQ(controls::GluonArcPoints(0, 50, 50, 0, 100, 50).size(), 14u * 11 + 14);
}

TEST(GDIPulsUnit, CentreArrowAloneDrawsOneArrowheadAtTheMidpoint)
{
    Drawing drawing;
    drawing.unit.SetCenterArrow(true);
    drawing.unit.LineTo(10, 50, 90, 50);
    // The line is one pixel wide and lies on row 50, so whatever is inked on another row belongs
    // to an arrowhead.
    QList<QPoint> offLine;
    for (QPoint p : drawing.Inked())
        if (p.y() != 50)
            offLine << p;
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(offLine.isEmpty());
    bool above = false;
    bool below = false;
    for (QPoint p : offLine) {
        EXPECT_GE(p.x(), 41) << "only one arrowhead, behind the midpoint";
        EXPECT_LE(p.x(), 50);
        above |= p.y() < 50;
        below |= p.y() > 50;
    }
    EXPECT_TRUE(above && below) << "an open head with both wings, pointing towards the end";
    // The wings pass 8 pixels behind the tip at x = 50 and 4 pixels to either side of the line.
    EXPECT_EQ(drawing.image.pixelColor(42, 46), QColor(Qt::black));
    EXPECT_EQ(drawing.image.pixelColor(42, 54), QColor(Qt::black));
}

TEST(GDIPulsUnit, StartAndEndArrowsPointOutwards)
{
    Drawing drawing;
    drawing.unit.SetStartArrow(true);
    drawing.unit.SetEndArrow(true);
    // The two-argument LineTo starts from the point set here, where the four-argument form used
    // above names both ends itself.
    drawing.unit.MoveTo(10, 50);
    drawing.unit.LineTo(90, 50);
    QList<int> xs;
    for (QPoint p : drawing.Inked())
        if (p.y() != 50)
            xs << p.x();
    ASSERT_FALSE(xs.isEmpty());
    // Each head has its tip on an end of the line and its wings towards the middle, within 10
    // columns. A centre arrow would fall outside both ranges.
    for (int x : xs)
        EXPECT_TRUE((x >= 10 && x <= 19) || (x >= 81 && x <= 90)) << x;
    EXPECT_EQ(drawing.image.pixelColor(18, 46), QColor(Qt::black));
    EXPECT_EQ(drawing.image.pixelColor(82, 54), QColor(Qt::black));
}

TEST(GDIPulsUnit, TransparencyAndFontSize)
{
    Drawing drawing;
    drawing.canvas.Pen.Color = clRed;
    drawing.canvas.Brush.Color = clBlue;
    drawing.canvas.Font.Qt.setPointSize(20);
    // The unit is already begun; beginning again takes over the new settings. Each number is a
    // transparency that is taken from 255: 55 leaves an alpha of 200, and 155 leaves 100.
    drawing.unit.Begin(drawing.canvas, true, 55, true, 155);
    EXPECT_EQ(drawing.unit.GetPen().color(), QColor(255, 0, 0, 200));
    EXPECT_EQ(drawing.unit.GetSolidBrush(false).color(), QColor(0, 0, 255, 200));
    // With true the brush takes the pen's red and the second transparency, with false the brush's
    // blue and the first.
    EXPECT_EQ(drawing.unit.GetSolidBrush(true).color(), QColor(255, 0, 0, 100));
    // The canvas font's 20 points are taken as 20 pixels.
    EXPECT_EQ(drawing.unit.GetFont().pixelSize(), 20);
    int width = 0, height = 0;
    drawing.unit.GetTextSize(QStringLiteral("Tavrel"), width, height);
    EXPECT_GT(width, 20);
    EXPECT_GE(height, 20);

    // With both flags off the numbers are ignored, and the colours are opaque although 55 and 155
    // are still passed.
    drawing.unit.Begin(drawing.canvas, false, 55, false, 155);
    EXPECT_EQ(drawing.unit.GetPen().color().alpha(), 255);
    drawing.unit.FillBox(10, 10, 21, 21);
    // A box from 10 to 21 is filled at 19 and already white at 20.
    EXPECT_EQ(drawing.image.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(drawing.image.pixelColor(19, 19), QColor(Qt::blue));
    EXPECT_EQ(drawing.image.pixelColor(20, 20), QColor(Qt::white));
}
