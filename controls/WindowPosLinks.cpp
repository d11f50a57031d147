/*
 * Stores the remembered windows' links as one whole: to change a single member, set an altered
 * copy.
 */
#include "controls/WindowPosLinks.h"

#include "model/LinksSlot.h"

namespace Tavrel {

WindowPosLinks SetWindowPosLinks(WindowPosLinks links)
{
    return ExchangeLinks(std::move(links));
}

const WindowPosLinks& GetWindowPosLinks()
{
    return LinksSlot<WindowPosLinks>();
}

} // namespace Tavrel
