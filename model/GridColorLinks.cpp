#include "model/GridColorLinks.h"

#include <utility>

namespace Tavrel {

namespace {
GridColorLinks& Current()
{
    static GridColorLinks links;
    return links;
}
} // namespace

GridColorLinks SetGridColorLinks(GridColorLinks links)
{
    return std::exchange(Current(), std::move(links));
}

const GridColorLinks& GetGridColorLinks()
{
    return Current();
}

} // namespace Tavrel
