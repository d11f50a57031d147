/*
 * Reads, adds, changes and deletes the rows of 入庫履歴 and hands them out as list rows or as lighter
 * amount records. The list loads join 在庫データ, build their WHERE from the current search settings,
 * which are shared globals, and pass each result through one cell-to-row mapping; the
 * ReadOwnWareAmounts family reads the history table alone. Delete touches the list in memory, and
 * Add and UpdateChanged report their change, only after the statement succeeded. Whoever adds a
 * row through a ClsWarehousingInsert has to call its Prepare first.
 */
#include "model/WarehousingHistory.h"

#include "foundation/TSLtabCL.h"
#include "foundation/TextConversions.h"
#include "foundation/dao/CellRows.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/CellText.h"
#include "model/GoodsTurn.h"
#include "model/HistoryAmounts.h"
#include "model/ItemHistorySnapshot.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/MovementWrite.h"
#include "model/SqlConditions.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <optional>

using namespace Tavrel;

namespace {

// The column titles, used both to build statements and to look cells up by title, so a title that
// differs from what the select returns would miss its cell.
struct WareHistColumns {
    UnicodeString ID = QStringLiteral("ID");
    UnicodeString GoodsTurn = QStringLiteral("品番");
    UnicodeString Supplier = QStringLiteral("入庫先");
    UnicodeString WarehousingCount = QStringLiteral("入庫数");
    UnicodeString Date = QStringLiteral("日付");
    UnicodeString Time = QStringLiteral("時刻");
    UnicodeString ChargePerson = QStringLiteral("担当者");
    UnicodeString Kind = QStringLiteral("種別");
    UnicodeString SerialNumber = QStringLiteral("通し番号");
    UnicodeString Purchase = StockFieldName(dfPurchase);
    UnicodeString PurchaseTax = StockFieldName(dfPurchaseTax);
    UnicodeString Expense1 = StockFieldName(dfExpense1);
    UnicodeString Expense2 = StockFieldName(dfExpense2);
    UnicodeString Cost = StockFieldName(dfCost);
    UnicodeString GrossProfit = HistoryFieldName(ofGrossProfit);
    // Joined from the stock row, read only; the join names both costs by their table.
    UnicodeString TradeName = StockFieldName(dfTradeName);
    UnicodeString GoodsID = StockFieldName(dfGoodsID);
    UnicodeString StockPlace = StockFieldName(dfStockPlace);
    UnicodeString OwnCost = kWareHistTable + u'.' + StockFieldName(dfCost);
    UnicodeString StockCost = kStockTable + u'.' + StockFieldName(dfCost);
};

const WareHistColumns& Columns()
{
    // Built on the first call and kept to the end of the program: WrittenTitles holds pointers
    // into it, so it must not become a temporary or be rebuilt.
    static const WareHistColumns columns;
    return columns;
}

// An inner join: a history row whose goods number has no stock row is left out of everything read
// through it. It has to stay above kFormSelect, which is built from it when the program starts.
const UnicodeString kJoin = QStringLiteral("FROM 在庫データ INNER JOIN 入庫履歴 ON [在庫データ].[品番]=[入庫履歴].[品番]");
const UnicodeString kFormSelect =
    QStringLiteral("SELECT 入庫履歴.*,[在庫データ].[商品名],[在庫データ].[商品ID],[在庫データ].[原価] ") + kJoin;
// Unlike the form's select, this one also reads 保管場所 from the stock row.
const UnicodeString kSummarySelect = QStringLiteral(
    "SELECT 入庫履歴.*,[在庫データ].[商品名],[在庫データ].[商品ID],[在庫データ].[保管場所],[在庫データ].[原価] "
    "FROM 在庫データ INNER JOIN 入庫履歴 ON [在庫データ].[品番]=[入庫履歴].[品番]");
// Ends the statement with its semicolon, so conditions have to be put in before it.
const UnicodeString kByDateAndTime = QStringLiteral(" ORDER BY [入庫履歴].[日付], [入庫履歴].[時刻];");

// The current condition's purchase-date bounds on 日付, inclusive.
UnicodeString DateCondition()
{
    return DateRangeCondition(Columns().Date, Srchs.PurchaseDateMin, Srchs.PurchaseDateMax);
}

// An empty goods number leaves the date bounds alone, and without bounds the result is empty; the
// caller then has to leave out WHERE or AND.
UnicodeString FormFilter(const UnicodeString& goodsTurn)
{
    UnicodeString filter = DateCondition();
    if (!goodsTurn.isEmpty()) {
        if (!filter.isEmpty())
            filter += QStringLiteral(" AND ");
        filter += QStringLiteral("[在庫データ].[品番]=") + QuotedSqlText(goodsTurn);
    }
    return filter;
}

// Either the whole list or one folder's rows. The whole list takes its condition from
// WholeListIndexCondition on 日付; the purchase-date bounds are not added here in either case.
UnicodeString SummaryFilter()
{
    if (SummaryOption.IsWSHWhole)
        return WholeListIndexCondition(kWareHistTable, Columns().Date);
    // No folder selected reads the root's rows.
    const int32_t folder = SelectStockFolder.IsSelected() ? SelectStockFolder.ID() : 0;
    return vcl::Format(u"%s=%d", QStringLiteral("フォルダＩＤ"), folder);
}

// A kind that is not known counts as plain warehousing, so SetRunningBalance adds its quantity to
// the balance instead of resetting the balance as a stocktaking does.
std::int32_t KindFromCell(const std::string& cell)
{
    const nsLong v = WholeNumberFromCell(cell);
    switch (v.value) {
    case whTakeBack:
    case whStocktaking:
    case whComposition:
    case whReturnToStock:
        return v.value;
    default:
        return whWarehousing; // unset and unknown kinds alike
    }
}

} // namespace

// ---- ClsWarehousingHistory

const std::array<const UnicodeString*, ClsWarehousingHistory::kWrittenColumns>& ClsWarehousingHistory::WrittenTitles()
{
    // The columns an insert fills, in the same order as TextsToWrite gives the values: the two are
    // paired by position, so a column added, dropped or moved in one needs the same change in the
    // other. The joined titles stay out, since their values belong to the stock row.
    const WareHistColumns& c = Columns();
    static const std::array<const UnicodeString*, kWrittenColumns> titles{
        &c.ID,       &c.GoodsTurn,    &c.Supplier, &c.WarehousingCount, &c.Date,
        &c.Time,     &c.ChargePerson, &c.Kind,     &c.SerialNumber,     &c.Purchase,
        &c.PurchaseTax, &c.Expense1,  &c.Expense2, &c.Cost,             &c.GrossProfit,
    };
    return titles;
}

ClsWarehousingHistory::WrittenTexts ClsWarehousingHistory::TextsToWrite() const
{
    const auto amount = [](const nsDouble& v) { return QString::fromLatin1(TSLtabCL::DoubleCellText(v, -1)); };
    const auto whole = [](nsLong v) { return QString::fromLatin1(v.ToStrA()); };
    return {ID, GoodsTurn, Supplier, amount(WarehousingCount), Date, Time, ChargePerson, whole(Kind),
            whole(SerialNumber.IsNull() ? 0 : SerialNumber.value), amount(Purchase), amount(PurchaseTax),
            amount(Expense1), amount(Expense2), amount(Cost), amount(GrossProfit)};
}

bool ClsWarehousingHistory::SetToLtab(TSLtabCL& table) const
{
    SetTitledRow(table, WrittenTitles(), TextsToWrite());
    return true;
}

bool ClsWarehousingHistory::GetDay(int* year, int* month, int* day) const
{
    return DivideTimeString(Date, year, month, day);
}

// ---- ClsWarehousingHistoryList

namespace {

// One row from cell(title), the CP932 text under that column title.
template <class Cell>
ClsWarehousingHistory WareRowFrom(Cell cell)
{
    // Taking the cell lookup as a parameter lets ReadList's engine rows and MakeListFromLtab's
    // table cells share this mapping, so a row comes out the same from both.
    const WareHistColumns& c = Columns();
    auto text = [&cell](const UnicodeString& title) { return WideCell(cell, title); };
    ClsWarehousingHistory row;
    row.ID = text(c.ID);
    row.GoodsTurn = text(c.GoodsTurn);
    row.Supplier = text(c.Supplier);
    row.Date = text(c.Date);
    row.Time = text(c.Time);
    row.ChargePerson = text(c.ChargePerson);
    row.TradeName = text(c.TradeName);
    row.GoodsID = text(c.GoodsID);
    row.StockPlace = text(c.StockPlace);
    row.SerialNumber = CellLong(cell(c.SerialNumber));
    row.WarehousingCount = nsDouble(text(c.WarehousingCount));
    row.Purchase = nsDouble(text(c.Purchase));
    row.PurchaseTax = nsDouble(text(c.PurchaseTax));
    row.Expense1 = nsDouble(text(c.Expense1));
    row.Expense2 = nsDouble(text(c.Expense2));
    row.GrossProfit = nsDouble(text(c.GrossProfit));
    // A row without a cost of its own shows the current cost of its stock row.
    const nsDouble own(text(c.OwnCost));
    // The row does not remember which cost it took: with no cost of its own and a stock cost of
    // 500, Cost is 500, and TextsToWrite then gives 500 as the row's own.
    row.Cost = own.IsNull() ? nsDouble(text(c.StockCost)) : own;
    row.Kind = KindFromCell(cell(c.Kind));
    return row;
}

// Replaces the list by the rows the query reads, straight from the engine; false, the list
// unchanged, when they cannot be read.
bool ReadList(const UnicodeString& sql, ClsWarehousingHistoryList& list)
{
    return ReadCellList(DB, sql, list, [](auto cell) { return WareRowFrom(cell); });
}

} // namespace

// For the summary the goods number is ignored and SummaryFilter alone picks the rows; otherwise
// the goods number and the purchase-date bounds do.
bool ClsWarehousingHistoryList::LoadWareHistFromGoodsTurn(const UnicodeString& goodsTurn, bool forSummary)
{
    const UnicodeString& select = forSummary ? kSummarySelect : kFormSelect;
    const UnicodeString filter = (forSummary ? SummaryFilter() : FormFilter(goodsTurn)).trimmed();
    const UnicodeString sql =
        filter.isEmpty() ? select + kByDateAndTime : select + QStringLiteral(" WHERE ") + filter + kByDateAndTime;
    return ReadList(sql, *this);
}

// The purchase-date bounds still apply, so a stored row dated outside them is not found here;
// ReadStoredWarehousingRow looks a row up without them.
bool ClsWarehousingHistoryList::LoadWareHistFromGoodsTurnWithID(const UnicodeString& goodsTurn, const UnicodeString& id)
{
    UnicodeString filter = FormFilter(goodsTurn).trimmed();
    if (!filter.isEmpty())
        filter += QStringLiteral(" AND ");
    filter += QStringLiteral("[入庫履歴].[ID]=") + QuotedSqlText(id);
    return ReadList(kFormSelect + QStringLiteral(" WHERE ") + filter + kByDateAndTime, *this);
}

namespace {

// The rows of the goods numbers within the purchase-date bounds, by date and time, as the
// select gives them.
UnicodeString OfGoodsTurns(const UnicodeString& select, const std::vector<UnicodeString>& goodsTurns)
{
    // Shared by the full rows and the amounts, which is what keeps both reads on the same rows in
    // the same order.
    UnicodeString filter = DateCondition();
    if (!filter.isEmpty())
        filter += QStringLiteral(" AND ");
    filter += QStringLiteral("[在庫データ].[品番] IN (") + QuotedSqlList(goodsTurns) + u')';
    return select + QStringLiteral(" WHERE ") + filter + kByDateAndTime;
}

} // namespace

bool ClsWarehousingHistoryList::LoadWareHistOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns)
{
    return ReadList(OfGoodsTurns(kFormSelect, goodsTurns), *this);
}

bool Tavrel::ReadWareAmountsOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns, std::vector<HistoryAmounts>& rows)
{
    // The same join, conditions and order as the rows of the list, so the same rows come in
    // the same order; each value read as WareRowFrom reads it.
    static const UnicodeString select =
        QStringLiteral("SELECT [入庫履歴].[品番],[入庫履歴].[日付],[入庫履歴].[時刻],[入庫履歴].[種別],[入庫履歴].[入庫数],"
                       "[入庫履歴].[原価],[在庫データ].[原価] ")
        + kJoin;
    SharedCellTexts texts;
    return ReadCellRows(DB, OfGoodsTurns(select, goodsTurns), [](const CellTitles&) {}, [&rows, &texts](const CellRow& row) {
        HistoryAmounts& amounts = rows.emplace_back();
        // Columns are numbered from 1 in the order of the select above, so a column put in or
        // moved there shifts the numbers here. The rows are added behind what the vector already
        // holds.
        amounts.GoodsTurn = texts.Wide(1, row);
        amounts.Date = texts.Wide(2, row);
        amounts.Time = texts.Wide(3, row);
        amounts.Kind = KindFromCell(row.Text(4));
        amounts.Count = nsDouble(row.Wide(5));
        const nsDouble own(row.Wide(6));
        amounts.Cost = own.IsNull() ? nsDouble(row.Wide(7)) : own;
    });
}

namespace {

// The rows within the purchase-date bounds that also meet goodsFilter (none: every one), the
// table alone: no stock row is looked up for each row, and no order is asked.
bool ReadOwnWareAmounts(const UnicodeString& goodsFilter, const AmountsSink& each)
{
    // The cost is the row's own, left unset when the row has none: without the join there is no
    // stock cost to fall back on. A caller that needs an order has to sort.
    static const UnicodeString select =
        QStringLiteral("SELECT [品番],[日付],[時刻],[種別],[入庫数],[原価],[日付] IS NULL,[時刻] IS NULL FROM 入庫履歴");
    // AND goes in only between two conditions: bounds and goods filter give "bounds AND goods",
    // one of them stands alone, and with neither the select runs without a WHERE.
    UnicodeString filter = DateCondition();
    if (!filter.isEmpty() && !goodsFilter.isEmpty())
        filter += QStringLiteral(" AND ");
    filter += goodsFilter;
    SharedCellTexts texts;
    return ReadCellRows(DB, filter.isEmpty() ? select : select + QStringLiteral(" WHERE ") + filter,
                        [](const CellTitles&) {}, [&each, &texts](const CellRow& row) {
                            HistoryAmounts amounts;
                            amounts.GoodsTurn = texts.Wide(1, row);
                            amounts.Date = texts.Wide(2, row);
                            amounts.Time = texts.Wide(3, row);
                            amounts.Kind = KindFromCell(row.Text(4));
                            amounts.Count = nsDouble(row.Wide(5));
                            amounts.Cost = nsDouble(row.Wide(6));
                            // Read from the IS NULL columns, so that a null date or time can be
                            // told from an empty text.
                            amounts.DateUnset = row.Text(7) == "1";
                            amounts.TimeUnset = row.Text(8) == "1";
                            each(std::move(amounts));
                        });
}

} // namespace

// Also gives the rows whose stock row is gone, which the joined read in
// ReadWareAmountsOfGoodsTurns leaves out.
bool Tavrel::ReadOwnWareAmountsOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns,
                                            std::vector<HistoryAmounts>& rows)
{
    return ReadOwnWareAmounts(QStringLiteral("[品番] IN (") + QuotedSqlList(goodsTurns) + u')',
                              [&rows](HistoryAmounts&& amounts) { rows.push_back(std::move(amounts)); });
}

// The purchase-date bounds hold here too: a row stored with a date outside them adds nothing to
// the vector.
bool Tavrel::ReadOwnWareAmountsOfRow(const UnicodeString& goodsTurn, const UnicodeString& id,
                                     std::vector<HistoryAmounts>& rows)
{
    return ReadOwnWareAmounts(vcl::Format(u"[品番]=%s AND [ID]=%s", QuotedSqlText(goodsTurn), QuotedSqlText(id)),
                              [&rows](HistoryAmounts&& amounts) { rows.push_back(std::move(amounts)); });
}

// With no goods filter the bounds alone decide, so "every" means every row within the purchase
// dates. Each row goes to the sink as it is read, and no list of them is built here.
bool Tavrel::ReadEveryOwnWareAmount(const AmountsSink& each)
{
    return ReadOwnWareAmounts({}, each);
}

bool ClsWarehousingHistoryList::MakeListFromLtab(TSLtabCL& table)
{
    clear();
    reserve(table.GetRowNum());
    // Table rows are numbered from 1, so the last one is GetRowNum() itself.
    for (uint32_t r = 1; r <= table.GetRowNum(); ++r)
        push_back(WareRowFrom([&table, r](const UnicodeString& title) { return table.GetCell(r, title); }));
    return true;
}

bool ClsWarehousingHistoryList::GetWareHistFromGoodsTurn(const ClsWarehousingHistoryList& source,
                                                         const UnicodeString& goodsTurn)
{
    // Gathered in a list of its own, so the source may be this very list: clearing this one first
    // would empty it before the copy.
    ClsWarehousingHistoryList rows;
    std::copy_if(source.begin(), source.end(), std::back_inserter(rows),
                 [&goodsTurn](const ClsWarehousingHistory& row) { return SameGoodsTurn(row.GoodsTurn, goodsTurn); });
    *this = std::move(rows);
    return true;
}

bool ClsWarehousingInsert::Prepare()
{
    return PrepareMovementInsert(insert_, kWareHistTable, ClsWarehousingHistory::WrittenTitles());
}

// Prepares an insert for this one row; to add many, prepare one ClsWarehousingInsert and pass it
// to the overload below for each row.
bool ClsWarehousingHistoryList::Add(ClsWarehousingHistory* row, bool ownTransaction)
{
    ClsWarehousingInsert insert;
    return insert.Prepare() && Add(row, insert, ownTransaction);
}

bool ClsWarehousingHistoryList::Add(ClsWarehousingHistory* row, const ClsWarehousingInsert& insert, bool ownTransaction)
{
    // Has to be taken before the insert, since NoteMovementRowAdded is given the count as it stood
    // before this row was written. A failed insert notes nothing.
    const long long before = Tavrel::ProjectWriteCount();
    if (!AddMovementRow(*this, row, insert.insert_, ownTransaction))
        return false;
    Tavrel::NoteMovementRowAdded(false, row->GoodsTurn, row->ID, before);
    return true;
}

namespace {

// The 入庫数 of the row with that ID as stored now; false when no such row is stored or it
// cannot be read.
bool ReadStoredWarehousingCount(const UnicodeString& id, nsDouble& count)
{
    TSLtabCL table;
    const UnicodeString sql =
        vcl::Format(u"SELECT 入庫数 FROM %s WHERE %s=%s", kWareHistTable, Columns().ID, QuotedSqlText(id));
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return false;
    // A stored row with an unset 入庫数 still counts as read: the result is true and the count is
    // null.
    count = table.GetCellDouble(1u, 1u);
    return true;
}

} // namespace

bool ClsWarehousingHistoryList::UpdateChanged(const ClsWarehousingHistory& stored, const ClsWarehousingHistory& changed)
{
    // Made before the update with the goods number and ID the row had until now, and told of
    // success only after it; when the update fails, Written is not called.
    Tavrel::HistoryRowChange change(false, stored.GoodsTurn, stored.ID);
    if (!UpdateChangedMovementColumns(stored, changed, kWareHistTable, Columns().GoodsTurn))
        return false;
    change.Written();
    return true;
}

// Three answers: none when the read fails, false when no row is found, true with the row filled
// in; the first two leave `row` as it was. Because of the join, a row whose stock row is gone is
// answered with false here, while WarehousingRowStored, which counts in the history table alone,
// finds it.
std::optional<bool> Tavrel::ReadStoredWarehousingRow(const UnicodeString& id, ClsWarehousingHistory& row)
{
    ClsWarehousingHistoryList rows;
    if (!ReadList(vcl::Format(u"%s WHERE [入庫履歴].[%s]=%s", kFormSelect, Columns().ID, QuotedSqlText(id)), rows))
        return std::nullopt;
    if (rows.empty())
        return false;
    row = rows.front();
    return true;
}

RowDeletion ClsWarehousingHistoryList::Delete(const UnicodeString& id, nsDouble* storedCount)
{
    const UnicodeString key = id; // id may be a member of a list row
    // A row another copy deleted first is told as gone, not as a failure.
    const std::optional<bool> stored = WarehousingRowStored(key);
    if (!stored)
        return RowDeletion::Failed;
    if (!*stored)
        return RowDeletion::Gone;
    // Read before the DELETE, as the quantity is gone afterwards. If the DELETE then fails, the
    // count has been filled in all the same, so it means something only together with Deleted.
    if (storedCount && !ReadStoredWarehousingCount(key, *storedCount))
        return RowDeletion::Failed;
    const UnicodeString sql = vcl::Format(u"DELETE FROM %s WHERE %s=%s", kWareHistTable, Columns().ID, QuotedSqlText(key));
    if (!RunMovementStatement(sql, true))
        return RowDeletion::Failed;
    // The list may not hold the row, for instance when it was loaded under other bounds; the
    // deletion has succeeded all the same. The erase can destroy the string `id` refers to, hence
    // the copy in `key`.
    const auto found = std::find_if(begin(), end(), [&key](const ClsWarehousingHistory& r) { return r.ID == key; });
    if (found != end())
        erase(found);
    return RowDeletion::Deleted;
}

// The greatest date as text, empty when the list is empty or no row has a date. Text order is date
// order only while dates are written alike with the year first: "2024/10/01" is above
// "2024/09/30", but "2024/9/30" would be above both.
UnicodeString ClsWarehousingHistoryList::GetLatestDay() const
{
    UnicodeString latest;
    for (const ClsWarehousingHistory& row : *this)
        latest = std::max(latest, row.Date);
    return latest;
}

std::optional<bool> Tavrel::WarehousingRowStored(const UnicodeString& id)
{
    TSLtabCL table;
    const UnicodeString sql =
        vcl::Format(u"SELECT COUNT(*) FROM %s WHERE %s=%s", kWareHistTable, Columns().ID, QuotedSqlText(id));
    // COUNT(*) gives one row even when nothing matches, so a result without rows means a failed
    // read, not a missing row.
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return std::nullopt;
    const nsLong count = table.GetCellLong(1u, 1u);
    return !count.IsNull() && count.value > 0;
}

bool Tavrel::getInventoryGoodTurns(std::set<UnicodeString>& goodsTurns)
{
    // Cleared before the read, so after a failure the set is empty and does not keep the numbers
    // of an earlier call.
    goodsTurns.clear();
    const UnicodeString& goods = Columns().GoodsTurn;
    // Read from the stocktaking index alone, not from every warehousing row; a row without a
    // goods number, which that index leaves out, belongs to no item.
    static_assert(whStocktaking == kStocktakingKind, "the stocktaking index holds the rows of this kind");
    // Grouping brings each goods number once, however many stocktakings it has had.
    const UnicodeString sql =
        vcl::Format(u"SELECT [%s] FROM %s WHERE %s GROUP BY [%s];", goods, kWareHistTable, StocktakingIndexCondition(), goods);
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true))
        return false;
    for (uint32_t r = 1; r <= table.GetRowNum(); ++r)
        goodsTurns.insert(ToWideString(table.GetCell(r, 1)));
    return true;
}
