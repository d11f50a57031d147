/*
 * Splits the site into five drop zones, takes the first that holds the point, and maps that zone's
 * preview to screen coordinates. The zone tested and the preview shown are separate rectangles,
 * equal only for the middle.
 */
#include "foundation/DockingRect.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace Tavrel {

namespace {

TRect Normalised(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Right and bottom are excluded, so a point on a shared edge belongs to one zone only.
bool Holds(const TRect& zone, const QPoint& point)
{
    return zone.Left <= point.x() && point.x() < zone.Right && zone.Top <= point.y() && point.y() < zone.Bottom;
}

} // namespace

TAlign ComputeDockingRect(const QWidget* site, TRect& dockRect, const QPoint& point)
{
    // Without a site dockRect is left as it was.
    if (site == nullptr)
        return alNone;
    const int w = site->width();
    const int h = site->height();
    const int fifthW = w / 5;
    const int fifthH = h / 5;

    const TRect centre = Normalised(fifthW, fifthH, fifthW * 4, fifthH * 4);
    struct Zone {
        TRect area;
        TRect preview;
        TAlign align;
    };
    // For a 504 by 300 site the fifths are 100 and 60: x 99 is left, x 100 to 399 with y 59 is
    // top, and the right zone runs from 400 to 504, taking the division's remainder.
    const std::array<Zone, 5> zones{{
        {Normalised(0, 0, fifthW, h), Normalised(0, 0, w / 2, h), alLeft},
        {Normalised(fifthW, 0, fifthW * 4, fifthH), Normalised(0, 0, w, h / 2), alTop},
        {Normalised(fifthW * 4, 0, w, h), Normalised(w / 2, 0, w, h), alRight},
        {Normalised(fifthW, fifthH * 4, fifthW * 4, h), Normalised(0, h / 2, w, h), alBottom},
        {centre, centre, alClient},
    }};
    const Zone* chosen = &zones[0];
    for (const Zone& zone : zones) {
        if (Holds(zone.area, point)) {
            chosen = &zone;
            break;
        }
    }
    const QPoint topLeft = site->mapToGlobal(QPoint(chosen->preview.Left, chosen->preview.Top));
    const QPoint bottomRight = site->mapToGlobal(QPoint(chosen->preview.Right, chosen->preview.Bottom));
    dockRect = Normalised(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
    return chosen->align;
}

} // namespace Tavrel
