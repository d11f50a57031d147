#pragma once
// What the model needs of the main window's stock list: searching it again and reaching
// its grid. Set by the program when the main window exists; until then a refresh does
// nothing and there is no grid.
#include <functional>

class XnsGrid;

namespace Tavrel {

struct MainListLinks {
    std::function<void(bool reloadSums, bool quickSearch)> DispLatestInfo;
    std::function<XnsGrid*()> StockGrid;
};

// Replaces the links; returns those in place before.
MainListLinks SetMainListLinks(MainListLinks links);
const MainListLinks& GetMainListLinks();

// Searches and shows the stock list again.
void DispLatestInfo(bool reloadSums, bool quickSearch);
// The main window's stock grid; null while there is none.
XnsGrid* getStockGrid();

} // namespace Tavrel
