#pragma once
// VCL's system colour values (high byte 0xFF, the low byte naming the system colour) and the
// one place that turns any colour value, plain or system, into a Qt colour. System colours
// resolve to the classic desktop defaults so that a grid or list looks the same everywhere.
#include "platform/vcl/Graphics.h"

inline constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010);
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000011);
inline constexpr TColor clBtnText = static_cast<TColor>(0xFF000012);

namespace vcl {

// A plain colour as it is; a system colour as its default value; other high bytes ignored.
QColor ResolveColor(TColor color);

} // namespace vcl
