#include "model/analysis/ABCAnalysis.h"

#include "foundation/TSLtabCL.h"
#include "foundation/TextConversions.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/MovementColumns.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

bool IsSalesMeasure(int item)
{
    return item >= Tavrel::abcShipmentMoney;
}

UnicodeString SummedExpression(int item)
{
    using namespace Tavrel;
    const UnicodeString sales = Tavrel::kSalesTable + u'.';
    switch (item) {
    case abcStockMoney:
        return StockFieldName(dfStockAmount);
    case abcNumberRemain:
        return StockFieldName(dfStockCount);
    case abcShipmentMoney:
        return Tavrel::kStockTable + u'.' + StockFieldName(dfCost) + u" * "_s + sales + HistoryFieldName(ofShipmentCount);
    case abcNumberDelivery:
        return sales + HistoryFieldName(ofShipmentCount);
    case abcFee:
        return sales + HistoryFieldName(ofTransferAmount);
    default:
        return sales + HistoryFieldName(ofGrossProfit);
    }
}

// A date as the window's date rule writes it when the text reads as one; else as typed.
// Either way it reaches the statement as a quoted literal.
UnicodeString DateLiteral(const UnicodeString& typed)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (Tavrel::DivideTimeString(typed, &year, &month, &day))
        return Tavrel::QuotedSqlText(Tavrel::ConstructDateString(year, month, day));
    return Tavrel::QuotedSqlText(typed);
}

UnicodeString DateCondition(const UnicodeString& column, const UnicodeString& start, const UnicodeString& end)
{
    if (!start.isEmpty() && !end.isEmpty())
        return column + u" BETWEEN "_s + DateLiteral(start) + u" AND "_s + DateLiteral(end);
    if (!start.isEmpty())
        return column + u" >= "_s + DateLiteral(start);
    if (!end.isEmpty())
        return column + u" <= "_s + DateLiteral(end);
    return {};
}

} // namespace

namespace Tavrel {

UnicodeString ParetoAnalysisSQL()
{
    const typSummaryOption& o = SummaryOption;
    if (o.ABCItem < 0 || o.ABCItem >= abcMeasureCount)
        return {};
    const bool sales = IsSalesMeasure(o.ABCItem);
    const UnicodeString expr = SummedExpression(o.ABCItem);
    const UnicodeString key = StockFieldName(dfTradeName);
    QStringList conditions;
    if (sales) {
        // The join names the conditions of the summary indexes on the goods number, so the
        // stock's names are walked in their order from one index and each item's movements
        // read from the other: the sums come out grouped without sorting every movement (a
        // null goods number keeps a row out of the join anyway).
        const UnicodeString goodsTurn = StockFieldName(dfGoodsTurn);
        conditions << Tavrel::kStockTable + u'.' + goodsTurn + u" = "_s + Tavrel::kSalesTable + u'.' + goodsTurn
                   << SummaryIndexCondition(Tavrel::kStockTable, goodsTurn) << SummaryIndexCondition(Tavrel::kSalesTable, goodsTurn);
        // Goods returned to their supplier are no sale.
        conditions << Tavrel::IsSaleSql(Tavrel::kSalesTable);
    }
    if (!o.IsABCWhole)
        conditions << vcl::Format(u"%s=%d", QStringLiteral("フォルダＩＤ"), (SelectStockFolder.IsSelected() ? SelectStockFolder.ID() : 0));
    if (sales && o.IsABCDayRange) {
        const UnicodeString date =
            DateCondition(Tavrel::kSalesTable + u'.' + HistoryFieldName(ofSalesDate), o.ABCStartDay, o.ABCEndDay);
        if (!date.isEmpty())
            conditions << date;
    }
    if (o.ABCItem == abcPlusGrossProfit)
        conditions << expr + u" >= 0"_s;
    if (o.ABCItem == abcMinusGrossProfit)
        conditions << expr + u" < 0"_s;
    const UnicodeString where = conditions.join(u" AND ");
    if (!sales) {
        if (where.isEmpty())
            return vcl::Format(u"SELECT %s,SUM(%s) FROM %s GROUP BY %s ORDER BY SUM(%s) DESC", key, expr, Tavrel::kStockTable, key,
                               expr);
        return vcl::Format(u"SELECT %s,SUM(%s) FROM %s WHERE %s GROUP BY %s ORDER BY SUM(%s) DESC", key, expr, Tavrel::kStockTable,
                           where, key, expr);
    }
    // Names of equal sums in the order of the names, as the grouping gives them.
    return vcl::Format(u"SELECT %s,SUM(%s) FROM %s,%s WHERE %s GROUP BY %s ORDER BY SUM(%s) %s,%s", key, expr, Tavrel::kStockTable,
                       Tavrel::kSalesTable, where, key, expr,
                       o.ABCItem == abcMinusGrossProfit ? QStringLiteral("ASC") : QStringLiteral("DESC"), key);
}

bool GetParetoAnalysisData(std::vector<typABCInfo>& list)
{
    const UnicodeString sql = ParetoAnalysisSQL();
    if (sql.isEmpty())
        return false;
    TSLtabCL table;
    UnicodeString reason;
    if (!table.ReadDAOSQL(DB, sql, true, reason)) {
        vcl::ReportFailure(reason);
        return false;
    }
    std::vector<typABCInfo> rows;
    rows.reserve(table.GetRowNum());
    double running = 0.0;
    for (uint32_t r = 1; r <= table.GetRowNum(); ++r) {
        const nsDouble value = table.GetCellDouble(r, 2);
        if (value.IsNull())
            continue; // a name whose rows hold no value of the measure
        typABCInfo& row = rows.emplace_back();
        row.Name = ToWideString(table.GetCell(r, 1));
        row.Value = value;
        running += value.value;
        row.TotalValue = running;
    }
    const double total = std::fabs(running);
    for (typABCInfo& row : rows) {
        // Absolute values: the loss measure's shares are positive and rise towards 100.
        row.Ratio = total != 0.0 ? std::fabs(row.Value.value) * 100.0 / total : 0.0;
        row.TotalRatio = total != 0.0 ? std::fabs(row.TotalValue.value) * 100.0 / total : 0.0;
    }
    list = std::move(rows);
    return true;
}

UnicodeString ABCMeasureDispName(int abcItem)
{
    const auto stock = [](DFldDef id) {
        return static_cast<std::size_t>(id) < DSets.size() ? DSets[id].GetDispName() : DSetsMaster[id].GetDispName();
    };
    const auto history = [](OFldDef id) {
        return static_cast<std::size_t>(id) < OSets.size() ? OSets[id].GetDispName() : OSetsMaster[id].GetDispName();
    };
    switch (abcItem) {
    case abcStockMoney:
        return stock(dfStockAmount);
    case abcNumberRemain:
        return stock(dfStockCount);
    case abcShipmentMoney:
        return history(ofShipmentAmount);
    case abcNumberDelivery:
        return history(ofShipmentCount);
    case abcFee:
        return history(ofTransferAmount);
    default:
        return history(ofGrossProfit);
    }
}

} // namespace Tavrel
