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

// The sums of goods numbers as LoadGoodsSummaries reads them, handed out as entries, with the
// histories they were worked out from when the histories alone told them (no text the
// engine's case-blind comparison joins differed from its goods number); `exactHistories` is
// left empty otherwise. A goods number of `exactHistories` has a stock row when it is in
// `costs`.
[[nodiscard]] bool ReadGoodsSummaryEntries(const std::vector<UnicodeString>& goodsNumbers,
                                           std::vector<ClsShipSummary>& shipEntries,
                                           std::vector<ClsWareSummary>& wareEntries, StockCosts& costs,
                                           GoodsHistories& exactHistories);

// Whether the warehousing sums are bound by the same purchase dates as the histories the sums
// are read off: then a goods number's warehoused quantity is summed when its history holds a
// warehousing row, else the grouped query tells.
[[nodiscard]] bool WaresBoundAsHistories();

// The sums of a goods number with a stock row, read off its exact history as
// ReadGoodsSummaryEntries does: a shipment entry when a shipment of it meets the shipment
// condition, a warehousing entry when it has a warehousing row (with WaresBoundAsHistories).
void SummaryEntriesOf(const UnicodeString& goodsNumber, const GoodsHistory& history,
                      std::vector<ClsShipSummary>& shipEntries, std::vector<ClsWareSummary>& wareEntries);

} // namespace Tavrel
