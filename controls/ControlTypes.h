#pragma once
// The small VCL enumerations and the styled pen that the labels, edits, lines and the
// drawing unit share. VCL's pen carries a line style; ours gains it here.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/StdCtrls.h" // TAlignment
#include "platform/vcl/Types.h"    // TTextLayout

#include <QPen>

class QPainter;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

struct TStylePen : TPen {
    TPenStyle Style = psSolid;
    bool operator==(const TStylePen&) const = default;
};

namespace controls {

// The Qt pen of a pen style (psClear draws nothing; psInsideFrame is solid).
Qt::PenStyle QtPenStyleOf(TPenStyle style);
// A cosmetic-free Qt pen of the pen's colour, width and style with square ends, as GDI draws.
QPen ToQPen(const TStylePen& pen);

// Where text of the given extent starts in a box: at the margin for the near side, the far
// side or the middle, falling back to the margin when the box is not wider than text and
// both margins. The labels align both axes this way.
int AlignedOffset(int boxExtent, int textExtent, int margin, bool farSide, bool centred);

// A placeholder's look: the base font in the colour, and a dotted pen of the colour.
void SetPlaceholderLook(TFont& font, TStylePen& pen, const QFont& base, TColor colour);

// The outline (0, 0), (width - 1, 0), (width - 1, height - 1), (0, height - 1), (0, 0) with
// the given pen and no fill.
void DrawOutline(QPainter& painter, const QPen& pen, int width, int height);

} // namespace controls
