#include "model/MainListLinks.h"

#include <utility>

namespace Tavrel {

namespace {
MainListLinks& Current()
{
    static MainListLinks links;
    return links;
}
} // namespace

MainListLinks SetMainListLinks(MainListLinks links)
{
    return std::exchange(Current(), std::move(links));
}

const MainListLinks& GetMainListLinks()
{
    return Current();
}

void DispLatestInfo(bool reloadSums, bool quickSearch)
{
    if (Current().DispLatestInfo)
        Current().DispLatestInfo(reloadSums, quickSearch);
}

XnsGrid* getStockGrid()
{
    return Current().StockGrid ? Current().StockGrid() : nullptr;
}

} // namespace Tavrel
