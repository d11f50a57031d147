/*
 * Takes colours as points in RGB space and splits the pixel's distance from the fill into a part
 * along the line to the ink and a part off it.
 */
#include "tests/support/PixelInk.h"

#include <cmath>

namespace testing_support {

bool ShowsInk(const QColor& pixel, const QColor& fill, const QColor& ink)
{
    const double towards[3] = {double(ink.red() - fill.red()), double(ink.green() - fill.green()),
                               double(ink.blue() - fill.blue())};
    const double seen[3] = {double(pixel.red() - fill.red()), double(pixel.green() - fill.green()),
                            double(pixel.blue() - fill.blue())};
    double length = 0;
    double along = 0;
    for (int i = 0; i < 3; ++i) {
        length += towards[i] * towards[i];
        along += seen[i] * towards[i];
    }
    if (length == 0)
        return false;
    // Black ink on white with a grey pixel of 128: -127 / -255 gives a share of 0.498 and nothing
    // off the line, so it counts.
    const double share = along / length;
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off += (seen[i] - share * towards[i]) * (seen[i] - share * towards[i]);
    return share >= 0.4 && share <= 1.2 && std::sqrt(off) <= 48;
}

} // namespace testing_support
