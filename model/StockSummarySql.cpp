/*
 * Builds the SQL text that sums shipments or warehousing per goods number, limited by the current
 * search settings. The conditions are made first, the filters put AND before them, and the grouped
 * query appends such a filter to its WHERE clause. The settings are read at each call, whereas the
 * column lists are built once and kept.
 */
#include "model/StockSummarySql.h"

#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/SqlQuoting.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/SalesData.h"
#include "model/SqlConditions.h"
#include "platform/vcl/Format.h"

#include <QStringList>

#include <initializer_list>

namespace Tavrel {

namespace {

// An empty condition stays empty, so appending the result leaves the query as it was.
UnicodeString AndCondition(const UnicodeString& condition)
{
    return condition.isEmpty() ? condition : u" AND "_qs + condition;
}

// For table T and columns a and b this gives SUM(T.a),SUM(T.b).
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

} // namespace

UnicodeString ShipmentCondition()
{
    const ClsSrchCond& s = Srchs;
    if (!RateInf.SHIPMENTRANGE)
        return {};
    // Without a name the dates stand alone, and may be empty too. A bare * pattern would still
    // drop rows whose 出庫先 is null.
    const UnicodeString dates = DateRangeCondition(kSalesTable + u".販売日"_qs, s.SalesDateMin, s.SalesDateMax);
    if (s.ShipmentName.isEmpty())
        return dates;
    // A prefix match; the user's own wildcards stay wildcards.
    const UnicodeString name = vcl::Format(u"%s.%s LIKE %s", kSalesTable, u"出庫先", QuotedSqlText(s.ShipmentName + u'*'));
    return dates.isEmpty() ? name : name + u" AND "_qs + dates;
}

UnicodeString WarehousingCondition()
{
    if (!RateInf.WAREHOUSINGRANGE)
        return {};
    return DateRangeCondition(kWareHistTable + u".日付"_qs, Srchs.PurchaseDateMin, Srchs.PurchaseDateMax);
}

UnicodeString ShipmentFilter() { return AndCondition(ShipmentCondition()); }

UnicodeString WarehousingFilter() { return AndCondition(WarehousingCondition()); }

// An empty goods list means every goods number. The join yields no row for a goods number without
// a matching movement. The filter must be empty or begin with AND, since it is appended as it
// stands.
UnicodeString GroupedSums(const UnicodeString& sums, const UnicodeString& table,
                          const std::vector<UnicodeString>& goods, const UnicodeString& filter)
{
    const UnicodeString select = vcl::Format(u"SELECT %s.%s,%s", kStockTable, u"品番", sums);
    const UnicodeString from = vcl::Format(u"FROM %s,%s", kStockTable, table);
    // Naming the summary index's condition lets the sums be read from that index alone.
    UnicodeString where = vcl::Format(u"WHERE %s.%s=%s.%s AND %s", kStockTable, u"品番", table, u"品番",
                                      SummaryIndexCondition(table, u"品番"_qs));
    if (goods.size() == 1)
        where += vcl::Format(u" AND %s.%s=%s", kStockTable, u"品番", QuotedSqlText(goods[0]));
    else if (!goods.empty())
        where += vcl::Format(u" AND %s.%s IN (%s)", kStockTable, u"品番", QuotedSqlList(goods));
    where += filter;
    const UnicodeString group = vcl::Format(u"GROUP BY %s.%s", kStockTable, u"品番");
    return vcl::Format(u"%s %s %s %s", select, from, where, group);
}

// The order is a contract with ReadShipSums, which reads by position: the goods number is column
// 1, 出庫数 column 2, and the five money sums columns 3 to 7 in the order listed here. A column moved
// here must move there too.
const UnicodeString& ShipSumColumns()
{
    // 出庫数 is what left the stock, goods returned to their supplier too; the sales money
    // leaves out what was no sale.
    static const UnicodeString columns = [] {
        QStringList sums{vcl::Format(u"SUM(%s.%s)", kSalesTable, u"出庫数")};
        for (const char16_t* column : {u"粗利", u"販売価格", u"手数料", u"振込金額", u"出庫経費"})
            sums << u"SUM("_qs + SoldColumn(column) + u')';
        return sums.join(u',');
    }();
    return columns;
}

// The single sum lands in column 2, where ReadWareSums takes it.
const UnicodeString& WareSumColumns()
{
    static const UnicodeString columns = SumColumns(kWareHistTable, {u"入庫数"});
    return columns;
}

} // namespace Tavrel
