#pragma once
// The main window's stock grid, for the forms that read the rows it shows. Set by the program
// when the main window exists; until then there is no grid.
#include <functional>

class XnsGrid;

namespace Tavrel {

struct StockGridLinks {
    std::function<XnsGrid*()> StockGrid;
};

// Replaces the links; returns those in place before.
StockGridLinks SetStockGridLinks(StockGridLinks links);
const StockGridLinks& GetStockGridLinks();

// The main window's stock grid; null while there is none.
XnsGrid* getStockGrid();

} // namespace Tavrel
