/*
 * Reduces each page to a map of dark pixels, those with a grey value below 128, and compares two
 * maps inside a box. InkMismatch asks Near for each dark pixel of one map whether the other has
 * ink close by, then does the same the other way round.
 */
#include "tests/support/InkCompare.h"

#include <algorithm>
#include <utility>

namespace testing_support {

InkMap::InkMap(const QImage& page) : width_(page.width()), height_(page.height())
{
    dark_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            dark_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                qGray(page.pixel(x, y)) < 128;
}

bool InkMap::At(int x, int y) const
{
    // Places outside the page count as blank, so Near may search past the edges.
    return x >= 0 && y >= 0 && x < width_ && y < height_ &&
           dark_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

bool InkMap::Near(int x, int y, int reach) const
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (At(x + dx, y + dy))
                return true;
    return false;
}

double InkMismatch(const InkMap& a, const InkMap& b, const QRect& box, int reach)
{
    const QRect area =
        box.intersected(QRect(0, 0, std::min(a.Width(), b.Width()), std::min(a.Height(), b.Height())));
    double worst = 0;
    // Both ways are needed: if all 100 dark pixels of a lie near ink of b, but 30 of b's 120 have
    // none in a, the shares are 0 and 0.25, and the result is 0.25.
    for (const auto& [from, to] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        int total = 0;
        int missed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (from->At(x, y)) {
                    ++total;
                    missed += to->Near(x, y, reach) ? 0 : 1;
                }
        worst = std::max(worst, total == 0 ? 0.0 : static_cast<double>(missed) / total);
    }
    return worst;
}

} // namespace testing_support
