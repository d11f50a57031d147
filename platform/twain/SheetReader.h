#pragma once
// One sheet's picture read from a scanner: the page's parameters checked, then its bytes read
// into a packed DIB until the frame ends, the scan is stopped, or the device fails. The device
// is reached only through the calls given, so that the reading runs without one.
#include "platform/twain/DibBuilder.h"

#include <QString>

#include <sane/sane.h>

#include <functional>

namespace twain {

// The device as the reading sees it.
struct SheetDevice {
    // sane_read: up to room bytes into data, their number in length.
    std::function<SANE_Status(SANE_Byte* data, SANE_Int room, SANE_Int* length)> read;
    // Whether the person or the program asked the scan to stop.
    std::function<bool()> stopRequested;
    // sane_cancel, called once when the reading stops the frame itself.
    std::function<void()> cancel;
};

// What the reading came to.
struct SheetRead {
    // EOF when the frame ended, CANCELLED when the scan was stopped, INVAL when the page's
    // parameters were refused, else the device's failure.
    SANE_Status status = SANE_STATUS_GOOD;
    Block dib{nullptr, &std::free}; // with EOF the picture; null when memory ran out
    QString refusal;                // why the page's parameters were refused
};

SheetRead ReadSheet(const SANE_Parameters& params, const SheetDevice& device);

} // namespace twain
