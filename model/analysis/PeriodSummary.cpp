#include "model/analysis/PeriodSummary.h"

#include "foundation/TSLtabCL.h"
#include "foundation/TextConversions.h"
#include "foundation/dao/CellRows.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/nsDAO.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/StockValue.h"
#include "model/WarehousingHistory.h"
#include "model/MovementColumns.h"
#include "platform/dao/HeldValues.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <QDate>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The sums of one kind of movement: its table, date column (bare and with the table) and
// summed columns, given the expression of the item's cost.
struct MovementSums {
    UnicodeString Table;
    UnicodeString DateName;
    UnicodeString DateColumn;
    UnicodeString ColumnsOfCost; // "%1" stands for the cost
    UnicodeString Columns(const UnicodeString& cost) const { return ColumnsOfCost.arg(cost); }
};

// A return to the supplier is no sale: the shipment sums leave it out (its transfer and profit
// too, which an older row may carry), and its quantity and cost are summed apart, last.
MovementSums Shipments()
{
    const UnicodeString date = Tavrel::HistoryFieldName(ofSalesDate);
    const UnicodeString shipped = Tavrel::SoldColumn(u"出庫数");
    const UnicodeString back = Tavrel::ReturnedCountColumn();
    return {Tavrel::kSalesTable, date, Tavrel::kSalesTable + u'.' + date,
            vcl::Format(u"SUM(%s),SUM(%%1*%s),SUM(%s),SUM(%s),SUM(%s),SUM(%%1*%s)", shipped, shipped,
                        Tavrel::SoldColumn(u"振込金額"), Tavrel::SoldColumn(u"粗利"), back, back)};
}

// A stocktaking brings nothing in: its count is no intake (its effect on the stock value is
// taken apart, by ReadStocktakingCorrections).
MovementSums Warehousings()
{
    const UnicodeString date = QStringLiteral("日付");
    const UnicodeString intake = vcl::Format(u"CASE WHEN 入庫履歴.種別=%d THEN NULL ELSE 入庫履歴.入庫数 END",
                                             static_cast<int>(whStocktaking));
    return {Tavrel::kWareHistTable, date, Tavrel::kWareHistTable + u'.' + date, u"SUM("_s + intake + u"),SUM(%1*"_s + intake + u')'};
}

// The stock row's cost as the join reads it.
const UnicodeString kJoinedCost = QStringLiteral("在庫データ.原価");

// The scope's condition on the stock rows: none for the whole project, else the selected folder.
UnicodeString FolderCondition(bool whole)
{
    if (whole)
        return {};
    return vcl::Format(u" AND %s.%s=%d", Tavrel::kStockTable, QStringLiteral("フォルダＩＤ"),
                       (SelectStockFolder.IsSelected() ? SelectStockFolder.ID() : 0));
}

// The join of the goods numbers, with the folder when the scope is the selected folder. It
// names the conditions of the summary indexes, so that the movements are read from the
// movement table's index keyed by `movementKey` (its date, or its goods number) and each
// item's cost from the stock's cost index (a null date or goods number keeps a row out of the
// join and the date ranges anyway).
UnicodeString JoinCondition(const MovementSums& sums, bool whole, const UnicodeString& movementKey)
{
    const UnicodeString goodsTurn = Tavrel::StockFieldName(dfGoodsTurn);
    return Tavrel::kStockTable + u'.' + goodsTurn + u'=' + sums.Table + u'.' + goodsTurn + FolderCondition(whole) + u" AND "_s
           + Tavrel::SummaryIndexCondition(Tavrel::kStockTable, goodsTurn) + u" AND "_s
           + Tavrel::SummaryIndexCondition(sums.Table, movementKey);
}

// Runs one grouped statement; each result row gives its group key (cell 1) and its sums.
bool ReadGroups(const UnicodeString& sql, TSLtabCL& table)
{
    UnicodeString reason;
    if (table.ReadDAOSQL(DB, sql, true, reason))
        return true;
    vcl::ReportFailure(reason + u'\n' + sql);
    return false;
}

// One period of the month summary: its first and last date texts, compared as texts.
struct Period {
    int Year = 0;
    int Month = 0;
    UnicodeString First;
    UnicodeString Last;
};

// The statements of one kind of movement, all periods in one: one SELECT per period (0 the
// carry-over before the first), joined by UNION ALL, each reading only its range of dates and
// giving one row, its sums null when nothing moved. Grouping the rows by a period computed per
// row instead sorts every movement of the project.
struct PeriodStatements {
    UnicodeString Carry;     // the carry-over's "SELECT 0 AS 期間, ..."
    UnicodeString PerPeriod; // a period's "..., sums FROM ... WHERE ... AND date", its number and range to follow
};

// Each movement joined with its stock row. The carry-over holds every movement before the
// first period, often most of them: it is read item by item (each item's movements from the
// index by goods number, in one range), which looks far fewer items up than a look-up of the
// item of every movement.
PeriodStatements JoinedStatements(const MovementSums& sums, bool whole)
{
    const UnicodeString columns = sums.Columns(kJoinedCost);
    return {vcl::Format(u"SELECT 0 AS 期間,%s FROM %s CROSS JOIN %s WHERE %s AND %s", columns, Tavrel::kStockTable, sums.Table,
                        JoinCondition(sums, whole, Tavrel::StockFieldName(dfGoodsTurn)), sums.DateColumn),
            vcl::Format(u"%s FROM %s,%s WHERE %s AND %s", columns, Tavrel::kStockTable, sums.Table,
                        JoinCondition(sums, whole, sums.DateName), sums.DateColumn)};
}

// The name of the functions that give the held costs of the scope's items.
const QByteArray kHeldCost = QByteArrayLiteral("tv_summary_cost");

// Each movement's item and cost from the held costs: the movements alone are read, each
// period's from its range of the date index, carry-over included.
PeriodStatements HeldStatements(const MovementSums& sums)
{
    const UnicodeString goods = sums.Table + u'.' + Tavrel::StockFieldName(dfGoodsTurn);
    const UnicodeString held = QString::fromLatin1(kHeldCost);
    const UnicodeString from = vcl::Format(u"%s FROM %s WHERE %s_held(%s) AND %s AND %s",
                                           sums.Columns(held + u'(' + goods + u')'), sums.Table, held, goods,
                                           Tavrel::SummaryIndexCondition(sums.Table, sums.DateName), sums.DateColumn);
    return {u"SELECT 0 AS 期間,"_s + from, from};
}

bool ReadPeriodSums(const PeriodStatements& statements, const UnicodeString& carryBefore,
                    const std::vector<Period>& periods, std::map<int, std::vector<nsDouble>>& out)
{
    QStringList selects;
    selects << vcl::Format(u"%s < '%s'", statements.Carry, carryBefore);
    for (std::size_t k = 0; k < periods.size(); ++k)
        selects << vcl::Format(u"SELECT %d,%s BETWEEN '%s' AND '%s'", static_cast<int>(k + 1), statements.PerPeriod,
                               periods[k].First, periods[k].Last);
    TSLtabCL table;
    if (!ReadGroups(selects.join(u" UNION ALL "), table))
        return false;
    for (uint32_t r = 1; r <= table.GetRowNum(); ++r) {
        std::vector<nsDouble>& cells = out[table.GetCellLong(r, 1).value];
        for (uint32_t c = 2; c <= table.GetColNum(); ++c)
            cells.push_back(table.GetCellDouble(r, c));
    }
    return true;
}

// The goods numbers of the scope's stock rows with their cost, held for the statements while
// the result lives. Null when they cannot be read, or when a goods number has more than one
// stock row (the join counts its movements once per row): the join serves then.
std::unique_ptr<dao::HeldValues> HoldCosts(bool whole)
{
    const UnicodeString goodsTurn = Tavrel::StockFieldName(dfGoodsTurn);
    const UnicodeString sql = vcl::Format(u"SELECT %s.%s,%s FROM %s WHERE %s%s", Tavrel::kStockTable, goodsTurn, kJoinedCost, Tavrel::kStockTable,
                                          Tavrel::SummaryIndexCondition(Tavrel::kStockTable, goodsTurn), FolderCondition(whole));
    try {
        dao::Database* engine = DB.GetDataBase();
        if (!engine)
            return nullptr;
        std::unique_ptr<dao::HeldValues> held = engine->HoldValues(sql, kHeldCost);
        return held->UniqueKeys() ? std::move(held) : nullptr;
    } catch (const Exception&) {
        return nullptr; // the join reports what fails
    }
}

double Zeroed(const nsDouble& v)
{
    return v.IsNull() ? 0.0 : v.value;
}

// The period a date text lies in: 0 the carry-over, 1..12 a period, none after the last.
std::optional<int> PeriodOf(const UnicodeString& date, const UnicodeString& carryBefore,
                            const std::vector<Period>& periods)
{
    if (date < carryBefore)
        return 0;
    for (std::size_t k = 0; k < periods.size(); ++k)
        if (periods[k].First <= date && date <= periods[k].Last)
            return static_cast<int>(k + 1);
    return std::nullopt;
}

// A stocktaking's count replaces the stock it found; the period sums leave it out. What each
// stocktaking found more or less than the book, at its item's cost, by the period it lies in:
// added to the stock value from that period on, so that the stock value at a period's end is
// what the item's stock then was, as the stock list values it.
// Set-based, reading only the counts: for each count the engine gives D, the count less the
// item's intake (counts aside) plus its shipments before it in the merged history (by date,
// time, a warehousing before a shipment of the same moment, warehousings in the order they
// were entered). The stock a count finds is the previous count plus what moved between them,
// so what it corrects is D less the previous count's D. The counts are found through their own
// small index, the movements before each through the goods number's.
// `placeOf` gives the row (a period, a day) a count's date text lies in, none when it lies in
// none; every count is read all the same, for the counts after it.
static_assert(whStocktaking == 4, "the stocktaking index holds the rows of kind 4");
bool ReadStocktakingCorrections(bool whole, const std::function<std::optional<int>(const UnicodeString&)>& placeOf,
                                std::map<int, double>& out)
{
    const UnicodeString goodsTurn = Tavrel::StockFieldName(dfGoodsTurn);
    const UnicodeString time = u"IFNULL(入庫履歴.時刻,'')"_s;
    const UnicodeString before = vcl::Format(
        u"(SELECT TOTAL(w.入庫数) FROM 入庫履歴 AS w WHERE w.%s=入庫履歴.%s AND IFNULL(w.種別,0)<>%d AND (w.日付<入庫履歴.日付"
        u" OR w.日付=入庫履歴.日付 AND (IFNULL(w.時刻,'')<%s OR IFNULL(w.時刻,'')=%s AND w.rowid<入庫履歴.rowid)))",
        goodsTurn, goodsTurn, static_cast<int>(whStocktaking), time, time);
    const UnicodeString shippedBefore = vcl::Format(
        u"(SELECT TOTAL(x.出庫数) FROM 販売データ AS x WHERE x.%s=入庫履歴.%s AND (x.販売日<入庫履歴.日付"
        u" OR x.販売日=入庫履歴.日付 AND IFNULL(x.時刻,'')<%s))",
        goodsTurn, goodsTurn, time);
    const UnicodeString sql = vcl::Format(
        u"SELECT %s.rowid,%s,入庫履歴.日付,IFNULL(入庫履歴.入庫数,0)-%s+%s FROM 入庫履歴 CROSS JOIN %s"
        u" WHERE %s AND 入庫履歴.日付 IS NOT NULL AND %s.%s=入庫履歴.%s%s ORDER BY %s.rowid,入庫履歴.日付,%s,入庫履歴.rowid",
        Tavrel::kStockTable, kJoinedCost, before, shippedBefore, Tavrel::kStockTable, Tavrel::StocktakingIndexCondition(), Tavrel::kStockTable, goodsTurn,
        goodsTurn, FolderCondition(whole), Tavrel::kStockTable, time);
    UnicodeString item;
    double previous = 0.0; // the D of the item's previous count
    const bool done = Tavrel::ReadCellRows(DB, sql, [](const Tavrel::CellTitles&) {}, [&](const Tavrel::CellRow& row) {
        UnicodeString stockRow = row.Wide(1);
        if (stockRow != item) {
            item = std::move(stockRow);
            previous = 0.0;
        }
        const double d = Zeroed(row.Double(4));
        if (const std::optional<int> k = placeOf(row.Wide(3)))
            out[*k] += Zeroed(Tavrel::StockValue(row.Double(2), d - previous));
        previous = d;
    });
    if (!done)
        vcl::ReportFailure(u"stocktaking corrections could not be read\n"_s + sql);
    return done;
}

} // namespace

namespace Tavrel {

bool GetMonthSummaryData(std::vector<typMonthSummary>& list, SummaryCostRead read)
{
    list.clear();
    const typSummaryOption& o = SummaryOption;
    const int startYear = o.MonthSummaryYear;
    const int c = o.CutoffDate;
    std::vector<Period> periods;
    for (int k = 0; k < 12; ++k) {
        const int m = (o.MonthSummaryMonth + k) % 12 + 1;
        const int y = o.MonthSummaryMonth + k > 11 ? startYear + 1 : startYear;
        Period p{y, m, {}, {}};
        if (c == 0) {
            // "31" ends every month: the dates are compared as "yyyy/mm/dd" texts.
            p.First = Tavrel::ConstructDateString(y, m, 1);
            p.Last = Tavrel::ConstructDateString(y, m, 31);
        } else {
            const int prevYear = m == 1 ? y - 1 : y;
            const int prevMonth = m == 1 ? 12 : m - 1;
            p.First = Tavrel::ConstructDateString(prevYear, prevMonth, c + 2);
            p.Last = Tavrel::ConstructDateString(y, m, c + 1);
        }
        periods.push_back(p);
    }
    const UnicodeString carryBefore =
        c == 0 ? Tavrel::ConstructDateString(startYear, o.MonthSummaryMonth + 1, 1) : periods.front().First;

    const bool whole = o.IsMonthSummaryWhole;
    const std::unique_ptr<dao::HeldValues> held = read == SummaryCostRead::Held ? HoldCosts(whole) : nullptr;
    const auto statements = [&](const MovementSums& sums) {
        return held ? HeldStatements(sums) : JoinedStatements(sums, whole);
    };
    std::map<int, std::vector<nsDouble>> shipped;
    std::map<int, std::vector<nsDouble>> warehoused;
    std::map<int, double> replaced;
    if (!ReadPeriodSums(statements(Shipments()), carryBefore, periods, shipped)
        || !ReadPeriodSums(statements(Warehousings()), carryBefore, periods, warehoused)
        || !ReadStocktakingCorrections(
            whole, [&](const UnicodeString& date) { return PeriodOf(date, carryBefore, periods); }, replaced))
        return false;

    std::vector<typMonthSummary> rows(13);
    rows[0].Year = startYear;
    rows[0].Month = 0;
    for (int k = 0; k < 12; ++k) {
        rows[k + 1].Year = periods[k].Year;
        rows[k + 1].Month = periods[k].Month;
    }
    double stock = 0.0;
    for (int k = 0; k <= 12; ++k) {
        typMonthSummary& row = rows[k];
        if (const auto s = shipped.find(k); s != shipped.end() && s->second.size() == 6) {
            row.ShipmentNum = s->second[0];
            row.ShipmentCost = s->second[1];
            row.TransferMoney = s->second[2];
            row.GrossProfit = s->second[3];
            row.WarehousingReturnNum = s->second[4];
            row.WarehousingReturnCost = s->second[5];
        }
        if (const auto w = warehoused.find(k); w != warehoused.end() && w->second.size() == 2) {
            row.WarehousingNum = w->second[0];
            row.WarehousingCost = w->second[1];
        }
        stock += Zeroed(row.WarehousingCost) - Zeroed(row.ShipmentCost) - Zeroed(row.WarehousingReturnCost);
        if (const auto r = replaced.find(k); r != replaced.end())
            stock += r->second;
        row.StockMoney = stock;
    }
    list = std::move(rows);
    return true;
}

bool GetDaySummaryData(std::vector<typDaySummary>& list)
{
    list.clear();
    const typSummaryOption& o = SummaryOption;
    std::vector<typDaySummary> rows;
    std::map<UnicodeString, std::size_t> byDate;
    QStringList literals;
    for (int day = 1; day <= 31; ++day) {
        if (!QDate(o.DaySummaryYear, o.DaySummaryMonth, day).isValid())
            continue; // 30 February and the like
        typDaySummary& row = rows.emplace_back();
        row.Year = o.DaySummaryYear;
        row.Month = o.DaySummaryMonth;
        row.Day = day;
        const UnicodeString text = Tavrel::ConstructDateString(o.DaySummaryYear, o.DaySummaryMonth, day);
        byDate[text] = rows.size() - 1;
        literals << u"'"_s + text + u'\'';
    }
    // All days of one kind of movement in one statement, grouped by the date text.
    const auto read = [&](const MovementSums& sums, auto&& store) {
        if (literals.isEmpty())
            return true;
        const UnicodeString sql =
            vcl::Format(u"SELECT %s,%s FROM %s,%s WHERE %s AND %s IN (%s) GROUP BY %s", sums.DateColumn, sums.Columns(kJoinedCost),
                        Tavrel::kStockTable, sums.Table, JoinCondition(sums, o.IsDaySummaryWhole, sums.DateName), sums.DateColumn,
                        literals.join(u','), sums.DateColumn);
        TSLtabCL table;
        if (!ReadGroups(sql, table))
            return false;
        for (uint32_t r = 1; r <= table.GetRowNum(); ++r)
            if (const auto found = byDate.find(ToWideString(table.GetCell(r, 1))); found != byDate.end())
                store(rows[found->second], table, r);
        return true;
    };
    const bool ok =
        read(Shipments(),
             [](typDaySummary& row, const TSLtabCL& t, uint32_t r) {
                 row.ShipmentNum = t.GetCellDouble(r, 2);
                 row.ShipmentCost = t.GetCellDouble(r, 3);
                 row.TransferMoney = t.GetCellDouble(r, 4);
                 row.GrossProfit = t.GetCellDouble(r, 5);
                 row.WarehousingReturnNum = t.GetCellDouble(r, 6);
                 row.WarehousingReturnCost = t.GetCellDouble(r, 7);
             })
        && read(Warehousings(), [](typDaySummary& row, const TSLtabCL& t, uint32_t r) {
               row.WarehousingNum = t.GetCellDouble(r, 2);
               row.WarehousingCost = t.GetCellDouble(r, 3);
           });
    // A count changes the stock value on its day by what it found more or less than the book,
    // so that the days add up to the stock value the list shows.
    std::map<int, double> replaced;
    const auto dayOf = [&](const UnicodeString& date) -> std::optional<int> {
        const auto found = byDate.find(date);
        return found == byDate.end() ? std::nullopt : std::optional<int>(static_cast<int>(found->second));
    };
    if (!ok || (!literals.isEmpty() && !ReadStocktakingCorrections(o.IsDaySummaryWhole, dayOf, replaced)))
        return false;
    for (std::size_t d = 0; d < rows.size(); ++d) {
        typDaySummary& row = rows[d];
        row.CostDifference = Zeroed(row.WarehousingCost) - Zeroed(row.ShipmentCost) - Zeroed(row.WarehousingReturnCost);
        if (const auto r = replaced.find(static_cast<int>(d)); r != replaced.end())
            row.CostDifference = row.CostDifference.value + r->second;
    }
    list = std::move(rows);
    return true;
}

UnicodeString SummaryRatioText(double ratio)
{
    const double rounded = nsDouble::valuate(ratio * 100.0, vtRoundHalfUp) / 100.0;
    return nsDouble::SetConmma(QString::fromStdString(FixedPointText(rounded, 2)));
}

UnicodeString SummaryAmountText(const nsDouble& value)
{
    return nsDouble::SetConmma(value.ToStr(2, vtTruncate, true));
}

} // namespace Tavrel
