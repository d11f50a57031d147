/*
 * Stores the main window's callbacks in one shared slot and forwards refresh requests to them.
 */
#include "model/MainListLinks.h"

#include "model/LinksSlot.h"

namespace Tavrel {

MainListLinks SetMainListLinks(MainListLinks links)
{
    return ExchangeLinks(std::move(links));
}

const MainListLinks& GetMainListLinks()
{
    return LinksSlot<MainListLinks>();
}

void DispLatestInfo(bool reloadSums, bool quickSearch)
{
    // Calling an empty std::function would throw, hence the test.
    if (const MainListLinks& links = GetMainListLinks(); links.DispLatestInfo)
        links.DispLatestInfo(reloadSums, quickSearch);
}

} // namespace Tavrel
