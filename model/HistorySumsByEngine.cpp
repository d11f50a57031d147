#include "model/HistorySumsByEngine.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/GoodsHistories.h"
#include "model/MovementColumns.h"
#include "model/SalesData.h"
#include "model/SqlConditions.h"
#include "model/StockSummaryRead.h"
#include "model/StockSummarySql.h"
#include "model/WarehousingHistory.h"
#include "platform/vcl/Format.h"

#include <QStringList>

#include <cmath>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

static_assert(kStocktakingKind == whStocktaking);

// Below this every sum of sixteenths, added in any order, is exact in a double, and every one of
// them is written out to four places in at most fifteen digits, as the readers read them.
constexpr double kExactBelow = 68719476736.0; // 2^36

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

// A count the statement gave (0 for none).
std::int64_t Count(const CellRow& row, std::uint32_t c)
{
    const nsDouble v = row.Double(c);
    return v.IsNull() ? 0 : static_cast<std::int64_t>(v.value);
}

// A sum the statement gave, with the count of its set amounts after it.
SixteenthsSum SumAt(const CellRow& row, std::uint32_t c)
{
    const nsDouble v = row.Double(c);
    return {v.IsNull() ? 0 : std::llround(v.value * kSixteenths), Count(row, c + 1)};
}

// The later of the latest day (or time) and the cell's (none, or only unset ones, read as the
// empty text: one later than that is later than every row's).
void Later(UnicodeString& latest, const CellRow& row, std::uint32_t c)
{
    if (const UnicodeString day = row.Wide(c); day.compare(latest) > 0)
        latest = day;
}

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

// The condition that the amounts are whole numbers of sixteenths (or unset) and the texts plain
// ASCII (or unset): then the engine's sums and order of texts are the merged history's.
UnicodeString Plain(std::initializer_list<const char16_t*> amounts, std::initializer_list<const char16_t*> texts)
{
    QStringList all;
    for (const char16_t* amount : amounts)
        all << vcl::Format(u"(typeof(%s) IN ('integer','null') OR (typeof(%s)='real' AND %s*%d=CAST(%s*%d AS INTEGER)))",
                           amount, amount, amount, kSixteenths, amount, kSixteenths);
    for (const char16_t* text : texts)
        all << vcl::Format(u"(%s IS NULL OR (typeof(%s)='text' AND length(CAST(%s AS BLOB))=length(%s)))", text, text, text, text);
    return u'(' + all.join(u" AND "_s) + u')';
}

// The size of every amount of a row, added up.
UnicodeString Magnitude(std::initializer_list<const char16_t*> amounts)
{
    QStringList all;
    for (const char16_t* amount : amounts)
        all << vcl::Format(u"ABS(IFNULL(%s,0))", amount);
    return u"TOTAL("_s + all.join(u'+') + u')';
}

// A row's date and time against the last stocktaking's (the statement's "last"), as texts
// compared code by code: after it (a shipment at its very date and time too), or at it. Every
// row is after a last stocktaking there is none of.
UnicodeString Key(const char16_t* column) { return vcl::Format(u"IFNULL(%s,'')", column); }

UnicodeString AfterTheLast(const char16_t* date, bool tiesAfter)
{
    const UnicodeString d = u"(SELECT d FROM last) COLLATE BINARY"_s;
    const UnicodeString t = u"(SELECT t FROM last) COLLATE BINARY"_s;
    return vcl::Format(u"(NOT EXISTS (SELECT 1 FROM last) OR %s>%s OR (%s=%s AND %s%s%s))", Key(date), d, Key(date), d,
                       Key(u"時刻"), tiesAfter ? u">=" : u">", t);
}

UnicodeString AtTheLast(const char16_t* date)
{
    return vcl::Format(u"(%s=(SELECT d FROM last) COLLATE BINARY AND %s=(SELECT t FROM last) COLLATE BINARY)", Key(date),
                       Key(u"時刻"));
}

// The purchase-date bounds the warehousing rows of a history are read within.
UnicodeString WithinPurchaseDates()
{
    const UnicodeString dates = DateRangeCondition(kWareHistTable + u".日付"_s, Srchs.PurchaseDateMin, Srchs.PurchaseDateMax);
    return dates.isEmpty() ? dates : u" AND "_s + dates;
}

// The stored kinds read as shipment kinds, and those of them that are sales: an unset kind
// reads as a shipment, any other number as itself (SalesKindOf).
UnicodeString ShipmentKindSql(bool salesOnly)
{
    QStringList kinds;
    for (const std::int32_t kind : kShipmentKinds)
        if (!salesOnly || IsSale(kind))
            kinds << QString::number(kind);
    return vcl::Format(u"(種別 IS NULL OR 種別 IN (%s))", kinds.join(u','));
}

// A row's amount in sixteenths, its size added to the magnitude; false when it is no whole
// number of them or too large to add exactly.
bool Sixteenths(const nsDouble& v, std::int64_t& out, double& magnitude)
{
    if (v.IsNull()) {
        out = 0;
        return true;
    }
    const double parts = v.value * kSixteenths;
    if (std::trunc(parts) != parts || std::fabs(v.value) >= kExactBelow)
        return false;
    out = static_cast<std::int64_t>(parts);
    magnitude += std::fabs(v.value);
    return true;
}

// Adds (sign +1) or takes away (−1) a row's amount; false when it is no whole number.
bool Take(SixteenthsSum& sum, const nsDouble& v, int sign, double& magnitude)
{
    std::int64_t whole = 0;
    if (!Sixteenths(v, whole, magnitude))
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
    // One statement, so that the item's history is read once: the last stocktaking first (from
    // the stocktaking rows' own index), then the warehousing rows (how many, whether that
    // stocktaking stands alone at its date and time, what came in after it) and the shipments
    // (what left after it, a shipment at its very date and time coming after it; the sales
    // money of all; whether one meets the shipment condition).
    const UnicodeString last =
        vcl::Format(u"SELECT IFNULL(日付,'') AS d,IFNULL(時刻,'') AS t,入庫数 AS n FROM %s WHERE %s AND 品番=%s%s "
                    u"ORDER BY d COLLATE BINARY DESC,t COLLATE BINARY DESC LIMIT 1",
                    kWareHistTable, StocktakingIndexCondition(), goods, within);
    const UnicodeString counted = condition.isEmpty() ? u"COUNT(*)"_s : CountWhere(u'(' + condition + u')');
    const UnicodeString sale = ShipmentKindSql(true);
    const UnicodeString wares = vcl::Format(
        u"SELECT COUNT(*) AS rows,%s AS other,%s AS notPlain,%s AS magnitude,%s AS ties,%s,"
        u"MAX(IFNULL(日付,'') COLLATE BINARY) AS latest,MAX(IFNULL(時刻,'') COLLATE BINARY) AS latestTime "
        u"FROM %s WHERE 品番=%s AND %s%s",
        CountNot(exact), CountNot(Plain({u"種別", u"入庫数"}, {u"日付", u"時刻"})), Magnitude({u"入庫数"}),
        CountWhere(AtTheLast(u"日付")),
        SumWhere(vcl::Format(u"種別 IS NOT %d AND %s", kStocktakingKind, AfterTheLast(u"日付", false)), u"入庫数"_s),
        kWareHistTable, goods, SummaryIndexCondition(kWareHistTable, u"品番"_s), within);
    const UnicodeString ships = vcl::Format(
        u"SELECT %s AS other,%s AS notPlain,%s AS magnitude,%s AS counted,%s,%s,%s,%s,%s,%s,"
        u"MAX(IFNULL(販売日,'') COLLATE BINARY) AS latest,MAX(IFNULL(時刻,'') COLLATE BINARY) AS latestTime "
        u"FROM %s WHERE 品番=%s AND %s",
        CountNot(exact),
        CountNot(Plain({u"種別", u"出庫数", u"粗利", u"販売価格", u"手数料", u"振込金額", u"出庫経費"}, {u"販売日", u"時刻"})),
        Magnitude({u"出庫数", u"粗利", u"販売価格", u"手数料", u"振込金額", u"出庫経費"}), counted,
        SumWhere(ShipmentKindSql(false) + u" AND "_s + AfterTheLast(u"販売日", true), u"出庫数"_s), SumWhere(sale, u"粗利"_s),
        SumWhere(sale, u"販売価格"_s), SumWhere(sale, u"手数料"_s), SumWhere(sale, u"振込金額"_s), SumWhere(sale, u"出庫経費"_s),
        kSalesTable, goods, SummaryIndexCondition(kSalesTable, u"品番"_s));
    const UnicodeString stock =
        vcl::Format(u"SELECT COUNT(*) AS rows,%s AS other FROM %s WHERE 品番=%s", CountNot(exact), kStockTable, goods);
    return vcl::Format(u"WITH last AS (%s),wares AS (%s),ships AS (%s),stock AS (%s) "
                       u"SELECT stock.*,(SELECT COUNT(*) FROM last),(SELECT d FROM last),"
                       u"(SELECT t FROM last),(SELECT n FROM last),wares.*,ships.* FROM stock,wares,ships",
                       last, wares, ships, stock);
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

} // namespace

bool HistorySumsByEngine::Sum(const UnicodeString& goodsNumber)
{
    *this = HistorySumsByEngine();
    if (!WaresBoundAsHistories())
        return false;
    const UnicodeString& sql = SumsStatement(WithinPurchaseDates(), ShipmentCondition());
    std::int64_t stockRows = -1, stockOther = -1, wareOther = -1, wareNotPlain = -1, ties = -1, shipOther = -1,
                 shipNotPlain = -1;
    bool stocktaking = false;
    double magnitude = 0;
    // A statement that cannot be read leaves the history to its own reading, which tells a
    // fault of the project as it always did.
    if (!FirstRow(sql, goodsNumber, [&](const CellRow& row) {
            stockRows = Count(row, 1);
            stockOther = Count(row, 2);
            stocktaking = Count(row, 3) > 0;
            if (stocktaking) {
                lastStocktaking_.emplace(row.Wide(4), row.Wide(5));
                stocktakingCount_ = nsDouble(row.Wide(6));
            }
            warehousingRows_ = Count(row, 7);
            wareOther = Count(row, 8);
            wareNotPlain = Count(row, 9);
            magnitude += row.Double(10);
            ties = Count(row, 11);
            warehoused_ = SumAt(row, 12);
            Later(latestDate_, row, 14);
            Later(latestTime_, row, 15);
            shipOther = Count(row, 16);
            shipNotPlain = Count(row, 17);
            magnitude += row.Double(18);
            countedShipments_ = Count(row, 19);
            shipped_ = SumAt(row, 20);
            grossProfit_ = SumAt(row, 22);
            salesPrice_ = SumAt(row, 24);
            fee_ = SumAt(row, 26);
            transferAmount_ = SumAt(row, 28);
            shipmentExpense_ = SumAt(row, 30);
            Later(latestDate_, row, 32);
            Later(latestTime_, row, 33);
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
    std::int64_t count = 0;
    magnitude_ = magnitude;
    return wareOther == 0 && wareNotPlain == 0 && shipOther == 0 && shipNotPlain == 0 && (!stocktaking || ties == 1)
           && Sixteenths(stocktakingCount_, count, magnitude_) && magnitude_ < kExactBelow;
}

bool HistorySumsByEngine::TakeIn(const HistoryAmounts& row, int sign)
{
    if (!stockRow_)
        return true; // no entry either way
    double magnitude = magnitude_;
    bool taken = true;
    if (row.IsShipment) {
        const bool sale = IsShipmentKind(row.Kind) && IsSale(row.Kind);
        if (IsShipmentKind(row.Kind)
            && (!lastStocktaking_ || CompareKeys(row.Date, row.Time, *lastStocktaking_) >= 0))
            taken = Take(shipped_, row.Count, sign, magnitude);
        if (sale)
            taken = taken && Take(grossProfit_, row.GrossProfit, sign, magnitude) && Take(salesPrice_, row.SalesPrice, sign, magnitude)
                    && Take(fee_, row.Fee, sign, magnitude) && Take(transferAmount_, row.TransferAmount, sign, magnitude)
                    && Take(shipmentExpense_, row.ShipmentExpense, sign, magnitude);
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
            // every row's.
            const int day = row.Date.compare(latestDate_);
            if (sign < 0 || day < 0 || (day == 0 && row.Time.compare(latestTime_) <= 0))
                return false;
            std::int64_t whole = 0;
            if (!Sixteenths(row.Count, whole, magnitude))
                return false;
            lastStocktaking_.emplace(row.Date, row.Time);
            stocktakingCount_ = row.Count;
            shipped_ = {};
            warehoused_ = {};
        } else if (place > 0 && IsWarehousingKind(row.Kind)) {
            taken = Take(warehoused_, row.Count, sign, magnitude);
        }
        warehousingRows_ += sign;
        taken = taken && warehousingRows_ >= 0;
    }
    if (sign > 0) {
        if (row.Date.compare(latestDate_) > 0)
            latestDate_ = row.Date;
        if (row.Time.compare(latestTime_) > 0)
            latestTime_ = row.Time;
    }
    magnitude_ = magnitude;
    return taken && magnitude_ < kExactBelow;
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
