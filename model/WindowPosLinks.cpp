/*
 * Holds one process-wide set of links, every member null until the first set.
 */
#include "model/WindowPosLinks.h"

#include <utility>

namespace Tavrel {

namespace {
WindowPosLinks& Current()
{
    static WindowPosLinks links;
    return links;
}
} // namespace

WindowPosLinks SetWindowPosLinks(WindowPosLinks links)
{
    return std::exchange(Current(), std::move(links));
}

// The reference shows later replacements too; copy it to keep.
const WindowPosLinks& GetWindowPosLinks()
{
    return Current();
}

} // namespace Tavrel
