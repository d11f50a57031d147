#include "model/StockSummary.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/LiteralBinding.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/HistoryAmounts.h"
#include "model/HistoryPool.h"
#include "model/MovementColumns.h"
#include "model/SalesData.h"
#include "model/SqlConditions.h"
#include "model/StockData.h"
#include "model/StockValue.h"
#include "model/WarehousingHistory.h"
#include "platform/dao/AccessText.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"


#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

using namespace Tavrel;

namespace {

bool IsShipmentKind(std::int32_t kind)
{
    return kind == skShipment || kind == skReturn || kind == skDivision || kind == skComponent;
}

bool IsWarehousingKind(std::int32_t kind)
{
    return kind == whWarehousing || kind == whTakeBack || kind == whComposition || kind == whReturnToStock;
}

// One goods number's history: its rows as read (warehousing first, then shipments, each in
// the order the engine gave them) and their merged order, by date, time and kind of table.
struct GoodsHistory {
    std::vector<HistoryAmounts> rows;
    std::vector<std::uint32_t> merged;
    std::optional<std::size_t> lastStocktaking; // a place in merged
};

using GoodsHistories = std::unordered_map<UnicodeString, GoodsHistory, GoodsTurnHash>;

// Goods numbers asked of the database at once; small enough for a short statement.
constexpr std::size_t kGoodsPerQuery = 100;

// The goods numbers asked at once from the one at first on.
std::vector<UnicodeString> PartFrom(const std::vector<UnicodeString>& goods, std::size_t first)
{
    const auto end = std::min(goods.size(), first + kGoodsPerQuery);
    return {goods.begin() + static_cast<std::ptrdiff_t>(first), goods.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The merged order of one goods number's history.
void MergeHistory(GoodsHistory& h)
{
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
    if (!ascii(a) || !ascii(b))
        return dao::CompareCaseBlind(a.toStdString(), b.toStdString());
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const char16_t x = lower(a[i].unicode()), y = lower(b[i].unicode()); x != y)
            return x < y ? -1 : 1;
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

UnicodeString ShipmentCondition();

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
                        const SoleStockRows* stockRows = nullptr, HistoryPool* pool = nullptr)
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
        if (!wareRead || !ReadSalesAmountsOfGoodsTurns(goods, ShipmentCondition(), rows))
            return false;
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
            if (row.Cost.IsNull())
                row.Cost = stock->second.cost;
        }
        found->second.rows.push_back(std::move(row));
    }
    if (stockRows)
        for (auto& entry : out) {
            // The warehousing rows, read first, in the order the list's query gives them.
            std::vector<HistoryAmounts>& own = entry.second.rows;
            const auto shipments = std::find_if(own.begin(), own.end(), [](const HistoryAmounts& r) { return r.IsShipment; });
            std::stable_sort(own.begin(), shipments, BeforeInListOrder);
        }
    for (auto& entry : out)
        MergeHistory(entry.second);
    if (everyRowExact != nullptr)
        *everyRowExact = exact;
    return true;
}

ClsShipSummary ShipSumsOf(const UnicodeString& goodsNumber, const GoodsHistory& h)
{
    ClsShipSummary s;
    s.品番 = goodsNumber;
    for (std::size_t i = 0; i < h.merged.size(); ++i) {
        const HistoryAmounts& row = h.rows[h.merged[i]];
        if (!row.IsShipment || !IsShipmentKind(row.Kind))
            continue;
        s.粗利 = SumOf(s.粗利, row.GrossProfit);
        s.販売価格 = SumOf(s.販売価格, row.SalesPrice);
        s.手数料 = SumOf(s.手数料, row.Fee);
        s.振込金額 = SumOf(s.振込金額, row.TransferAmount);
        s.出庫経費 = SumOf(s.出庫経費, row.ShipmentExpense);
        if (!h.lastStocktaking || i > *h.lastStocktaking)
            s.出庫数 = SumOf(s.出庫数, row.Count);
    }
    return s;
}

ClsWareSummary WareSumOf(const UnicodeString& goodsNumber, const GoodsHistory& h)
{
    ClsWareSummary w;
    w.品番 = goodsNumber;
    std::size_t first = 0;
    if (h.lastStocktaking) {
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

// The condition a shipment meets to be summed (the date range and destination prefix of the
// search condition, when the options ask for them); empty when every shipment is.
UnicodeString ShipmentCondition()
{
    const ClsSrchCond& s = Srchs;
    if (!RateInf.SHIPMENTRANGE)
        return {};
    const UnicodeString dates = DateRangeCondition(kSalesTable + u".販売日"_qs, s.SalesDateMin, s.SalesDateMax);
    if (s.ShipmentName.isEmpty())
        return dates;
    // A prefix match; the user's own wildcards stay wildcards.
    const UnicodeString name = vcl::Format(u"%s.%s LIKE %s", kSalesTable, u"出庫先", QuotedSqlText(s.ShipmentName + u'*'));
    return dates.isEmpty() ? name : name + u" AND "_qs + dates;
}

// The same for a warehousing: within the purchase dates, when the options ask for them.
UnicodeString WarehousingCondition()
{
    if (!RateInf.WAREHOUSINGRANGE)
        return {};
    return DateRangeCondition(kWareHistTable + u".日付"_qs, Srchs.PurchaseDateMin, Srchs.PurchaseDateMax);
}

UnicodeString AndCondition(const UnicodeString& condition)
{
    return condition.isEmpty() ? condition : u" AND "_qs + condition;
}

UnicodeString ShipmentFilter() { return AndCondition(ShipmentCondition()); }

UnicodeString WarehousingFilter() { return AndCondition(WarehousingCondition()); }

// "SELECT <stock>.品番,<sums> FROM 在庫データ,<table> WHERE <join>[ AND <goods>]<filter> GROUP BY <stock>.品番"
UnicodeString GroupedSums(const UnicodeString& sums, const UnicodeString& table,
                          const std::vector<UnicodeString>& goods, const UnicodeString& filter)
{
    const UnicodeString select = vcl::Format(u"SELECT %s.%s,%s", kStockTable, u"品番", sums);
    const UnicodeString from = vcl::Format(u"FROM %s,%s", kStockTable, table);
    UnicodeString where = vcl::Format(u"WHERE %s.%s=%s.%s", kStockTable, u"品番", table, u"品番");
    if (goods.size() == 1)
        where += vcl::Format(u" AND %s.%s=%s", kStockTable, u"品番", QuotedSqlText(goods[0]));
    else if (!goods.empty())
        where += vcl::Format(u" AND %s.%s IN (%s)", kStockTable, u"品番", QuotedSqlList(goods));
    where += filter;
    const UnicodeString group = vcl::Format(u"GROUP BY %s.%s", kStockTable, u"品番");
    return vcl::Format(u"%s %s %s %s", select, from, where, group);
}

// Which goods numbers of part the grouped query of the table finds (those with a stock row and
// a row of the table meeting the filter).
bool GroupedGoods(const std::vector<UnicodeString>& part, const UnicodeString& sums, const UnicodeString& table,
                  const UnicodeString& filter, std::vector<UnicodeString>& found)
{
    return ReadCellRows(DB, GroupedSums(sums, table, part, filter), [](const CellTitles&) {},
                        [&found](const CellRow& row) { found.push_back(ToWideString(row.Text(1))); });
}

UnicodeString SumColumns(const UnicodeString& table, std::initializer_list<const char16_t*> columns)
{
    UnicodeString out;
    for (const char16_t* column : columns) {
        if (!out.isEmpty())
            out += u',';
        out += vcl::Format(u"SUM(%s.%s)", table, column);
    }
    return out;
}

// An amount as the summary columns store it: two decimals truncated, or the word null.
UnicodeString StoredAmount(const nsDouble& v)
{
    const UnicodeString text = StoredAmountText(v);
    return text.isEmpty() ? u"null"_qs : text;
}

} // namespace

bool Tavrel::BeforeInMergedHistory(const HistoryAmounts& x, const HistoryAmounts& y)
{
    if (const int c = x.Date.compare(y.Date); c != 0)
        return c < 0;
    if (const int c = x.Time.compare(y.Time); c != 0)
        return c < 0;
    return x.IsShipment < y.IsShipment;
}

nsDouble Tavrel::SumOf(const nsDouble& a, const nsDouble& b)
{
    if (a.IsNull())
        return b;
    if (b.IsNull())
        return a;
    return a.value + b.value;
}

nsDouble Tavrel::DifferenceOf(const nsDouble& a, const nsDouble& b)
{
    if (b.IsNull())
        return a;
    if (a.IsNull())
        return -b.value;
    return a.value - b.value;
}

// ---- quick and per-goods sums

namespace {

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

const UnicodeString& ShipSumColumns()
{
    static const UnicodeString columns =
        SumColumns(kSalesTable, {u"出庫数", u"粗利", u"販売価格", u"手数料", u"振込金額", u"出庫経費"});
    return columns;
}

const UnicodeString& WareSumColumns()
{
    static const UnicodeString columns = SumColumns(kWareHistTable, {u"入庫数"});
    return columns;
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

// The goods numbers of part that have a stock row, with the 原価 of the first.
using StockCosts = std::unordered_map<UnicodeString, nsDouble, GoodsTurnHash>;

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
        if (const auto [at, added] = seen.try_emplace(CaseBlind(t), &t); !added && *at->second != t)
            return false;
    return true;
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
                   SoleStockRows* soleRows, HistoryPool* pool)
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
    const bool waresBoundAlike =
        RateInf.WAREHOUSINGRANGE
        || DateRangeCondition(kWareHistTable + u".日付"_qs, Srchs.PurchaseDateMin, Srchs.PurchaseDateMax).isEmpty();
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
            const auto has = [&h](bool shipment) {
                return std::any_of(h.rows.begin(), h.rows.end(), [shipment](const HistoryAmounts& row) {
                    return row.IsShipment == shipment && (!shipment || row.Counted);
                });
            };
            if (has(true))
                shipFound.push_back(g);
            if (waresBoundAlike && has(false))
                wareFound.push_back(g);
        }
    }
    std::vector<UnicodeString> either = shipFound;
    for (const UnicodeString& g : wareFound)
        if (std::find(shipFound.begin(), shipFound.end(), g) == shipFound.end())
            either.push_back(g);
    if (either.empty())
        return true;
    if (!exact && !LoadGoodsHistories(either, histories))
        return false;
    for (const UnicodeString& g : shipFound)
        shipEntries.push_back(ShipSumsOf(g, histories[g]));
    for (const UnicodeString& g : wareFound)
        wareEntries.push_back(WareSumOf(g, histories[g]));
    return true;
}

// LoadGoodsSummaries, also handing out the stock rows' costs when `costs` is given, and the
// goods numbers' sole stock rows, where a part tells them, when `soleRows` is; the histories
// taken from the pool where it holds them.
bool LoadGoodsSummariesAndCosts(ClsShipSummaryList& ships, ClsWareSummaryList& wares,
                                const std::vector<UnicodeString>& goodsNumbers, StockCosts* costs = nullptr,
                                SoleStockRows* soleRows = nullptr, HistoryPool* pool = nullptr)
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

} // namespace

bool LoadGoodsSummaries(ClsShipSummaryList& ships, ClsWareSummaryList& wares, const std::vector<UnicodeString>& goodsNumbers)
{
    return LoadGoodsSummariesAndCosts(ships, wares, goodsNumbers);
}

} // namespace Tavrel

// ---- overlaying a record

namespace {
nsDouble Balance(const ClsShipSummary* s, const ClsWareSummary* w)
{
    if (s && w) {
        if (!w->入庫数.IsNull() && !s->出庫数.IsNull())
            return w->入庫数.value - s->出庫数.value;
        if (!w->入庫数.IsNull())
            return w->入庫数;
        if (!s->出庫数.IsNull())
            return -s->出庫数.value;
        return {};
    }
    if (w)
        return w->入庫数;
    if (s)
        return s->出庫数.IsNull() ? 0.0 : -s->出庫数.value;
    return 0.0;
}

bool SameAmount(const nsDouble& a, const nsDouble& b)
{
    return a.IsNull() == b.IsNull() && (a.IsNull() || a.value == b.value);
}
} // namespace

bool Tavrel::StoredStockAgrees(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares,
                               const ClsStockData& record)
{
    return SameAmount(Balance(ships.GetShipSummary(record.品番), wares.GetWareSummary(record.品番)), record.在庫数);
}

void Tavrel::ApplyStockSummary(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares, ClsStockData& record)
{
    const ClsShipSummary* s = ships.GetShipSummary(record.品番);
    const ClsWareSummary* w = wares.GetWareSummary(record.品番);
    const nsDouble e = Balance(s, w);
    record.在庫数 = e;
    if (s) {
        record.粗利 = s->粗利;
        record.販売価格 = s->販売価格;
        record.振込金額 = s->振込金額;
        record.手数料 = s->手数料;
        record.出庫経費 = s->出庫経費;
        record.出庫数 = s->出庫数.IsNull() ? nsLong() : nsLong(static_cast<std::int32_t>(s->出庫数.value));
    } else {
        record.粗利 = record.販売価格 = record.振込金額 = record.手数料 = record.出庫経費 = nsDouble();
        record.出庫数 = nsLong();
    }
    if (w)
        record.TotalStockingNum = w->入庫数.IsNull() ? 0.0 : w->入庫数.value;
    // Worked out again rather than taken as stored: a value stored by an earlier reckoning
    // would show beside another for the same item.
    record.在庫金額 = StockValue(record.原価, e);
}

bool ClsStockDataList::SetOneStockSummaryData(ClsShipSummaryList& ships, ClsWareSummaryList& wares, ClsStockData* record)
{
    // A history that cannot be read leaves the quick sums on the row, and says so.
    const bool read = StoredStockAgrees(ships, wares, *record) || (ships.SSLoad(record->品番) && wares.WSLoad(record->品番));
    ApplyStockSummary(ships, wares, *record);
    return read;
}

// ---- the stored summary columns

namespace {

struct StoredSums {
    nsDouble stock, value, salesPrice, transfer, profit, fee, expense;
    UnicodeString shipped;
};

// The stored sums of one goods number from its sums and its stored 原価.
void SumsOf(const UnicodeString& goods, const ClsShipSummaryList& ships, const ClsWareSummaryList& wares,
            const nsDouble& cost, StoredSums& v)
{
    const ClsWareSummary* ware = wares.GetWareSummary(goods);
    const nsDouble w = ware ? ware->入庫数 : nsDouble(0.0);
    const ClsShipSummary* s = ships.GetShipSummary(goods);
    if (s && !s->出庫数.IsNull()) {
        v.stock = w.IsNull() ? nsDouble() : nsDouble(w.value - s->出庫数.value);
        v.shipped = StoredAmount(s->出庫数);
        v.salesPrice = s->販売価格;
        v.transfer = s->振込金額;
        v.profit = s->粗利;
        v.fee = s->手数料;
        v.expense = s->出庫経費;
    } else {
        v.stock = w;
        v.shipped = u"0"_qs;
    }
    // The stock as counted, at the cost: the intake's own costs less the shipped quantity at
    // today's cost double-counted the stock a stocktaking replaced, and left a value without
    // stock once the cost had changed.
    v.value = StockValue(cost, v.stock);
}

// Into the stock rows of the goods number, or into the one row at rowid when that is its only
// one.
bool StoreSums(const UnicodeString& goods, const StoredSums& v, std::optional<std::int64_t> rowid = std::nullopt)
{
    // The column 手数料 takes the transfer sum and 振込金額 the fee sum (the file format).
    const std::pair<const char16_t*, UnicodeString> sums[] = {
        {u"在庫数", StoredAmount(v.stock)},     {u"出庫数", v.shipped},
        {u"在庫金額", StoredAmount(v.value)},   {u"販売価格", StoredAmount(v.salesPrice)},
        {u"手数料", StoredAmount(v.transfer)},  {u"粗利", StoredAmount(v.profit)},
        {u"振込金額", StoredAmount(v.fee)},     {u"出庫経費", StoredAmount(v.expense)}};
    // Bound, the same text for every goods number, each amount stored as its literal would be.
    static const UnicodeString setSums = [&sums] {
        QStringList set;
        for (const auto& [column, amount] : sums)
            set << vcl::Format(u"%s=%s", column, QString::fromLatin1(kBoundLiteral));
        return vcl::Format(u"UPDATE %s SET %s WHERE ", kStockTable, set.join(u','));
    }();
    // A row found by where it lies is not looked up by its goods number again.
    static const UnicodeString byGoods = setSums + u"品番=?"_qs;
    static const UnicodeString byRow = setSums + u"rowid=?"_qs;
    std::vector<Variant> values;
    bool bindable = true;
    for (const auto& [column, amount] : sums)
        bindable = bindable && BindAsLiteral(amount == u"null"_qs ? std::string() : amount.toStdString(), true, values);
    if (bindable) {
        if (rowid) {
            values.emplace_back(static_cast<qlonglong>(*rowid));
            return DB.ExecuteBound(byRow, values).has_value();
        }
        values.emplace_back(goods);
        return DB.ExecuteBound(byGoods, values).has_value();
    }
    QStringList set;
    for (const auto& [column, amount] : sums)
        set << vcl::Format(u"%s=%s", column, amount);
    return DB.ExecuteCount(vcl::Format(u"UPDATE %s SET %s WHERE %s=%s", kStockTable, set.join(u','), u"品番",
                                       QuotedSqlText(goods)))
        .has_value();
}

bool WriteSummary(const UnicodeString& goods)
{
    ClsShipSummaryList ships;
    if (!ships.SSLoad(goods) || !AllWSList.WSLoad(goods))
        return false;
    ClsStockDataList stored;
    const bool exists = stored.LoadFromGoodTurn(goods, false) && !stored.empty();
    const nsDouble cost = exists ? stored[0].原価 : nsDouble();
    StoredSums v;
    SumsOf(goods, ships, AllWSList, cost, v);
    return StoreSums(goods, v);
}

// The same for many goods numbers, their sums, costs and warehousing rows read a part at a time.
bool WriteSummaries(const std::vector<UnicodeString>& goodsNumbers)
{
    // Many goods numbers have their rows read by one pass over each table.
    HistoryPool pool;
    const bool pooled = pool.Pays(goodsNumbers.size());
    if (pooled && !pool.Read(goodsNumbers, ShipmentCondition()))
        return false;
    for (std::size_t first = 0; first < goodsNumbers.size(); first += kGoodsPerQuery) {
        const std::vector<UnicodeString> part = PartFrom(goodsNumbers, first);
        ClsShipSummaryList ships;
        StockCosts costs;
        SoleStockRows soleRows;
        if (!LoadGoodsSummariesAndCosts(ships, AllWSList, part, &costs, &soleRows, pooled ? &pool : nullptr))
            return false;
        for (const UnicodeString& g : part) {
            const auto cost = costs.find(g);
            StoredSums v;
            SumsOf(g, ships, AllWSList, cost == costs.end() ? nsDouble() : cost->second, v);
            const auto sole = soleRows.find(g);
            if (!StoreSums(g, v, sole == soleRows.end() ? std::nullopt : std::optional(sole->second.rowid)))
                return false;
        }
    }
    return true;
}

} // namespace

bool Tavrel::UpdateStockSummaryFields(const std::vector<UnicodeString>& goodsNumbers)
{
    try {
        return WriteSummaries(goodsNumbers);
    } catch (const Exception& e) {
        nsDebug::sprintf(u"summary update failed: %s", e.Message);
        return false;
    }
}

bool Tavrel::UpdateOneStockSummaryField(const ClsStockData* record, bool ownTransaction)
{
    if (record == nullptr)
        return false;
    try {
        if (!ownTransaction)
            return WriteSummary(record->品番);
        nsDAOTransaction trans(DB);
        return trans.Started() && WriteSummary(record->品番) && trans.Commit();
    } catch (const Exception& e) {
        nsDebug::sprintf(u"summary update failed: %s", e.Message);
        return false;
    }
}
