#include "model/HistorySumsByEngine.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/HistoryRowForms.h"
#include "foundation/dao/nsDAO.h"
#include "model/FileStamp.h"
#include "model/Globals.h"
#include "model/GoodsHistories.h"
#include "model/MovementColumns.h"
#include "model/SalesData.h"
#include "model/SqlConditions.h"
#include "model/StockSummaryRead.h"
#include "model/StockSummarySql.h"
#include "model/WarehousingHistory.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Format.h"

#include <QStringList>

#include <cmath>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

static_assert(kStocktakingKind == whStocktaking);
static_assert(std::equal(std::begin(kShipmentKinds), std::end(kShipmentKinds), std::begin(kShipmentRowKinds),
                         std::end(kShipmentRowKinds)));
static_assert(kWarehousingRowKinds[0] == whWarehousing && kWarehousingRowKinds[1] == whTakeBack
              && kWarehousingRowKinds[2] == whStocktaking && kWarehousingRowKinds[3] == whComposition
              && kWarehousingRowKinds[4] == whReturnToStock && std::size(kWarehousingRowKinds) == 5);

// The first row a statement of the goods number (bound to its ?1) gives; false when it cannot
// be read or gives none.
bool FirstRow(const UnicodeString& sql, const UnicodeString& goodsNumber, const std::function<void(const CellRow&)>& read)
{
    bool any = false;
    const bool done = ReadCellRowsBound(DB, sql, {Variant(goodsNumber)}, [](const CellTitles&) {}, [&](const CellRow& row) {
        if (!any)
            read(row);
        any = true;
    });
    return done && any;
}

// The cells of a row in the order the statement gives them.
class Cells {
public:
    explicit Cells(const CellRow& row) : row_(row) {}

    // A count (0 for none).
    std::int64_t Count()
    {
        const nsDouble v = row_.Double(next_++);
        return v.IsNull() ? 0 : static_cast<std::int64_t>(v.value);
    }
    // A sum, with the count of its set amounts after it.
    SixteenthsSum Sum()
    {
        const nsDouble v = row_.Double(next_++);
        return {v.IsNull() ? 0 : std::llround(v.value * kSixteenths), Count()};
    }
    // A text (none or unset: the empty text).
    UnicodeString Text() { return row_.Wide(next_++); }

private:
    const CellRow& row_;
    std::uint32_t next_ = 1;
};

// A column's value as a whole number with its count of set values: "SUM(x),COUNT(x)" of the
// column where the condition holds.
UnicodeString SumWhere(const UnicodeString& condition, const UnicodeString& column)
{
    const UnicodeString value = vcl::Format(u"CASE WHEN %s THEN %s END", condition, column);
    return vcl::Format(u"SUM(%s),COUNT(%s)", value, value);
}

// How many rows the condition holds for, and how many it fails for.
UnicodeString CountWhere(const UnicodeString& condition)
{
    return vcl::Format(u"SUM(CASE WHEN %s THEN 1 ELSE 0 END)", condition);
}

UnicodeString CountNot(const UnicodeString& condition)
{
    return vcl::Format(u"SUM(CASE WHEN %s THEN 0 ELSE 1 END)", condition);
}

// The rows at the last stocktaking's date and time or after it (a shipment at its very date and
// time comes after it), and those at it, of a statement joined with the one row of "last". The
// date is compared as the column's index holds it, so that these rows alone are read from it:
// in the plain forms that order is the texts' own code by code, and a last stocktaking without
// a date is left to the rows' reading.
UnicodeString FromTheLast(const char16_t* date)
{
    return vcl::Format(u"%s>=last.d AND (%s>last.d OR IFNULL(時刻,'')>=last.t COLLATE BINARY)", date, date);
}

UnicodeString AtTheLast(const char16_t* date)
{
    return vcl::Format(u"(%s=last.d AND IFNULL(時刻,'')=last.t COLLATE BINARY)", date);
}

// The purchase-date bounds the warehousing rows of a history are read within.
UnicodeString WithinPurchaseDates()
{
    const UnicodeString dates = DateRangeCondition(kWareHistTable + u".日付"_s, Srchs.PurchaseDateMin, Srchs.PurchaseDateMax);
    return dates.isEmpty() ? dates : u" AND "_s + dates;
}

// A row's amount in sixteenths; false when it is no whole number of them or too large to be
// summed exactly.
bool Sixteenths(const nsDouble& v, std::int64_t& out)
{
    if (v.IsNull()) {
        out = 0;
        return true;
    }
    const double parts = v.value * kSixteenths;
    if (std::trunc(parts) != parts || !(std::fabs(v.value) < kPlainAmountBelow))
        return false;
    out = static_cast<std::int64_t>(parts);
    return true;
}

// Adds (sign +1) or takes away (−1) a row's amount; false when it is no whole number.
bool Take(SixteenthsSum& sum, const nsDouble& v, int sign)
{
    std::int64_t whole = 0;
    if (!Sixteenths(v, whole))
        return false;
    if (!v.IsNull()) {
        sum.total += sign * whole;
        sum.set += sign;
    }
    return sum.set >= 0;
}

// The order of a row's date and time against a point of the merged history (below zero: before
// it), by the merged history's own comparison of texts.
int CompareKeys(const UnicodeString& date, const UnicodeString& time, const std::pair<UnicodeString, UnicodeString>& b)
{
    if (const int c = date.compare(b.first); c != 0)
        return c;
    return time.compare(b.second);
}

// The statement of an item's sums within those purchase dates and with that shipment condition
// (see Sum).
UnicodeString MakeSumsStatement(const UnicodeString& within, const UnicodeString& condition)
{
    // The goods number is bound, so that the statement's text is the same for every item and
    // prepared once.
    const UnicodeString goods = u"?1"_s;
    const UnicodeString exact = u"品番=?1 COLLATE BINARY"_s;
    const UnicodeString wareRows =
        vcl::Format(u"%s WHERE 品番=%s AND %s%s", kWareHistTable, goods, SummaryIndexCondition(kWareHistTable, u"品番"_s), within);
    const UnicodeString shipRows =
        vcl::Format(u"%s WHERE 品番=%s AND %s", kSalesTable, goods, SummaryIndexCondition(kSalesTable, u"品番"_s));
    // One statement, so that every part reads the same file, each part from the index that
    // holds it: whether any row of the item is in another form (one look-up in the index of such
    // rows), the last stocktaking (the item's stocktakings in the order of their date and time),
    // the whole of the item's rows once for what all of them give (how many, the sales money,
    // and what came in and left while there is no stocktaking), the rows from the last
    // stocktaking on for what came in and left after it, and the latest day and time. The last
    // stocktaking is joined, not asked for as a value: each mention of it reads it again.
    const UnicodeString last =
        vcl::Format(u"SELECT IFNULL(日付,'') AS d,IFNULL(時刻,'') AS t,入庫数 AS n FROM %s WHERE %s AND 品番=%s%s "
                    u"ORDER BY d COLLATE BINARY DESC,t COLLATE BINARY DESC LIMIT 1",
                    kWareHistTable, StocktakingIndexCondition(), goods, within);
    const UnicodeString otherForms = vcl::Format(u"EXISTS (SELECT 1 FROM %s WHERE 品番=%s AND %s) OR EXISTS (SELECT 1 FROM %s WHERE 品番=%s AND %s)",
                                                 kSalesTable, goods, OtherFormCondition(true), kWareHistTable, goods,
                                                 OtherFormCondition(false));
    const UnicodeString stock =
        vcl::Format(u"SELECT COUNT(*),%s FROM %s WHERE 品番=%s", CountNot(exact), kStockTable, goods);
    const UnicodeString wares = vcl::Format(u"SELECT COUNT(*),%s,SUM(入庫数),COUNT(入庫数) FROM %s", CountNot(exact), wareRows);
    const UnicodeString waresAfter =
        vcl::Format(u"SELECT %s,%s FROM last,%s AND %s", SumWhere(vcl::Format(u"種別 IS NOT %d", kStocktakingKind), u"入庫数"_s),
                    CountWhere(AtTheLast(u"日付")), wareRows, FromTheLast(u"日付"));
    // Every plain kind of a shipment row is a shipment kind, and all but the return are sales.
    const UnicodeString sale = vcl::Format(u"種別 IS NOT %d", static_cast<int>(skReturn));
    const UnicodeString ships = vcl::Format(u"SELECT COUNT(*),%s,%s,SUM(出庫数),COUNT(出庫数),%s,%s,%s,%s,%s FROM %s", CountNot(exact),
                                            condition.isEmpty() ? u"COUNT(*)"_s : CountWhere(u'(' + condition + u')'),
                                            SumWhere(sale, u"粗利"_s), SumWhere(sale, u"販売価格"_s), SumWhere(sale, u"手数料"_s),
                                            SumWhere(sale, u"振込金額"_s), SumWhere(sale, u"出庫経費"_s), shipRows);
    const UnicodeString shipsAfter =
        vcl::Format(u"SELECT SUM(出庫数),COUNT(出庫数) FROM last,%s AND %s", shipRows, FromTheLast(u"販売日"));
    // The latest day of each table's rows and the latest time on it, from the rows of that day.
    const UnicodeString latest =
        vcl::Format(u"SELECT (SELECT MAX(販売日) FROM %s) AS ship,(SELECT MAX(日付) FROM %s) AS ware", shipRows, wareRows);
    const UnicodeString latestTimes = vcl::Format(
        u"(SELECT MAX(時刻) FROM %s AND 販売日=latest.ship),(SELECT MAX(時刻) FROM %s AND 日付=latest.ware)", shipRows, wareRows);
    return vcl::Format(u"WITH last AS (%s),stock AS (%s),wares AS (%s),waresAfter AS (%s),ships AS (%s),shipsAfter AS (%s),"
                       u"latest AS (%s) "
                       u"SELECT stock.*,%s,last.d IS NOT NULL,last.d,last.t,last.n,wares.*,waresAfter.*,ships.*,shipsAfter.*,"
                       u"latest.ship,latest.ware,%s FROM stock,wares,waresAfter,ships,shipsAfter,latest LEFT JOIN last",
                       last, stock, wares, waresAfter, ships, shipsAfter, latest, otherForms, latestTimes);
}

// The same, made again only when the bounds change: the same text every time lets the statement
// kept for it and its passage through the code page be found at once.
const UnicodeString& SumsStatement(const UnicodeString& within, const UnicodeString& condition)
{
    struct Made {
        UnicodeString within, condition, sql;
    };
    thread_local std::optional<Made> made;
    if (!made || made->within != within || made->condition != condition)
        made = Made{within, condition, MakeSumsStatement(within, condition)};
    return made->sql;
}

// The last sums read whole, and of what: those of one statement, goods number and file.
struct LastSums {
    std::optional<FileStamp> at;
    UnicodeString sql;
    UnicodeString goods;
    HistorySumsByEngine sums;
};

LastSums& Last()
{
    static LastSums last;
    return last;
}

} // namespace

bool HistorySumsByEngine::Sum(const UnicodeString& goodsNumber)
{
    *this = HistorySumsByEngine();
    if (!WaresBoundAsHistories())
        return false;
    const UnicodeString& sql = SumsStatement(WithinPurchaseDates(), ShipmentCondition());
    // The same statement of the same goods number on the same file sums alike: a window's
    // readings while nothing is written sum the history once. Not under a write: a commit sums
    // again what it decides on, whatever was read before it.
    LastSums& last = Last();
    const dao::Database* engine = DB.GetDataBase();
    const std::optional<FileStamp> before =
        engine && engine->TransactionDepth() == 0 ? FileStampNow() : std::nullopt;
    if (before && last.at == before && last.sql == sql && last.goods == goodsNumber) {
        *this = last.sums;
        return true;
    }
    if (!SumRead(sql, goodsNumber))
        return false;
    if (before && FileStampNow() == before)
        last = LastSums{.at = *before, .sql = sql, .goods = goodsNumber, .sums = *this};
    return true;
}

bool HistorySumsByEngine::SumRead(const UnicodeString& sql, const UnicodeString& goodsNumber)
{
    std::int64_t stockRows = -1, stockOther = -1, otherForms = -1, wareRows = -1, wareOther = -1, ties = -1, shipRows = -1,
                 shipOther = -1;
    bool stocktaking = false;
    SixteenthsSum warehousedAll, shippedAll, warehousedAfter, shippedAfter;
    UnicodeString latestShip, latestWare, latestShipTime, latestWareTime;
    // A statement that cannot be read leaves the history to its own reading, which tells a
    // fault of the project as it always did.
    if (!FirstRow(sql, goodsNumber, [&](const CellRow& row) {
            Cells cells(row);
            stockRows = cells.Count();
            stockOther = cells.Count();
            otherForms = cells.Count();
            stocktaking = cells.Count() > 0;
            const UnicodeString date = cells.Text(), time = cells.Text(), count = cells.Text();
            if (stocktaking) {
                lastStocktaking_.emplace(date, time);
                stocktakingCount_ = nsDouble(count);
            }
            wareRows = cells.Count();
            wareOther = cells.Count();
            warehousedAll = cells.Sum();
            warehousedAfter = cells.Sum();
            ties = cells.Count();
            shipRows = cells.Count();
            shipOther = cells.Count();
            countedShipments_ = cells.Count();
            shippedAll = cells.Sum();
            grossProfit_ = cells.Sum();
            salesPrice_ = cells.Sum();
            fee_ = cells.Sum();
            transferAmount_ = cells.Sum();
            shipmentExpense_ = cells.Sum();
            shippedAfter = cells.Sum();
            latestShip = cells.Text();
            latestWare = cells.Text();
            latestShipTime = cells.Text();
            latestWareTime = cells.Text();
        }))
        return false;
    if (stockRows > 1 || stockOther != 0)
        return false;
    stockRow_ = stockRows == 1;
    if (!stockRow_) {
        // The loads give a goods number without a stock row no entry, whatever its history.
        *this = HistorySumsByEngine();
        return true;
    }
    warehousingRows_ = wareRows;
    rows_ = wareRows + shipRows;
    shipped_ = stocktaking ? shippedAfter : shippedAll;
    warehoused_ = stocktaking ? warehousedAfter : warehousedAll;
    // The latest day of all, and the latest time on it.
    latestDate_ = std::max(latestShip, latestWare);
    if (latestShip == latestDate_)
        latestTime_ = latestShipTime;
    if (latestWare == latestDate_)
        latestTime_ = std::max(latestTime_, latestWareTime);
    std::int64_t count = 0;
    return otherForms == 0 && wareOther == 0 && shipOther == 0 && rows_ < kPlainRowsBelow
           && (!stocktaking || (!lastStocktaking_->first.isEmpty() && ties == 1 && Sixteenths(stocktakingCount_, count)));
}

bool HistorySumsByEngine::TakeIn(const HistoryAmounts& row, int sign)
{
    if (!stockRow_)
        return true; // no entry either way
    // A row the engine would not have summed is no more summed here.
    if (!IsPlainDate(row.Date) || !IsPlainTime(row.Time))
        return false;
    rows_ += sign;
    if (rows_ < 0 || rows_ >= kPlainRowsBelow)
        return false;
    bool taken = true;
    if (row.IsShipment) {
        const bool sale = IsShipmentKind(row.Kind) && IsSale(row.Kind);
        if (IsShipmentKind(row.Kind)
            && (!lastStocktaking_ || CompareKeys(row.Date, row.Time, *lastStocktaking_) >= 0))
            taken = Take(shipped_, row.Count, sign);
        if (sale)
            taken = taken && Take(grossProfit_, row.GrossProfit, sign) && Take(salesPrice_, row.SalesPrice, sign)
                    && Take(fee_, row.Fee, sign) && Take(transferAmount_, row.TransferAmount, sign)
                    && Take(shipmentExpense_, row.ShipmentExpense, sign);
        if (row.Counted)
            countedShipments_ += sign;
        taken = taken && countedShipments_ >= 0;
    } else {
        const int place = lastStocktaking_ ? CompareKeys(row.Date, row.Time, *lastStocktaking_) : 1;
        if (place == 0)
            return false; // beside the last stocktaking, in an order only a reading tells
        if (row.Kind == whStocktaking && place > 0) {
            // A new last stocktaking: what came after it is known only when nothing did, when
            // its day is later than every row's, or its day the latest and its time later than
            // every row's of that day. One without a date is left to the rows' reading, as the
            // sums leave it.
            const int day = row.Date.compare(latestDate_);
            if (sign < 0 || row.Date.isEmpty() || day < 0 || (day == 0 && row.Time.compare(latestTime_) <= 0))
                return false;
            std::int64_t whole = 0;
            if (!Sixteenths(row.Count, whole))
                return false;
            lastStocktaking_.emplace(row.Date, row.Time);
            stocktakingCount_ = row.Count;
            shipped_ = {};
            warehoused_ = {};
        } else if (place > 0 && IsWarehousingKind(row.Kind)) {
            taken = Take(warehoused_, row.Count, sign);
        }
        warehousingRows_ += sign;
        taken = taken && warehousingRows_ >= 0;
    }
    if (sign > 0) {
        // The latest day and the latest time on it: a row taken away leaves them where they
        // were, later than or at every row's, which asks no more than a reading would.
        if (const int day = row.Date.compare(latestDate_); day > 0) {
            latestDate_ = row.Date;
            latestTime_ = row.Time;
        } else if (day == 0 && row.Time.compare(latestTime_) > 0) {
            latestTime_ = row.Time;
        }
    }
    return taken;
}

void HistorySumsByEngine::Entries(const UnicodeString& goodsNumber, std::vector<ClsShipSummary>& ships,
                                  std::vector<ClsWareSummary>& wares) const
{
    if (!stockRow_)
        return;
    if (countedShipments_ > 0)
        ships.push_back(ClsShipSummary{.品番 = goodsNumber,
                                       .出庫数 = shipped_.Value(),
                                       .出庫経費 = shipmentExpense_.Value(),
                                       .粗利 = grossProfit_.Value(),
                                       .販売価格 = salesPrice_.Value(),
                                       .振込金額 = transferAmount_.Value(),
                                       .手数料 = fee_.Value()});
    if (warehousingRows_ > 0)
        wares.push_back(ClsWareSummary{.品番 = goodsNumber,
                                       .入庫数 = SumOf(lastStocktaking_ ? stocktakingCount_ : nsDouble(), warehoused_.Value())});
}

} // namespace Tavrel
