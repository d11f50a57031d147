#pragma once
// The grid's private geometry helper, shared by the grid's source files only.
#include "platform/vcl/Grids.h"

#include <algorithm>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// One axis of the grid (columns or rows) as it stands in view: fixed items first, then the
// scrolled items from `first` on. Positions are found by walking only the items in view.
struct TStringGrid::AxisView {
    int count;
    int fixed;
    int first;
    const std::vector<int>& sizes;
    int line;     // width of the grid line after each item
    int extent;   // the viewport's width or height

    int Size(int index) const { return sizes[static_cast<std::size_t>(index)]; }

    int FixedExtent() const
    {
        int pos = 0;
        for (int k = 0; k < fixed && k < count; ++k)
            pos += Size(k) + line;
        return pos;
    }

    // The items in view with their start positions, fixed items first.
    std::vector<std::pair<int, int>> Visible() const
    {
        std::vector<std::pair<int, int>> items;
        int pos = 0;
        for (int k = 0; k < fixed && k < count && pos < extent; ++k) {
            items.emplace_back(k, pos);
            pos += Size(k) + line;
        }
        for (int k = std::max(first, fixed); k < count && pos < extent; ++k) {
            items.emplace_back(k, pos);
            pos += Size(k) + line;
        }
        return items;
    }

    int Start(int index) const
    {
        if (index < 0 || index >= count)
            return -1;
        int pos = 0;
        if (index < fixed) {
            for (int k = 0; k < index; ++k)
                pos += Size(k) + line;
            return pos < extent ? pos : -1;
        }
        if (index < first)
            return -1;
        pos = FixedExtent();
        for (int k = first; k < index && pos < extent; ++k)
            pos += Size(k) + line;
        return pos < extent ? pos : -1;
    }

    int IndexAt(int position) const
    {
        if (position < 0 || position >= extent)
            return -1;
        for (const auto& [index, start] : Visible())
            if (position < start + Size(index) + line)
                return index;
        return -1;
    }

    // Scrolled items that fit wholly from `first` on.
    int FullyVisibleCount() const
    {
        int pos = FixedExtent();
        int k = std::max(first, fixed);
        while (k < count && pos + Size(k) <= extent) {
            pos += Size(k) + line;
            ++k;
        }
        return k - std::max(first, fixed);
    }

    // The first item that makes the last item end in view.
    int MaxFirst() const
    {
        const int available = extent - FixedExtent();
        int used = 0;
        int k = count - 1;
        while (k >= fixed) {
            used += Size(k) + line;
            if (used > available)
                break;
            --k;
        }
        return std::clamp(k + 1, fixed, std::max(fixed, count - 1));
    }

    // The first item that shows `index` as the last item wholly in view.
    int FirstShowingLast(int index) const
    {
        const int available = extent - FixedExtent();
        int used = Size(index);
        int result = index;
        for (int k = index - 1; k >= fixed && used + Size(k) + line <= available; --k) {
            used += Size(k) + line;
            result = k;
        }
        return result;
    }
};
