/*
 * Stores and returns the links to the main window's grid, and asks the stored function for the
 * grid at each call instead of keeping the pointer.
 */
#include "controls/StockGridLinks.h"

#include "model/LinksSlot.h"

namespace Tavrel {

StockGridLinks SetStockGridLinks(StockGridLinks links)
{
    return ExchangeLinks(std::move(links));
}

const StockGridLinks& GetStockGridLinks()
{
    return LinksSlot<StockGridLinks>();
}

XnsGrid* getStockGrid()
{
    const StockGridLinks& links = GetStockGridLinks();
    // Calling an empty std::function would throw, so it is tested first.
    return links.StockGrid ? links.StockGrid() : nullptr;
}

} // namespace Tavrel
