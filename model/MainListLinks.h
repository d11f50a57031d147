#pragma once
// What the model needs of the main window's stock list: searching it again, and showing the
// folders stored in its folder tree. Set by the
// program when the main window exists; until then a refresh does nothing.
#include <functional>

namespace Tavrel {

struct MainListLinks {
    std::function<void(bool reloadSums, bool quickSearch)> DispLatestInfo;
    // Reads the folders again and shows them in the tree, the folder shown selected again
    // (the root when it is gone).
    std::function<void()> ShowStoredFolders;
};

// Replaces the links; returns those in place before.
MainListLinks SetMainListLinks(MainListLinks links);
const MainListLinks& GetMainListLinks();

// Searches and shows the stock list again.
void DispLatestInfo(bool reloadSums, bool quickSearch);

} // namespace Tavrel
