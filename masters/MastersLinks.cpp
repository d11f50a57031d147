/*
 * Exchanges the master windows' set of links and gives read access to it by reference.
 */
#include "masters/MastersLinks.h"

#include "model/LinksSlot.h"

namespace Tavrel {

MastersLinks SetMastersLinks(MastersLinks links)
{
    return ExchangeLinks(std::move(links));
}

const MastersLinks& GetMastersLinks()
{
    return LinksSlot<MastersLinks>();
}

} // namespace Tavrel
