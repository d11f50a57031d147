#pragma once
// The capabilities a SANE device answers as a TWAIN source: resolutions, pixel type, bit
// depth, brightness, contrast and threshold read from and set on the device's own options;
// units, transfer mechanism and compression are fixed by our source (inches, native, none).
// Anything else is unsupported.
#include "platform/twain/TwainTypes.h"

#include <sane/sane.h>

namespace twain {

// MSG_GET: fills the capability's container (a std::malloc'd block the caller frees);
// TWRC_SUCCESS, or TWRC_FAILURE with the condition code in condition.
TW_UINT16 GetSaneCapability(SANE_Handle handle, TW_CAPABILITY& capability, TW_UINT16& condition);
// MSG_SET from a one value; the device may round what it is given.
TW_UINT16 SetSaneCapability(SANE_Handle handle, const TW_CAPABILITY& capability, TW_UINT16& condition);

} // namespace twain
