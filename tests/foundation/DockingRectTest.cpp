/*
 * Feeds points inside and on the edges of a panel to the docking calculation and checks both the
 * side chosen and the preview rectangle. The point goes in as client coordinates, but the
 * rectangle comes back in screen coordinates. The test therefore shifts each table row's preview
 * by the panel's screen origin before comparing.
 */
#include "foundation/DockingRect.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct DockCase {
    const char* name;
    QPoint point;
    TAlign align;
    TRect preview; // client coordinates
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DockCase's namespace.
void PrintTo(const DockCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

class DockingRect : public ::testing::TestWithParam<DockCase> {};

// A 503 by 252 panel: W/5 = 100, (W/5)*4 = 400, H/5 = 50, (H/5)*4 = 200.
TEST_P(DockingRect, ZoneAndPreview)
{
    QWidget site;
    site.setGeometry(40, 30, 503, 252);
    const QPoint origin = site.mapToGlobal(QPoint(0, 0));
    TRect rect;

    EXPECT_EQ(Tavrel::ComputeDockingRect(&site, rect, GetParam().point), GetParam().align);

    const TRect& p = GetParam().preview;
    EXPECT_EQ(rect, (TRect{p.Left + origin.x(), p.Top + origin.y(), p.Right + origin.x(), p.Bottom + origin.y()}));
}

// Left and right win over top and bottom in the corners: (99, 10) has x below 100 and is left,
// (450, 240) has x of at least 400 and is right. Side previews take half the panel, 503/2 = 251 or
// 252/2 = 126. At x = 503 or y = 252 the point is already outside, and the answer equals the one
// for left.
INSTANTIATE_TEST_SUITE_P(
    Table, DockingRect,
    ::testing::Values(DockCase{"left", {10, 120}, alLeft, {0, 0, 251, 252}},
                      DockCase{"top-left corner is left", {99, 10}, alLeft, {0, 0, 251, 252}},
                      DockCase{"top", {100, 49}, alTop, {0, 0, 503, 126}},
                      DockCase{"right", {400, 10}, alRight, {251, 0, 503, 252}},
                      DockCase{"bottom", {250, 200}, alBottom, {0, 126, 503, 252}},
                      DockCase{"bottom-right corner is right", {450, 240}, alRight, {251, 0, 503, 252}},
                      DockCase{"centre", {250, 100}, alClient, {100, 50, 400, 200}},
                      DockCase{"right edge is outside every zone", {503, 100}, alLeft, {0, 0, 251, 252}},
                      DockCase{"bottom edge is outside every zone", {250, 252}, alLeft, {0, 0, 251, 252}}));
