#pragma once
// The open source's SANE options as its own dialog shows and sets them.
#include <sane/sane.h>

namespace twain {

// Shows the source's dialog, filled from the device's options; its scan button sets them and
// starts a sheet.
void ShowSourceDialog();

// Whether the device reads from a feeder, as its source option says.
bool IsFeeder(SANE_Handle handle);

} // namespace twain
