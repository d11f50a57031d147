#include "platform/twain/SheetReader.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace twain {

SheetRead ReadSheet(const SANE_Parameters& params, const SheetDevice& device)
{
    SheetRead result;
    DibBuilder dib;
    SANE_Status status = SANE_STATUS_GOOD;
    if (!dib.Begin(params)) {
        // The page is refused before a byte is read; the reason is told on the UI thread.
        result.refusal = dib.Refusal();
        result.status = SANE_STATUS_INVAL;
        return result;
    }
    // Only for a page that is not read straight into its picture, or for what a device sends
    // beyond its lines: a direct read of a whole page never allocates or clears it.
    std::vector<unsigned char> buffer;
    const auto readSpare = [&](SANE_Int* length) {
        if (buffer.empty())
            buffer.resize(256 * 1024);
        return device.read(buffer.data(), static_cast<SANE_Int>(buffer.size()), length);
    };
    while (status == SANE_STATUS_GOOD) {
        if (device.stopRequested()) {
            device.cancel();
            status = SANE_STATUS_CANCELLED;
            break;
        }
        SANE_Int length = 0;
        if (dib.Direct()) {
            const std::size_t room = std::min<std::size_t>(dib.Room(), 1u << 20);
            if (room == 0) {
                // The page is whole; what a device sends beyond its lines is read and dropped.
                status = readSpare(&length);
                continue;
            }
            status = device.read(dib.Next(), static_cast<SANE_Int>(room), &length);
            if (status == SANE_STATUS_GOOD)
                dib.Received(static_cast<std::size_t>(length));
            continue;
        }
        status = readSpare(&length);
        if (status == SANE_STATUS_GOOD)
            dib.Add(buffer.data(), static_cast<std::size_t>(length));
    }
    result.status = status;
    if (status == SANE_STATUS_EOF) {
        std::size_t size = 0;
        result.dib = dib.Finish(size);
    }
    return result;
}

} // namespace twain
