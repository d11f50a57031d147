#pragma once
// The summary sums read for many goods numbers at once, with what the writing of the stored
// summary columns also needs of them: the stock rows' costs and where each lies.
#include "model/GoodsHistories.h"
#include "model/StockSummary.h"

#include <unordered_map>
#include <vector>

namespace Tavrel {

class HistoryPool;

// The goods numbers asked that have a stock row, each with the 原価 of its first one.
using StockCosts = std::unordered_map<UnicodeString, nsDouble, GoodsTurnHash>;

// LoadGoodsSummaries, also handing out the stock rows' costs when `costs` is given, and the
// goods numbers' sole stock rows, where a part tells them, when `soleRows` is; the histories
// taken from the pool where it holds them.
[[nodiscard]] bool LoadGoodsSummariesAndCosts(ClsShipSummaryList& ships, ClsWareSummaryList& wares,
                                              const std::vector<UnicodeString>& goodsNumbers, StockCosts* costs = nullptr,
                                              SoleStockRows* soleRows = nullptr, HistoryPool* pool = nullptr);

} // namespace Tavrel
