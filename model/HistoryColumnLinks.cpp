/*
 * Swaps the history column links as one whole set and lends out the slot's links by reference.
 */
#include "model/HistoryColumnLinks.h"

#include "model/LinksSlot.h"

namespace Tavrel {

HistoryColumnLinks SetHistoryColumnLinks(HistoryColumnLinks links)
{
    return ExchangeLinks(std::move(links));
}

const HistoryColumnLinks& GetHistoryColumnLinks()
{
    return LinksSlot<HistoryColumnLinks>();
}

} // namespace Tavrel
