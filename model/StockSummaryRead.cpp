#include "model/StockSummaryRead.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/HistoryPool.h"
#include "model/ItemHistorySnapshot.h"
#include "model/MovementColumns.h"
#include "model/SqlConditions.h"
#include "model/StockSummarySql.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

using namespace Tavrel;

// ---- quick and per-goods sums

namespace {

// Which goods numbers of part the grouped query of the table finds (those with a stock row and
// a row of the table meeting the filter).
bool GroupedGoods(const std::vector<UnicodeString>& part, const UnicodeString& sums, const UnicodeString& table,
                  const UnicodeString& filter, std::vector<UnicodeString>& found)
{
    return ReadCellRows(DB, GroupedSums(sums, table, part, filter), [](const CellTitles&) {},
                        [&found](const CellRow& row) { found.push_back(ToWideString(row.Text(1))); });
}


// The quick sums of every goods number (goodsNumber empty), or of a goods number that is
// only blanks, from the grouped query alone. A goods number the sharing list holds already
// is that list's text.
template <class Entry, class Read>
bool QuickSums(const UnicodeString& sql, std::vector<Entry>& entries, Read read, const ClsShipSummaryList* sharing,
               std::size_t expected)
{
    // The rows go straight into the entries, room made for as many as the list held before:
    // a reading again mostly finds as many.
    entries.reserve(expected);
    const bool summed = ReadCellRows(DB, sql, [](const CellTitles&) {}, [&](const CellRow& row) {
        UnicodeString goods = ToWideString(row.Text(1));
        if (sharing != nullptr)
            if (const UnicodeString* held = sharing->HeldGoodsNumber(goods))
                goods = *held;
        entries.push_back(read(row, std::move(goods)));
    });
    if (!summed) {
        entries.clear();
        return false;
    }
    entries.shrink_to_fit();
    return true;
}

// The sums of the goods numbers from their histories, for those the grouped query (with
// its filter) finds; asked in groups of goods numbers so that many cost few queries.
template <class Entry, class SumsOf>
bool HistorySums(const std::vector<UnicodeString>& goods, const UnicodeString& sums, const UnicodeString& table,
                 const UnicodeString& filter, std::vector<Entry>& entries, SumsOf sumsOf)
{
    for (std::size_t first = 0; first < goods.size(); first += kGoodsPerQuery) {
        std::vector<UnicodeString> found;
        if (!GroupedGoods(PartFrom(goods, first), sums, table, filter, found))
            return false;
        if (found.empty())
            continue;
        GoodsHistories histories;
        if (!LoadGoodsHistories(found, histories))
            return false;
        for (const UnicodeString& g : found)
            entries.push_back(sumsOf(g, histories[g]));
    }
    return true;
}

bool OfOneGoods(const UnicodeString& goodsNumber)
{
    return !goodsNumber.trimmed().isEmpty();
}

ClsShipSummary ReadShipSums(const CellRow& row, UnicodeString goods)
{
    ClsShipSummary s;
    s.品番 = std::move(goods);
    s.出庫数 = row.Double(2);
    s.粗利 = row.Double(3);
    s.販売価格 = row.Double(4);
    s.手数料 = row.Double(5);
    s.振込金額 = row.Double(6);
    s.出庫経費 = row.Double(7);
    return s;
}

ClsWareSummary ReadWareSums(const CellRow& row, UnicodeString goods)
{
    return {std::move(goods), row.Double(2)};
}

// SSLoad and WSLoad of the empty goods number (every goods number) or of one that is only
// blanks: the entries straight from the grouped query.
template <class Entry, class List>
bool LoadQuickSums(List& list, const UnicodeString& goodsNumber, const UnicodeString& sums, const UnicodeString& table,
                   const UnicodeString& filter, Entry (*read)(const CellRow&, UnicodeString),
                   const ClsShipSummaryList* sharing = nullptr)
{
    const std::vector<UnicodeString> goods =
        goodsNumber.isEmpty() ? std::vector<UnicodeString>() : std::vector<UnicodeString>{goodsNumber};
    std::vector<Entry> entries;
    if (!QuickSums(GroupedSums(sums, table, goods, filter), entries, read, sharing, goodsNumber.isEmpty() ? list.size() : 1))
        return false;
    list.ReplaceEntries(goodsNumber.isEmpty() ? nullptr : &goods, std::move(entries));
    return true;
}

// SSLoad and WSLoad of goods numbers: the entries from their histories.
template <class Entry, class List>
bool LoadHistorySums(List& list, const std::vector<UnicodeString>& goods, const UnicodeString& sums,
                     const UnicodeString& table, const UnicodeString& filter,
                     Entry (*sumsOf)(const UnicodeString&, const GoodsHistory&))
{
    std::vector<Entry> entries;
    if (!HistorySums(goods, sums, table, filter, entries, sumsOf))
        return false;
    list.ReplaceEntries(&goods, std::move(entries));
    return true;
}

} // namespace

bool ClsShipSummaryList::SSLoad(const UnicodeString& goodsNumber)
{
    if (OfOneGoods(goodsNumber))
        return SSLoadGoods({goodsNumber});
    return LoadQuickSums(*this, goodsNumber, ShipSumColumns(), kSalesTable, ShipmentFilter(), ReadShipSums);
}

bool ClsShipSummaryList::SSLoadGoods(const std::vector<UnicodeString>& goodsNumbers)
{
    std::vector<ClsShipSummary> ships;
    std::vector<ClsWareSummary> wares;
    if (goodsNumbers.size() == 1)
        if (const std::optional<bool> held = Tavrel::SnapshotSums(goodsNumbers[0], ships, wares)) {
            if (*held)
                ReplaceEntries(&goodsNumbers, std::move(ships));
            return *held;
        }
    return LoadHistorySums(*this, goodsNumbers, ShipSumColumns(), kSalesTable, ShipmentFilter(), ShipSumsOf);
}

bool ClsWareSummaryList::WSLoad(const UnicodeString& goodsNumber)
{
    if (OfOneGoods(goodsNumber))
        return WSLoadGoods({goodsNumber});
    return LoadQuickSums(*this, goodsNumber, WareSumColumns(), kWareHistTable, WarehousingFilter(), ReadWareSums);
}

bool ClsWareSummaryList::WSLoadGoods(const std::vector<UnicodeString>& goodsNumbers)
{
    std::vector<ClsShipSummary> ships;
    std::vector<ClsWareSummary> wares;
    if (goodsNumbers.size() == 1)
        if (const std::optional<bool> held = Tavrel::SnapshotSums(goodsNumbers[0], ships, wares)) {
            if (*held)
                ReplaceEntries(&goodsNumbers, std::move(wares));
            return *held;
        }
    return LoadHistorySums(*this, goodsNumbers, WareSumColumns(), kWareHistTable, WarehousingFilter(), WareSumOf);
}

namespace Tavrel {

bool LoadQuickSummaries(ClsShipSummaryList& ships, ClsWareSummaryList& wares)
{
    // Most goods numbers have both sums: their ware entries take the ship entries' texts.
    return ships.SSLoad({}) &&
           LoadQuickSums(wares, {}, WareSumColumns(), kWareHistTable, WarehousingFilter(), ReadWareSums, &ships);
}

const UnicodeString* HeldGoodsNumber(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares,
                                     const UnicodeString& goodsNumber)
{
    const UnicodeString* held = ships.HeldGoodsNumber(goodsNumber);
    return held != nullptr ? held : wares.HeldGoodsNumber(goodsNumber);
}

namespace {

// Also gives the part's sole stock rows when no two goods numbers of the part differ only in
// case, every stock row read is the only one of its text and that text is one of the part's
// own; else sole is left empty. The rows come from the pool when it holds all of them.
bool ReadStockCosts(const std::vector<UnicodeString>& part, bool caseApart, StockCosts& costs,
                    std::optional<SoleStockRows>& sole, const HistoryPool* pool)
{
    SoleStockRows read;
    bool eachAlone = true;
    // The pool's rows when they are all the query would read.
    std::vector<std::pair<const UnicodeString*, std::vector<HistoryPool::StockRow>>> pooled;
    if (pool) {
        std::unordered_set<UnicodeString, GoodsTurnHash> met;
        for (const UnicodeString& g : part) {
            if (!met.insert(g).second)
                continue;
            std::optional<std::vector<HistoryPool::StockRow>> rows = pool->StockRowsOf(g);
            if (!rows) {
                pooled.clear();
                pool = nullptr;
                break;
            }
            pooled.emplace_back(&g, std::move(*rows));
        }
    }
    const bool done = pool != nullptr || ReadCellRows(
        DB,
        vcl::Format(u"SELECT %s FROM %s WHERE %s IN (%s)", HistoryPool::kStockRowColumns, kStockTable, u"品番",
                    QuotedSqlList(part)),
        [](const CellTitles&) {}, [&](const CellRow& row) {
            UnicodeString goods = ToWideString(row.Text(1));
            const HistoryPool::StockRow stock = HistoryPool::ReadStockRow(row);
            costs.emplace(goods, stock.cost);
            eachAlone = read.emplace(std::move(goods), SoleStockRow{stock.wareCost, stock.rowid}).second && eachAlone;
        });
    if (!done)
        return false;
    for (const auto& [goods, rows] : pooled)
        for (const HistoryPool::StockRow& row : rows) {
            costs.emplace(*goods, row.cost);
            eachAlone = read.emplace(*goods, SoleStockRow{row.wareCost, row.rowid}).second && eachAlone;
        }
    sole.reset();
    if (caseApart && eachAlone) {
        const std::unordered_set<UnicodeString, GoodsTurnHash> own(part.begin(), part.end());
        if (std::all_of(read.begin(), read.end(), [&own](const auto& c) { return own.contains(c.first); }))
            sole = std::move(read);
    }
    return true;
}

// Whether no two of the texts differ only in case: then the engine's case-blind comparisons
// among them are exact ones.
bool NoTwoDifferInCaseOnly(const std::vector<UnicodeString>& texts)
{
    std::unordered_map<UnicodeString, const UnicodeString*, GoodsTurnHash> seen;
    for (const UnicodeString& t : texts)
        if (const auto [at, added] = seen.try_emplace(GoodsTurnAsStored(t), &t); !added && *at->second != t)
            return false;
    return true;
}

// Whether the history holds a shipment meeting the shipment condition, or a warehousing row.
bool HistoryHas(const GoodsHistory& h, bool shipment)
{
    return std::any_of(h.rows.begin(), h.rows.end(), [shipment](const HistoryAmounts& row) {
        return row.IsShipment == shipment && (!shipment || row.Counted);
    });
}

// The sums of one part of the goods numbers: the goods numbers found are those the grouped
// queries of SSLoadGoods and WSLoadGoods (with their filters) find: a stock row and a movement
// meeting the filter, joined by the engine's case-blind comparison. When every text read is one
// of the part's own and no two of those differ only in case, that comparison is an exact one
// and they are read off the histories, which hold those movements (the warehousings only when
// the purchase dates bound the sums as they bound the histories); otherwise the grouped
// queries are asked.
bool PartSummaries(const std::vector<UnicodeString>& part, std::vector<ClsShipSummary>& shipEntries,
                   std::vector<ClsWareSummary>& wareEntries, StockCosts& costs,
                   SoleStockRows* soleRows, HistoryPool* pool, GoodsHistories* exactHistories = nullptr)
{
    const bool caseApart = NoTwoDifferInCaseOnly(part);
    std::optional<SoleStockRows> sole;
    if (!ReadStockCosts(part, caseApart, costs, sole, pool))
        return false;
    GoodsHistories histories;
    bool exact = false;
    if (!LoadGoodsHistories(part, histories, &exact, sole ? &*sole : nullptr, pool))
        return false;
    if (sole && soleRows)
        soleRows->merge(*sole);
    exact = exact && caseApart
            && std::all_of(costs.begin(), costs.end(), [&histories](const auto& c) { return histories.contains(c.first); });
    const bool waresBoundAlike = WaresBoundAsHistories();
    std::vector<UnicodeString> shipFound;
    std::vector<UnicodeString> wareFound;
    if (!exact) {
        if (!GroupedGoods(part, ShipSumColumns(), kSalesTable, ShipmentFilter(), shipFound))
            return false;
        histories.clear();
    }
    if (!exact || !waresBoundAlike)
        if (!GroupedGoods(part, WareSumColumns(), kWareHistTable, WarehousingFilter(), wareFound))
            return false;
    if (exact) {
        std::unordered_set<UnicodeString, GoodsTurnHash> met;
        for (const UnicodeString& g : part) {
            if (!costs.contains(g) || !met.insert(g).second)
                continue; // no stock row, or met before in the part
            const GoodsHistory& h = histories[g];
            if (HistoryHas(h, true))
                shipFound.push_back(g);
            if (waresBoundAlike && HistoryHas(h, false))
                wareFound.push_back(g);
        }
    }
    std::vector<UnicodeString> either = shipFound;
    for (const UnicodeString& g : wareFound)
        if (std::find(shipFound.begin(), shipFound.end(), g) == shipFound.end())
            either.push_back(g);
    if (!either.empty()) {
        if (!exact && !LoadGoodsHistories(either, histories))
            return false;
        for (const UnicodeString& g : shipFound)
            shipEntries.push_back(ShipSumsOf(g, histories[g]));
        for (const UnicodeString& g : wareFound)
            wareEntries.push_back(WareSumOf(g, histories[g]));
    }
    if (exact && exactHistories)
        exactHistories->merge(histories);
    return true;
}

} // namespace

bool LoadGoodsSummariesAndCosts(ClsShipSummaryList& ships, ClsWareSummaryList& wares,
                                const std::vector<UnicodeString>& goodsNumbers, StockCosts* costs,
                                SoleStockRows* soleRows, HistoryPool* pool)
{
    std::vector<ClsShipSummary> shipEntries;
    std::vector<ClsWareSummary> wareEntries;
    for (std::size_t first = 0; first < goodsNumbers.size(); first += kGoodsPerQuery) {
        const std::vector<UnicodeString> part = PartFrom(goodsNumbers, first);
        StockCosts partCosts;
        if (!PartSummaries(part, shipEntries, wareEntries, partCosts, soleRows, pool))
            return false;
        if (costs)
            costs->merge(partCosts);
    }
    ships.ReplaceEntries(&goodsNumbers, std::move(shipEntries));
    wares.ReplaceEntries(&goodsNumbers, std::move(wareEntries));
    return true;
}

bool ReadGoodsSummaryEntries(const std::vector<UnicodeString>& goodsNumbers, std::vector<ClsShipSummary>& shipEntries,
                             std::vector<ClsWareSummary>& wareEntries, StockCosts& costs, GoodsHistories& exactHistories)
{
    GoodsHistories kept;
    bool exact = true;
    for (std::size_t first = 0; first < goodsNumbers.size(); first += kGoodsPerQuery) {
        const std::vector<UnicodeString> part = PartFrom(goodsNumbers, first);
        StockCosts partCosts;
        GoodsHistories partHistories;
        if (!PartSummaries(part, shipEntries, wareEntries, partCosts, nullptr, nullptr, &partHistories))
            return false;
        exact = exact && !partHistories.empty();
        kept.merge(partHistories);
        costs.merge(partCosts);
    }
    exactHistories.clear();
    if (exact)
        exactHistories = std::move(kept);
    return true;
}

bool WaresBoundAsHistories()
{
    return RateInf.WAREHOUSINGRANGE
           || DateRangeCondition(kWareHistTable + u".日付"_qs, Srchs.PurchaseDateMin, Srchs.PurchaseDateMax).isEmpty();
}

void SummaryEntriesOf(const UnicodeString& goodsNumber, const GoodsHistory& history,
                      std::vector<ClsShipSummary>& shipEntries, std::vector<ClsWareSummary>& wareEntries)
{
    if (HistoryHas(history, true))
        shipEntries.push_back(ShipSumsOf(goodsNumber, history));
    if (HistoryHas(history, false))
        wareEntries.push_back(WareSumOf(goodsNumber, history));
}

bool LoadGoodsSummaries(ClsShipSummaryList& ships, ClsWareSummaryList& wares, const std::vector<UnicodeString>& goodsNumbers)
{
    std::vector<ClsShipSummary> shipEntries;
    std::vector<ClsWareSummary> wareEntries;
    if (goodsNumbers.size() == 1)
        if (const std::optional<bool> held = SnapshotSums(goodsNumbers[0], shipEntries, wareEntries)) {
            if (*held) {
                ships.ReplaceEntries(&goodsNumbers, std::move(shipEntries));
                wares.ReplaceEntries(&goodsNumbers, std::move(wareEntries));
            }
            return *held;
        }
    return LoadGoodsSummariesAndCosts(ships, wares, goodsNumbers);
}

} // namespace Tavrel
