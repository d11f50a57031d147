#include "model/HistoryColumnLinks.h"

#include <utility>

namespace Tavrel {

namespace {
HistoryColumnLinks& Current()
{
    static HistoryColumnLinks links;
    return links;
}
} // namespace

HistoryColumnLinks SetHistoryColumnLinks(HistoryColumnLinks links)
{
    return std::exchange(Current(), std::move(links));
}

const HistoryColumnLinks& GetHistoryColumnLinks()
{
    return Current();
}

} // namespace Tavrel
