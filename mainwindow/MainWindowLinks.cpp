/*
 * Passes new links on to the shared slot and reads the current ones from it.
 */
#include "mainwindow/MainWindowLinks.h"

#include "model/LinksSlot.h"

namespace Tavrel {

MainWindowLinks SetMainWindowLinks(MainWindowLinks links)
{
    return ExchangeLinks(std::move(links));
}

const MainWindowLinks& GetMainWindowLinks()
{
    return LinksSlot<MainWindowLinks>();
}

} // namespace Tavrel
