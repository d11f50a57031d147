#pragma once
// The open source's SANE options as its own dialog shows and sets them.
#include <sane/sane.h>

class QWidget;

namespace twain {

// Shows the source's dialog, filled from the device's options; its scan button sets them and
// starts a sheet. `owner` is the widget the source is enabled for (may be null).
void ShowSourceDialog(QWidget* owner);

// Whether the device reads from a feeder, as its source option says.
bool IsFeeder(SANE_Handle handle);

} // namespace twain
