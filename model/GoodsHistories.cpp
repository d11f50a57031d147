/*
 * Turns the warehousing and shipment rows of goods numbers into merged histories and computes
 * stock and sales sums from them. LoadGoodsHistories collects the rows, from a pool or by query,
 * files them under their goods numbers and has MergeHistory order them. ShipSumsOf and WareSumOf
 * then walk that order, with the last stocktaking as the dividing point. AddToHistory and
 * RemoveFromHistory amend a loaded history in place and must keep rows, merged and lastStocktaking
 * in step.
 */
#include "model/GoodsHistories.h"

#include "model/HistoryPool.h"
#include "model/SalesData.h"
#include "model/StockSummarySql.h"
#include "model/WarehousingHistory.h"
#include "platform/dao/AccessText.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace Tavrel {

namespace {

// The merged order of one goods number's history.
void MergeHistory(GoodsHistory& h)
{
    // Only indices are sorted, so rows keeps its reading order; the stable sort leaves rows that
    // tie in that order too.
    h.merged.resize(h.rows.size());
    std::iota(h.merged.begin(), h.merged.end(), 0u);
    std::stable_sort(h.merged.begin(), h.merged.end(), [&rows = h.rows](std::uint32_t a, std::uint32_t b) {
        return BeforeInMergedHistory(rows[a], rows[b]);
    });
    for (std::size_t i = 0; i < h.merged.size(); ++i) {
        const HistoryAmounts& row = h.rows[h.merged[i]];
        if (!row.IsShipment && row.Kind == whStocktaking)
            h.lastStocktaking = i;
    }
}

// Orders two texts as the engine's case-blind comparison does.
int CaseBlindOrder(const UnicodeString& a, const UnicodeString& b)
{
    const auto ascii = [](const UnicodeString& t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    // Plain character folding serves only when both texts are pure ASCII; one other character in
    // either sends the pair to the engine's own comparison.
    if (!ascii(a) || !ascii(b))
        return dao::CompareCaseBlind(a.toStdString(), b.toStdString());
    // Folding goes to lower case, which matters for characters between Z and a: an underscore
    // (0x5F) sorts before "A", compared as 0x61.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const char16_t x = lower(a[i].unicode()), y = lower(b[i].unicode()); x != y)
            return x < y ? -1 : 1;
    // With no difference in the common length the shorter text comes first: "ab" against "ABC"
    // gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The order of the warehousing list's query, by 日付 and then 時刻: an unset one first, the
// rest case-blind. The engine keeps rows equal in both in the order it found them.
bool BeforeInListOrder(const HistoryAmounts& x, const HistoryAmounts& y)
{
    if (x.DateUnset != y.DateUnset)
        return x.DateUnset;
    if (const int c = CaseBlindOrder(x.Date, y.Date); c != 0)
        return c < 0;
    if (x.TimeUnset != y.TimeUnset)
        return x.TimeUnset;
    return CaseBlindOrder(x.Time, y.Time) < 0;
}

} // namespace

// The header spells these kinds as bare numbers; this stops the build if they and the enumerators
// ever drift apart.
static_assert(std::size(kShipmentKinds) == 4 && kShipmentKinds[0] == skShipment && kShipmentKinds[1] == skReturn
              && kShipmentKinds[2] == skDivision && kShipmentKinds[3] == skComponent);

bool IsShipmentKind(std::int32_t kind)
{
    return std::find(std::begin(kShipmentKinds), std::end(kShipmentKinds), kind) != std::end(kShipmentKinds);
}

bool IsWarehousingKind(std::int32_t kind)
{
    return kind == whWarehousing || kind == whTakeBack || kind == whComposition || kind == whReturnToStock;
}

std::vector<UnicodeString> PartFrom(const std::vector<UnicodeString>& goods, std::size_t first)
{
    // The last part may be short: with 250 numbers and first at 200 it holds 50. first must not
    // exceed the size of goods.
    const auto end = std::min(goods.size(), first + kGoodsPerQuery);
    return {goods.begin() + static_cast<std::ptrdiff_t>(first), goods.begin() + static_cast<std::ptrdiff_t>(end)};
}

bool BeforeInMergedHistory(const HistoryAmounts& x, const HistoryAmounts& y)
{
    // Unlike BeforeInListOrder, this compares the texts exactly and ignores the unset flags.
    if (const int c = x.Date.compare(y.Date); c != 0)
        return c < 0;
    if (const int c = x.Time.compare(y.Time); c != 0)
        return c < 0;
    // false sorts before true, so at the same date and time warehousing precedes shipment, and a
    // shipment made at the moment of a stocktaking counts as after it.
    return x.IsShipment < y.IsShipment;
}

bool LoadGoodsHistories(const std::vector<UnicodeString>& goods, GoodsHistories& out, bool* everyRowExact,
                        const SoleStockRows* stockRows, HistoryPool* pool)
{
    std::vector<HistoryAmounts> rows;
    bool exact = true;
    if (stockRows && pool) {
        for (const UnicodeString& g : goods)
            if (out.try_emplace(g).second) {
                pool->Take(g, rows);
                exact = exact && !pool->ReadsOtherTexts(g);
            }
    } else {
        const bool wareRead =
            stockRows ? ReadOwnWareAmountsOfGoodsTurns(goods, rows) : ReadWareAmountsOfGoodsTurns(goods, rows);
        // On this failure out and everyRowExact are still untouched.
        if (!wareRead || !ReadSalesAmountsOfGoodsTurns(goods, ShipmentCondition(), rows))
            return false;
        // Goods numbers without any row still get an empty history.
        for (const UnicodeString& g : goods)
            out.try_emplace(g);
    }
    for (HistoryAmounts& row : rows) {
        const auto found = out.find(row.GoodsTurn);
        if (found == out.end()) {
            exact = false; // found by the engine's case-blind comparison only
            continue;
        }
        if (stockRows && !row.IsShipment) {
            const auto stock = stockRows->find(row.GoodsTurn);
            if (stock == stockRows->end())
                continue; // no stock row: the join leaves the row out
            // A cost of the row's own wins; the stock row's cost only fills a null.
            if (row.Cost.IsNull())
                row.Cost = stock->second.cost;
        }
        found->second.rows.push_back(std::move(row));
    }
    if (stockRows)
        for (auto& entry : out) {
            // The warehousing rows, read first, in the order the list's query gives them.
            std::vector<HistoryAmounts>& own = entry.second.rows;
            // The sort must stop at the first shipment and must run before MergeHistory, whose
            // indices would otherwise point at the wrong rows.
            const auto shipments = std::find_if(own.begin(), own.end(), [](const HistoryAmounts& r) { return r.IsShipment; });
            std::stable_sort(own.begin(), shipments, BeforeInListOrder);
        }
    for (auto& entry : out)
        MergeHistory(entry.second);
    if (everyRowExact != nullptr)
        *everyRowExact = exact;
    return true;
}

bool AddToHistory(GoodsHistory& h, HistoryAmounts row)
{
    if (!row.IsShipment && std::any_of(h.rows.begin(), h.rows.end(), [&row](const HistoryAmounts& other) {
            return !other.IsShipment && other.Date == row.Date && other.Time == row.Time;
        }))
        return false;
    // The upper bound puts the row behind those it ties with, just as the stable sort would place
    // a row read last.
    const auto place = std::upper_bound(h.merged.begin(), h.merged.end(), row, [&rows = h.rows](const HistoryAmounts& r, std::uint32_t i) {
        return BeforeInMergedHistory(r, rows[i]);
    });
    // Position and kind are noted first, because the insert invalidates the iterator and the row
    // is moved away afterwards.
    const std::size_t at = static_cast<std::size_t>(place - h.merged.begin());
    const bool stocktaking = !row.IsShipment && row.Kind == whStocktaking;
    // The size before the push is the index the new row is about to get.
    h.merged.insert(place, static_cast<std::uint32_t>(h.rows.size()));
    h.rows.push_back(std::move(row));
    // A row placed at or before the last stocktaking shifts it by one: with it at 3 and the row at
    // 2, it moves to 4. A new stocktaking takes over only when it lies later still.
    if (h.lastStocktaking && at <= *h.lastStocktaking)
        ++*h.lastStocktaking;
    if (stocktaking && (!h.lastStocktaking || at > *h.lastStocktaking))
        h.lastStocktaking = at;
    return true;
}

namespace {

bool SameAmount(const nsDouble& a, const nsDouble& b)
{
    // Null equals only null, never 0.
    return a.IsNull() == b.IsNull() && (a.IsNull() || a.value == b.value);
}

bool ReadAlike(const HistoryAmounts& a, const HistoryAmounts& b)
{
    // Cost is left out, since loading may have filled a null one from the stock row.
    return a.IsShipment == b.IsShipment && a.Kind == b.Kind && a.GoodsTurn == b.GoodsTurn && a.Date == b.Date
           && a.Time == b.Time && a.Counted == b.Counted && a.DateUnset == b.DateUnset && a.TimeUnset == b.TimeUnset
           && SameAmount(a.Count, b.Count) && SameAmount(a.GrossProfit, b.GrossProfit)
           && SameAmount(a.SalesPrice, b.SalesPrice) && SameAmount(a.Fee, b.Fee)
           && SameAmount(a.TransferAmount, b.TransferAmount) && SameAmount(a.ShipmentExpense, b.ShipmentExpense);
}

} // namespace

bool RemoveFromHistory(GoodsHistory& h, const HistoryAmounts& row)
{
    const auto found = std::find_if(h.rows.begin(), h.rows.end(), [&row](const HistoryAmounts& r) { return ReadAlike(r, row); });
    if (found == h.rows.end())
        return false;
    const auto index = static_cast<std::uint32_t>(found - h.rows.begin());
    h.rows.erase(found);
    h.merged.erase(std::find(h.merged.begin(), h.merged.end(), index));
    // Indices above the erased row close the gap: removing row 2 turns merged 0,2,3,1 into 0,2,1.
    for (std::uint32_t& i : h.merged)
        if (i > index)
            --i;
    // The removed row may have been the last stocktaking, in which case an earlier one takes its
    // place, so the search starts afresh.
    h.lastStocktaking.reset();
    for (std::size_t i = 0; i < h.merged.size(); ++i) {
        const HistoryAmounts& r = h.rows[h.merged[i]];
        if (!r.IsShipment && r.Kind == whStocktaking)
            h.lastStocktaking = i;
    }
    return true;
}

bool TiesInHistory(const GoodsHistory& h, const HistoryAmounts& row)
{
    return std::any_of(h.rows.begin(), h.rows.end(), [&row](const HistoryAmounts& other) {
        return other.IsShipment == row.IsShipment && other.Date == row.Date && other.Time == row.Time;
    });
}

ClsShipSummary ShipSumsOf(const UnicodeString& goodsNumber, const GoodsHistory& h)
{
    ClsShipSummary s;
    s.品番 = goodsNumber;
    for (std::size_t i = 0; i < h.merged.size(); ++i) {
        const HistoryAmounts& row = h.rows[h.merged[i]];
        if (!row.IsShipment || !IsShipmentKind(row.Kind))
            continue;
        // Only the quantity restarts at a stocktaking; the money sums below run over the sales of
        // the whole history. With a sale of 3, a stocktaking and a sale of 2, the quantity is 2
        // but both sales count in the amounts.
        if (!h.lastStocktaking || i > *h.lastStocktaking)
            s.出庫数 = SumOf(s.出庫数, row.Count);
        if (!IsSale(row.Kind))
            continue;
        s.粗利 = SumOf(s.粗利, row.GrossProfit);
        s.販売価格 = SumOf(s.販売価格, row.SalesPrice);
        s.手数料 = SumOf(s.手数料, row.Fee);
        s.振込金額 = SumOf(s.振込金額, row.TransferAmount);
        s.出庫経費 = SumOf(s.出庫経費, row.ShipmentExpense);
    }
    return s;
}

ClsWareSummary WareSumOf(const UnicodeString& goodsNumber, const GoodsHistory& h)
{
    ClsWareSummary w;
    w.品番 = goodsNumber;
    std::size_t first = 0;
    if (h.lastStocktaking) {
        // The counted quantity replaces everything before it: warehousing 5, stocktaking 10, then
        // warehousing 4 gives 14. Without a stocktaking the sum covers the history from its first
        // row.
        w.入庫数 = h.rows[h.merged[*h.lastStocktaking]].Count;
        first = *h.lastStocktaking + 1;
    }
    for (std::size_t i = first; i < h.merged.size(); ++i) {
        const HistoryAmounts& row = h.rows[h.merged[i]];
        if (!row.IsShipment && IsWarehousingKind(row.Kind))
            w.入庫数 = SumOf(w.入庫数, row.Count);
    }
    return w;
}

} // namespace Tavrel
