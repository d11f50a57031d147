/*
 * Finds the circle through three points and samples wavy and curly lines along it. RunOf turns the
 * points into an ArcRun: the circle, the arc's length, its start angle and its direction.
 * PhotonArcPoints and GluonArcPoints then cut that length into whole waves or loops and step the
 * angle along them. A triple without a circle yields an empty list.
 */
#include "controls/GDIPulsCurves.h"

#include <algorithm>
#include <cmath>

namespace controls {

namespace {

// What a wavy or curly line needs of its arc.
struct ArcRun {
    Circle3 circle;
    int length = 0;        // pixels of arc from the first point through the second to the third
    double start = 0;      // the first point's angle in radians
    double direction = 1;  // +1 clockwise, -1 counter-clockwise
};

double Between(double ax, double ay, double bx, double by)
{
    const double cosine = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

std::optional<ArcRun> RunOf(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const std::optional<Circle3> circle = CircleThrough(x1, y1, x2, y2, x3, y3);
    if (!circle)
        return std::nullopt;
    const auto [cx, cy, r] = *circle;
    ArcRun run;
    run.circle = *circle;
    const double theta1 = Between(x1 - cx, y1 - cy, x2 - cx, y2 - cy);
    const double theta2 = Between(x2 - cx, y2 - cy, x3 - cx, y3 - cy);
    run.length = static_cast<int>((theta1 + theta2) * r);
    run.start = AngleOf(cx, cy, x1, y1) * kPi / 180.0;
    // With y pointing down, a positive cross product means clockwise: (10, 0), (0, 10), (-10, 0)
    // around (0, 0) gives 10 * 10 = 100.
    const double cross = (x1 - cx) * (y2 - y1) - (y1 - cy) * (x2 - x1);
    run.direction = cross < 0 ? -1.0 : 1.0;
    return run;
}

QPoint Truncated(double x, double y) { return QPoint(static_cast<int>(x), static_cast<int>(y)); }

} // namespace

std::optional<Circle3> CircleThrough(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const double dx2 = x2 - x1;
    const double dy2 = y2 - y1;
    const double dx3 = x3 - x1;
    const double dy3 = y3 - y1;
    const double denominator = dx2 * dy3 - dy2 * dx3;
    if (((dx2 == 0 || dy3 == 0) && (dy2 == 0 || dx3 == 0)) || denominator == 0)
        return std::nullopt;
    Circle3 c;
    c.cx = ((dy2 * dy2 + dx2 * dx2) * dy3 - (dy3 * dy3 + dx3 * dx3) * dy2) / denominator * 0.5 + x1;
    // The perpendicular bisector of the first point and one whose y differs from it.
    const bool second = dy2 != 0;
    const double xj = second ? x2 : x3;
    const double yj = second ? y2 : y3;
    const double dxj = second ? dx2 : dx3;
    const double dyj = second ? dy2 : dy3;
    if (dyj == 0)
        return std::nullopt;
    c.cy = ((yj + y1) * dyj + (xj + x1 - 2 * c.cx) * dxj) / dyj * 0.5;
    c.r = (std::hypot(x1 - c.cx, y1 - c.cy) + std::hypot(x2 - c.cx, y2 - c.cy) + std::hypot(x3 - c.cx, y3 - c.cy)) / 3;
    return c;
}

double AngleOf(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double a = std::acos(dx / std::hypot(dx, dy)) * 180.0 / kPi;
    // acos covers only 0 to 180, so an upward direction is mirrored: from (0, 0) to (0, -5) it
    // gives 90, returned as 270.
    return dy < 0 ? 360.0 - a : a;
}

std::vector<QPoint> PhotonArcPoints(int x1, int y1, int x2, int y2, int x3, int y3)
{
    std::vector<QPoint> points;
    const std::optional<ArcRun> run = RunOf(x1, y1, x2, y2, x3, y3);
    if (!run)
        return points;
    const auto [cx, cy, r] = run->circle;
    // Only whole waves are laid out: an arc of 70 pixels gets 3 waves over 60, and one under 20
    // still gets a full wave.
    const int n = std::max(1, run->length / 20);
    const double span = n * 20.0 / r;
    for (int k = 0; k < n; ++k)
        for (int s = 0; s <= 20; ++s) {
            // s = 20 falls on the same angle as s = 0 of the next wave, so the waves join.
            const double phi = run->start + run->direction * (k + s / 20.0) * span / n;
            const double radius = r + 10 * std::sin(kTwoPi * s / 20);
            points.push_back(Truncated(cx + radius * std::cos(phi), cy + radius * std::sin(phi)));
        }
    return points;
}

std::vector<QPoint> GluonArcPoints(int x1, int y1, int x2, int y2, int x3, int y3)
{
    std::vector<QPoint> points;
    const std::optional<ArcRun> run = RunOf(x1, y1, x2, y2, x3, y3);
    if (!run)
        return points;
    const auto [cx, cy, r] = run->circle;
    const int n = std::max(1, run->length / 10);
    const double span = n * 10.0 / r;
    for (int k = 0; k < n; ++k) {
        // The last loop runs three steps of 36 degrees past its full turn. An arc of 31 pixels has
        // 3 loops and 11 + 11 + 14 = 36 points.
        const int steps = k == n - 1 ? 13 : 10;
        for (int s = 0; s <= steps; ++s) {
            // On a clockwise run the lead of 6 / r cancels the loop's offset of 6 pixels back at s
            // = 0, so the curl starts at about the first point.
            const double phi = run->start + run->direction * (6 / r + (k + s / 10.0) * span / n);
            const double psi = kTwoPi * s / 10;
            points.push_back(Truncated(cx + r * std::cos(phi) + 6 * std::sin(phi + psi),
                                       cy + r * std::sin(phi) - 6 * std::cos(phi + psi)));
        }
    }
    return points;
}

} // namespace controls
