#pragma once
// VCL's colour dialog: asks for a colour starting from the given one. Goes through one
// replaceable function so that tests can answer it.
#include "platform/vcl/Graphics.h"

#include <functional>
#include <optional>

class QWidget;

namespace vcl {

// The chosen colour, or nothing when the person cancelled.
using ColorPicker = std::function<std::optional<TColor>(QWidget* owner, TColor initial)>;

std::optional<TColor> PickColor(QWidget* owner, TColor initial);

// Installs a picker; an empty one restores QColorDialog. Returns the previous one.
ColorPicker SetColorPicker(ColorPicker picker);

} // namespace vcl
