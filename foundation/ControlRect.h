#pragma once
// The bounds of a control in its parent's coordinates, right and bottom inclusive.
#include "platform/vcl/Types.h"

class QWidget;

TRect CTRL_R(const QWidget* control);
