#pragma once
// The histories of goods numbers as the summary sums read them: each goods number's
// warehousing and shipment rows merged in date order, and its sums from that history.
#include "model/HistoryAmounts.h"
#include "model/StockSummary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Tavrel {

class HistoryPool;

// One goods number's history: its rows as read (warehousing first, then shipments, each in
// the order the engine gave them) and their merged order, by date, time and kind of table.
struct GoodsHistory {
    std::vector<HistoryAmounts> rows;
    std::vector<std::uint32_t> merged;
    std::optional<std::size_t> lastStocktaking; // a place in merged
};

using GoodsHistories = std::unordered_map<UnicodeString, GoodsHistory, GoodsTurnHash>;

// The kinds of shipment rows whose count left the stock (SalesKind values).
inline constexpr std::int32_t kShipmentKinds[] = {2, 3, 6, 7};
// Whether a shipment row of that kind (as its reader reads it) took stock out.
[[nodiscard]] bool IsShipmentKind(std::int32_t kind);
// Whether a warehousing row of that kind brought stock in (a stocktaking sets it instead).
[[nodiscard]] bool IsWarehousingKind(std::int32_t kind);

// Goods numbers asked of the database at once; small enough for a short statement.
constexpr std::size_t kGoodsPerQuery = 100;

// The goods numbers asked at once from the one at first on.
std::vector<UnicodeString> PartFrom(const std::vector<UnicodeString>& goods, std::size_t first);

// The stock row of each goods number that has exactly one, under that row's own text, and no
// stock row under another text that the engine's case-blind comparison takes for theirs: its
// 原価 as the warehousing list reads it, and where the row lies.
struct SoleStockRow {
    nsDouble cost;
    std::int64_t rowid = 0;
};
using SoleStockRows = std::unordered_map<UnicodeString, SoleStockRow, GoodsTurnHash>;

// The histories of the goods numbers: their warehousing rows within the current
// purchase-date bounds and all their shipment rows, merged, each under its goods number.
// Only the goods numbers' own shipments are read: the merge keeps no others, so reading
// the whole project's (as the summary window's option may ask of the shipment loader)
// would give the same rows at the cost of every row of the project. Only what the sums take
// of each row is read.
// With the stock rows' costs known (every goods number's sole stock row, if it has one), the
// warehousing rows are read without their stock rows and joined here: each row of a goods
// number with a stock row takes its cost, those of one without are left out, as the join
// leaves them. A row read under another text counts as inexact, as it would had the join
// found it. Those rows may also come from a pool that read them already.
bool LoadGoodsHistories(const std::vector<UnicodeString>& goods, GoodsHistories& out, bool* everyRowExact = nullptr,
                        const SoleStockRows* stockRows = nullptr, HistoryPool* pool = nullptr);

// Puts a row just stored into the history, where a reading again of the history would put it
// (after every row read before it that it ties with: the engine reads a goods number's rows in
// the order they were stored). False, the history unchanged, when that place cannot be told: a
// warehousing row whose date and time another warehousing row has (the warehousing rows are
// read in the list's order, whose ties the engine breaks as it likes).
[[nodiscard]] bool AddToHistory(GoodsHistory& h, HistoryAmounts row);

// Takes out of the history one row read as `row` was (its table, kind, date, time and amounts
// alike; rows alike in all of them give the same sums in either order). False, the history
// unchanged, when it holds none.
[[nodiscard]] bool RemoveFromHistory(GoodsHistory& h, const HistoryAmounts& row);

// Whether the history holds a row of the same table as `row` with its date and time: a row
// changed in place keeps its place among those, which a reading again alone tells.
[[nodiscard]] bool TiesInHistory(const GoodsHistory& h, const HistoryAmounts& row);

// The shipment sums and the warehoused quantity of a goods number from its history.
ClsShipSummary ShipSumsOf(const UnicodeString& goodsNumber, const GoodsHistory& h);
ClsWareSummary WareSumOf(const UnicodeString& goodsNumber, const GoodsHistory& h);

} // namespace Tavrel
