#pragma once
// The geometry of the drawing unit's arcs: the circle through three points, directions in
// degrees, and the points of the wavy (photon) and curly (gluon) lines along an arc.
// Angles grow clockwise from the positive x axis, the screen's y axis pointing down.
#include <QPoint>

#include <optional>
#include <vector>

namespace controls {

struct Circle3 {
    double cx = 0;
    double cy = 0;
    double r = 0;
};

inline constexpr double kPi = 3.14159265359;
inline constexpr double kTwoPi = 6.28318530718;

// The circle through three points; nothing when they are collinear or two coincide (any
// zero divisor of the centre formula).
std::optional<Circle3> CircleThrough(int x1, int y1, int x2, int y2, int x3, int y3);

// The direction from the first point to the second in degrees, 0 to 360.
double AngleOf(double x1, double y1, double x2, double y2);

// The wavy line: one sine period of amplitude 10 per 20 pixels of arc, at least one wave,
// 21 points a wave. Empty for a degenerate triple.
std::vector<QPoint> PhotonArcPoints(int x1, int y1, int x2, int y2, int x3, int y3);
// The curly line: one loop of radius 6 per 10 pixels of arc, 11 points a loop (14 for the
// last). Empty for a degenerate triple.
std::vector<QPoint> GluonArcPoints(int x1, int y1, int x2, int y2, int x3, int y3);

} // namespace controls
