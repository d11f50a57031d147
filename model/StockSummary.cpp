#include "model/StockSummary.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SchemaUpgradeStep.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/MovementScopeStandIn.h"
#include "model/SalesData.h"
#include "model/StockData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <optional>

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

bool IsStocktaking(const ClsWSHistory& row)
{
    return !row.IsShipment && row.Kind == whStocktaking;
}

// One goods number's merged history with the lists it points into.
struct GoodsHistory {
    ClsWarehousingHistoryList wares;
    ClsSalesDataList sales;
    std::vector<ClsWSHistory> rows;
    std::optional<std::size_t> lastStocktaking;
};

// The goods number's warehousing rows within the current purchase-date bounds and all its
// shipment rows, merged. Only the goods number's own shipments are read: the merge keeps
// no others, so reading the whole project's (as the summary window's option may ask of
// the shipment loader) would give the same rows at the cost of every row of the project.
bool LoadGoodsHistory(const UnicodeString& goodsNumber, GoodsHistory& h)
{
    if (!h.wares.LoadWareHistFromGoodsTurn(goodsNumber, false))
        return false;
    TSLtabCL table;
    const UnicodeString sql =
        vcl::Format(u"SELECT * FROM %s WHERE %s=%s", kSalesTable, u"品番", QuotedSqlText(goodsNumber));
    if (!table.ReadDAOSQL(DB, sql, true))
        return false;
    h.sales.MakeListFromLtab(table);
    MixWarehousingHistoryAndSalesDataList(h.rows, goodsNumber, h.wares, h.sales);
    for (std::size_t i = 0; i < h.rows.size(); ++i)
        if (IsStocktaking(h.rows[i]))
            h.lastStocktaking = i;
    return true;
}

ClsShipSummary ShipSumsOf(const UnicodeString& goodsNumber, const GoodsHistory& h)
{
    ClsShipSummary s;
    s.品番 = goodsNumber;
    for (std::size_t i = 0; i < h.rows.size(); ++i) {
        const ClsWSHistory& row = h.rows[i];
        if (!row.IsShipment || !IsShipmentKind(row.Kind))
            continue;
        s.粗利 = SumOf(s.粗利, row.GrossProfit);
        s.販売価格 = SumOf(s.販売価格, row.SalesPrice);
        s.手数料 = SumOf(s.手数料, row.Fee);
        s.振込金額 = SumOf(s.振込金額, row.TransferAmount);
        s.出庫経費 = SumOf(s.出庫経費, row.ShipmentExpense);
        if (!h.lastStocktaking || i > *h.lastStocktaking)
            s.出庫数 = SumOf(s.出庫数, row.ShipmentCount);
    }
    return s;
}

ClsWareSummary WareSumOf(const UnicodeString& goodsNumber, const GoodsHistory& h)
{
    ClsWareSummary w;
    w.品番 = goodsNumber;
    std::size_t first = 0;
    if (h.lastStocktaking) {
        w.入庫数 = h.rows[*h.lastStocktaking].WarehousingCount;
        first = *h.lastStocktaking + 1;
    }
    for (std::size_t i = first; i < h.rows.size(); ++i)
        if (!h.rows[i].IsShipment && IsWarehousingKind(h.rows[i].Kind))
            w.入庫数 = SumOf(w.入庫数, h.rows[i].WarehousingCount);
    return w;
}

// " AND " and the range of a date column, or nothing when both bounds are empty.
UnicodeString DateRange(const UnicodeString& column, const UnicodeString& from, const UnicodeString& to)
{
    if (!from.isEmpty() && !to.isEmpty())
        return vcl::Format(u"%s BETWEEN %s AND %s", column, QuotedSqlText(from), QuotedSqlText(to));
    if (!from.isEmpty())
        return vcl::Format(u"%s >= %s", column, QuotedSqlText(from));
    if (!to.isEmpty())
        return vcl::Format(u"%s <= %s", column, QuotedSqlText(to));
    return {};
}

UnicodeString ShipmentFilter()
{
    const MovementScopeStandIn& s = MovementScope;
    if (!RateInf.SHIPMENTRANGE)
        return {};
    const UnicodeString dates = DateRange(kSalesTable + u".販売日"_qs, s.SalesDayLower, s.SalesDayUpper);
    UnicodeString filter;
    if (!s.ShipmentName.isEmpty()) {
        // A prefix match; the user's own wildcards stay wildcards.
        filter = vcl::Format(u"%s.%s LIKE %s", kSalesTable, u"出庫先", QuotedSqlText(s.ShipmentName + u'*'));
        if (!dates.isEmpty())
            filter += u" AND "_qs + dates;
    } else {
        filter = dates;
    }
    return filter.isEmpty() ? filter : u" AND "_qs + filter;
}

UnicodeString WarehousingFilter()
{
    if (!RateInf.WAREHOUSINGRANGE)
        return {};
    const UnicodeString dates =
        DateRange(kWareHistTable + u".日付"_qs, MovementScope.PurchaseDayLower, MovementScope.PurchaseDayUpper);
    return dates.isEmpty() ? dates : u" AND "_qs + dates;
}

// "SELECT <stock>.品番,<sums> FROM 在庫データ,<table> WHERE <join>[ AND <goods>]<filter> GROUP BY <stock>.品番"
UnicodeString GroupedSums(const UnicodeString& sums, const UnicodeString& table, const UnicodeString& goodsNumber,
                          const UnicodeString& filter)
{
    const UnicodeString select = vcl::Format(u"SELECT %s.%s,%s", kStockTable, u"品番", sums);
    const UnicodeString from = vcl::Format(u"FROM %s,%s", kStockTable, table);
    UnicodeString where = vcl::Format(u"WHERE %s.%s=%s.%s", kStockTable, u"品番", table, u"品番");
    if (!goodsNumber.isEmpty())
        where += vcl::Format(u" AND %s.%s=%s", kStockTable, u"品番", QuotedSqlText(goodsNumber));
    where += filter;
    const UnicodeString group = vcl::Format(u"GROUP BY %s.%s", kStockTable, u"品番");
    return vcl::Format(u"%s %s %s %s", select, from, where, group);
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
    const UnicodeString text = v.ToStr(2, vtTruncate, true);
    return text.isEmpty() ? u"null"_qs : text;
}

} // namespace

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

bool ClsShipSummaryList::SSLoad(const UnicodeString& goodsNumber)
{
    const UnicodeString sql =
        GroupedSums(SumColumns(kSalesTable, {u"出庫数", u"粗利", u"販売価格", u"手数料", u"振込金額", u"出庫経費"}),
                    kSalesTable, goodsNumber, ShipmentFilter());
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true))
        return false;

    const bool everyGoods = goodsNumber.trimmed().isEmpty();
    std::vector<ClsShipSummary> entries;
    for (std::uint32_t r = 1; r <= table.GetRowNum(); ++r) {
        const UnicodeString goods = ToWideString(table.GetCell(r, 1u));
        if (everyGoods) {
            ClsShipSummary s;
            s.品番 = goods;
            s.出庫数 = table.GetCellDouble(r, 2u);
            s.粗利 = table.GetCellDouble(r, 3u);
            s.販売価格 = table.GetCellDouble(r, 4u);
            s.手数料 = table.GetCellDouble(r, 5u);
            s.振込金額 = table.GetCellDouble(r, 6u);
            s.出庫経費 = table.GetCellDouble(r, 7u);
            entries.push_back(s);
            continue;
        }
        GoodsHistory h;
        if (!LoadGoodsHistory(goods, h))
            return false;
        entries.push_back(ShipSumsOf(goods, h));
    }
    if (goodsNumber.isEmpty())
        clear();
    else
        Remove(goodsNumber);
    for (const ClsShipSummary& s : entries)
        Put(s);
    return true;
}

bool ClsWareSummaryList::WSLoad(const UnicodeString& goodsNumber)
{
    const UnicodeString sql =
        GroupedSums(SumColumns(kWareHistTable, {u"入庫数"}), kWareHistTable, goodsNumber, WarehousingFilter());
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true))
        return false;

    const bool everyGoods = goodsNumber.trimmed().isEmpty();
    std::vector<ClsWareSummary> entries;
    for (std::uint32_t r = 1; r <= table.GetRowNum(); ++r) {
        const UnicodeString goods = ToWideString(table.GetCell(r, 1u));
        if (everyGoods) {
            entries.push_back({goods, table.GetCellDouble(r, 2u)});
            continue;
        }
        GoodsHistory h;
        if (!LoadGoodsHistory(goods, h))
            return false;
        entries.push_back(WareSumOf(goods, h));
    }
    if (goodsNumber.isEmpty())
        clear();
    else
        Remove(goodsNumber);
    for (const ClsWareSummary& w : entries)
        Put(w);
    return true;
}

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

bool ClsStockDataList::SetOneStockSummaryData(ClsShipSummaryList& ships, ClsWareSummaryList& wares, ClsStockData* record)
{
    const UnicodeString& goods = record->品番;
    const ClsShipSummary* s = ships.GetShipSummary(goods);
    const ClsWareSummary* w = wares.GetWareSummary(goods);
    nsDouble e = Balance(s, w);
    if (!SameAmount(e, record->在庫数)) {
        // The quick sums miss a stocktaking or a filter: this goods number's sums come
        // from its history.
        ships.SSLoad(goods);
        wares.WSLoad(goods);
        s = ships.GetShipSummary(goods);
        w = wares.GetWareSummary(goods);
        e = Balance(s, w);
    }
    record->在庫数 = e;
    if (s) {
        record->粗利 = s->粗利;
        record->販売価格 = s->販売価格;
        record->振込金額 = s->振込金額;
        record->手数料 = s->手数料;
        record->出庫経費 = s->出庫経費;
        record->出庫数 = s->出庫数.IsNull() ? nsLong() : nsLong(static_cast<std::int32_t>(s->出庫数.value));
    } else {
        record->粗利 = record->販売価格 = record->振込金額 = record->手数料 = record->出庫経費 = nsDouble();
        record->出庫数 = nsLong();
    }
    if (w)
        record->TotalStockingNum = w->入庫数.IsNull() ? 0.0 : w->入庫数.value;
    if (record->在庫金額.IsNull() && !record->原価.IsNull())
        record->在庫金額 = record->原価.value * (e.IsNull() ? 0.0 : e.value);
    return true;
}

// ---- the stored summary columns

namespace {

struct StoredSums {
    nsDouble stock, value, salesPrice, transfer, profit, fee, expense;
    UnicodeString shipped;
};

// V: the cost of every warehousing row of the goods number within the purchase-date
// bounds, 原価 × 入庫数 (a row lacking either adds nothing).
bool WarehousedValue(const UnicodeString& goods, nsDouble& value)
{
    ClsWarehousingHistoryList rows;
    if (!rows.LoadWareHistFromGoodsTurn(goods, false))
        return false;
    for (const ClsWarehousingHistory& row : rows)
        if (!row.Cost.IsNull() && !row.WarehousingCount.IsNull())
            value = SumOf(value, row.Cost.value * row.WarehousingCount.value);
    return true;
}

bool WriteSummary(const UnicodeString& goods)
{
    ClsShipSummaryList ships;
    if (!ships.SSLoad(goods) || !AllWSList.WSLoad(goods))
        return false;
    ClsStockDataList stored;
    const bool exists = stored.LoadFromGoodTurn(goods, false) && !stored.empty();
    const nsDouble cost = exists ? stored[0].原価 : nsDouble();
    const ClsWareSummary* ware = AllWSList.GetWareSummary(goods);
    const nsDouble w = ware ? ware->入庫数 : nsDouble(0.0);
    const ClsShipSummary* s = ships.GetShipSummary(goods);

    StoredSums v;
    if (s && !s->出庫数.IsNull()) {
        v.stock = w.IsNull() ? nsDouble() : nsDouble(w.value - s->出庫数.value);
        if (!cost.IsNull() && !v.stock.IsNull()) {
            nsDouble warehoused;
            if (!WarehousedValue(goods, warehoused))
                return false;
            v.value = DifferenceOf(warehoused, cost.value * s->出庫数.value);
        }
        v.shipped = StoredAmount(s->出庫数);
        v.salesPrice = s->販売価格;
        v.transfer = s->振込金額;
        v.profit = s->粗利;
        v.fee = s->手数料;
        v.expense = s->出庫経費;
    } else {
        v.stock = w;
        if (!cost.IsNull() && !w.IsNull())
            v.value = cost.value * w.value;
        v.shipped = u"0"_qs;
    }
    // The column 手数料 takes the transfer sum and 振込金額 the fee sum (the file format).
    const UnicodeString sql = vcl::Format(
        u"UPDATE %s SET %s=%s,%s=%s,%s=%s,%s=%s,%s=%s,%s=%s,%s=%s,%s=%s WHERE %s=%s", kStockTable, u"在庫数",
        StoredAmount(v.stock), u"出庫数", v.shipped, u"在庫金額", StoredAmount(v.value), u"販売価格",
        StoredAmount(v.salesPrice), u"手数料", StoredAmount(v.transfer), u"粗利", StoredAmount(v.profit), u"振込金額",
        StoredAmount(v.fee), u"出庫経費", StoredAmount(v.expense), u"品番", QuotedSqlText(goods));
    return DB.ExecuteCount(sql).has_value();
}

} // namespace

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
