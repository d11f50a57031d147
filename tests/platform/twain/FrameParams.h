#pragma once
// Made-up frame parameters of a scanner, and the DIB's fields read back, for the tests of the
// picture built from a frame.
#include <sane/sane.h>

#include <cstdint>
#include <cstring>

namespace twain::test {

inline SANE_Parameters Params(SANE_Frame format, int depth, int pixels, int bytesPerLine, int lines)
{
    SANE_Parameters p{};
    p.format = format;
    p.last_frame = SANE_TRUE;
    p.depth = depth;
    p.pixels_per_line = pixels;
    p.bytes_per_line = bytesPerLine;
    p.lines = lines;
    return p;
}

inline std::int32_t Read32(const unsigned char* at)
{
    std::int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

} // namespace twain::test
