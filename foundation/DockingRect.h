#pragma once
// Where a window dragged over a docking panel would land, and the preview of it.
#include "platform/vcl/Align.h"
#include "platform/vcl/Types.h"

#include <QPoint>

class QWidget;

namespace Tavrel {

// point is in site's client coordinates; dockRect receives the preview in screen
// coordinates. The left and right fifths of the width, then the top and bottom fifths
// of the height between them, then the middle; a point in none of them counts as left.
TAlign ComputeDockingRect(const QWidget* site, TRect& dockRect, const QPoint& point);

} // namespace Tavrel
