#pragma once
// The one place each links struct lives: set by the program at start, read by the model.
#include <utility>

namespace Tavrel {

template <typename Links>
Links& LinksSlot()
{
    static Links links;
    return links;
}

// Puts links in place and hands back those in place before.
template <typename Links>
Links ExchangeLinks(Links links)
{
    return std::exchange(LinksSlot<Links>(), std::move(links));
}

} // namespace Tavrel
