#pragma once
// What the model needs of the main window's stock list: searching it again. Set by the
// program when the main window exists; until then a refresh does nothing.
#include <functional>

namespace Tavrel {

struct MainListLinks {
    std::function<void(bool reloadSums, bool quickSearch)> DispLatestInfo;
};

// Replaces the links; returns those in place before.
MainListLinks SetMainListLinks(MainListLinks links);
const MainListLinks& GetMainListLinks();

// Searches and shows the stock list again.
void DispLatestInfo(bool reloadSums, bool quickSearch);

} // namespace Tavrel
