/*
 * Turns VCL pen styles into Qt pens and works out text offsets and outlines; ToQPen goes through
 * QtPenStyleOf, and the helpers share no state.
 */
#include "controls/ControlTypes.h"

#include <QPainter>

#include <algorithm>

namespace controls {

Qt::PenStyle QtPenStyleOf(TPenStyle style)
{
    switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psSolid:
    case psInsideFrame: break;
    }
    return Qt::SolidLine;
}

QPen ToQPen(const TStylePen& pen)
{
    // Qt draws a pen of width 0 one pixel wide at any scale, so the width is raised to at least 1.
    QPen qpen(vcl::ResolveColor(pen.Color), std::max(1, pen.Width), QtPenStyleOf(pen.Style),
              Qt::SquareCap, Qt::MiterJoin);
    return qpen;
}

int AlignedOffset(int boxExtent, int textExtent, int margin, bool farSide, bool centred)
{
    if (!farSide && !centred)
        return margin;
    if (boxExtent <= textExtent + 2 * margin)
        return margin;
    // With a box of 100, text of 40 and a margin of 2, the far side gives 58 and the centre 30;
    // farSide wins when both flags are set.
    return farSide ? boxExtent - textExtent - margin : (boxExtent - textExtent) / 2;
}

void SetPlaceholderLook(TFont& font, TStylePen& pen, const QFont& base, TColor colour)
{
    font.Qt = base;
    font.Color = colour;
    pen.Color = colour;
    pen.Style = psDot;
}

void DrawOutline(QPainter& painter, const QPen& pen, int width, int height)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPoint corners[] = {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}};
    painter.drawPolyline(corners, 5);
}

} // namespace controls
