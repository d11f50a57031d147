/*
 * Holds one shared set of links, built empty at first use; setting swaps and hands back the old
 * set.
 */
#include "movements/MovementsLinks.h"

namespace Tavrel {

namespace {
MovementsLinks& Links()
{
    static MovementsLinks links;
    return links;
}
} // namespace

MovementsLinks SetMovementsLinks(MovementsLinks links)
{
    std::swap(Links(), links);
    return links;
}

const MovementsLinks& GetMovementsLinks()
{
    return Links();
}

} // namespace Tavrel
