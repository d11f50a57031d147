/*
 * Holds one set of grid colour links for the whole program, empty until the first
 * SetGridColorLinks.
 */
#include "model/GridColorLinks.h"

#include <utility>

namespace Tavrel {

namespace {
GridColorLinks& HeldLinks()
{
    static GridColorLinks links;
    return links;
}
} // namespace

GridColorLinks SetGridColorLinks(GridColorLinks links)
{
    return std::exchange(HeldLinks(), std::move(links));
}

// The reference stays good after a later SetGridColorLinks and then shows the new links.
const GridColorLinks& GetGridColorLinks()
{
    return HeldLinks();
}

} // namespace Tavrel
