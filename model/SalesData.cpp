/*
 * Reads, writes and deletes the shipment rows of 販売データ and supplies the SQL that tells sales from
 * returns. Full rows are read joined to their stock row and built by SalesRowFrom; the
 * amounts-only reads take the shipment table alone and go by column number. Changes and deletions
 * first ask ShipmentMayBecome, then make a HistoryRowChange, run the statement and call Written
 * only when it succeeded. A row's key is its goods number together with its ID. The filters depend
 * on the shared SummaryOption and SelectStockFolder, and DeleteSalesData works on the shared Sales
 * list.
 */
#include "model/SalesData.h"
#include "model/GoodsTurn.h"
#include "model/SalesRows.h"

#include "foundation/TSLtabCL.h"
#include "foundation/TextConversions.h"
#include "foundation/dao/CellRows.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/CellText.h"
#include "model/HistoryAmounts.h"
#include "model/ItemHistorySnapshot.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/MovementWrite.h"
#include "model/SqlConditions.h"
#include "model/TakeBack.h"
#include "platform/vcl/Format.h"


#include <algorithm>
#include <array>
#include <optional>

using namespace Tavrel;
using namespace Qt::StringLiterals;

namespace {

// The columns a row is written under, in their order.
struct SalesColumns {
    // These texts serve both as column names in the SQL and as the titles cells are looked up by,
    // so each has to match the database column exactly.
    UnicodeString GoodsTurn = StockFieldName(dfGoodsTurn);
    UnicodeString ID = QStringLiteral("ID");
    UnicodeString ShipmentCount = HistoryFieldName(ofShipmentCount);
    UnicodeString ShipmentExpense = HistoryFieldName(ofShipmentExpense);
    UnicodeString SalesPrice = HistoryFieldName(ofSalesPrice);
    UnicodeString Fee = HistoryFieldName(ofFee);
    UnicodeString TransferAmount = HistoryFieldName(ofTransferAmount);
    UnicodeString SalesDate = HistoryFieldName(ofSalesDate);
    UnicodeString Time = QStringLiteral("時刻");
    UnicodeString GrossProfit = HistoryFieldName(ofGrossProfit);
    UnicodeString ShipmentName = QStringLiteral("出庫先");
    UnicodeString ChargePerson = QStringLiteral("担当者");
    UnicodeString ShipmentInfo = QStringLiteral("出庫情報");
    UnicodeString ZipCode = HistoryFieldName(ofZipCode);
    UnicodeString Address = HistoryFieldName(ofAddress);
    UnicodeString Address2 = HistoryFieldName(ofAddress2);
    UnicodeString Phone = HistoryFieldName(ofPhone);
    UnicodeString Fax = HistoryFieldName(ofFax);
    UnicodeString Mail = HistoryFieldName(ofMail);
    UnicodeString Remarks = HistoryFieldName(ofRemarks);
    UnicodeString Kind = HistoryFieldName(ofKind);
    UnicodeString SerialNumber = HistoryFieldName(ofSerialNumber);
    UnicodeString Addition1 = HistoryFieldName(ofAddition1);
    UnicodeString Addition2 = HistoryFieldName(ofAddition2);
    // Joined from the stock row, read only.
    UnicodeString TradeName = StockFieldName(dfTradeName);
    UnicodeString StockPlace = StockFieldName(dfStockPlace);
    UnicodeString Cost = StockFieldName(dfCost);
    UnicodeString GoodsID = StockFieldName(dfGoodsID);
};

// Built at the first call and not at program start, so the field name functions do not run amid
// the static initialisation of other sources, whose order is not fixed. The one instance also
// gives the titles lasting addresses, which WrittenTitles hands out.
const SalesColumns& Columns()
{
    static const SalesColumns columns;
    return columns;
}

// For display: cut to two decimals, not rounded, so 1.239 shows as 1.23. The texts for the table
// come from TextsToWrite instead.
UnicodeString Number(const nsDouble& v) { return v.ToStr(2, vtTruncate, true); }

// A sales row belongs to the list only with its stock row.
const UnicodeString kJoinedTables =
    QStringLiteral("FROM 在庫データ INNER JOIN 販売データ ON [在庫データ].[品番]=[販売データ].[品番]");
// Has to stand below kJoinedTables, since constants of one source are initialised in the order
// they are defined. The star takes in every shipment column, 品番 included, while a stock column is
// read only when it is listed here.
const UnicodeString kJoinedSelect = QStringLiteral(
    "SELECT 販売データ.*, [在庫データ].[商品名],[在庫データ].[原価],[在庫データ].[商品ID],[在庫データ].[保管場所] ")
    + kJoinedTables;
// Begins with a blank and ends the statement, so it can only be appended last. Shipments of the
// same day come in no fixed order.
const UnicodeString kBySalesDate = QStringLiteral(" ORDER BY [販売データ].[販売日];");

// The rows' restriction: none for the whole project, else the goods number or the folder.
UnicodeString LoadFilter(const UnicodeString& goodsTurn)
{
    // The option goes before the argument: while it is set, a goods number passed in is ignored.
    // GetSalesDataFromGoodsTurn therefore builds a filter of its own.
    if (SummaryOption.IsWSHWhole)
        return WholeListIndexCondition(kSalesTable, Columns().SalesDate);
    if (!goodsTurn.isEmpty())
        return vcl::Format(u"%s.%s = %s", kStockTable, Columns().GoodsTurn, QuotedSqlText(goodsTurn));
    // No folder selected reads the root's rows.
    const int32_t folder = SelectStockFolder.IsSelected() ? SelectStockFolder.ID() : 0;
    // The column is written without its table, which SQL accepts only while just one of the two
    // joined tables has it.
    return vcl::Format(u"%s=%d", QStringLiteral("フォルダＩＤ"), folder);
}

// Neither part is enough alone. The ID is compared as exact text, the goods number by the rule of
// SameGoodsTurn.
bool SameRow(const ClsSalesData& a, const ClsSalesData& b)
{
    return a.ID == b.ID && SameGoodsTurn(a.GoodsTurn, b.GoodsTurn);
}

// Deletes the row from the table and, when that went through, from list.
bool DeleteFrom(ClsSalesDataList& list, const ClsSalesData& row)
{
    // On a failed statement the list stays untouched, so it does not lose a row the table may
    // still hold.
    const SalesColumns& c = Columns();
    const UnicodeString sql = vcl::Format(u"DELETE FROM %s WHERE %s=%s AND %s=%s", kSalesTable, c.GoodsTurn,
                                          QuotedSqlText(row.GoodsTurn), c.ID, QuotedSqlText(row.ID));
    if (!RunMovementStatement(sql, true))
        return false;
    const ClsSalesData key = row; // row may be an element of list
    const auto found = std::find_if(list.begin(), list.end(), [&key](const ClsSalesData& r) { return SameRow(r, key); });
    // A row missing from this list is no error: the table's row is deleted, so the answer stays
    // true.
    if (found != list.end())
        list.erase(found);
    return true;
}

// Deletes the row from the table and list once it is read again: a row another copy deleted
// first is told as gone, not as a failure.
RowDeletion DeleteStored(ClsSalesDataList& list, const ClsSalesData& row)
{
    const ClsSalesData key = row; // row may be an element of list
    // Three answers: no value when the count could not be read, false when no row has this key,
    // true otherwise. The first must not pass for Gone, or a read error would look like a deletion
    // by another copy.
    const std::optional<bool> stored = SalesRowStored(key.GoodsTurn, key.ID);
    if (!stored)
        return RowDeletion::Failed;
    if (!*stored)
        return RowDeletion::Gone;
    // Every road that cancels a shipment passes here, as UpdateChanged.
    if (!ShipmentMayBecome(key.GoodsTurn, key.ID, 0.0))
        return RowDeletion::Failed;
    // Made only after the checks have passed and before the statement runs. Written follows on
    // success alone; the Failed return below leaves without it.
    Tavrel::HistoryRowChange change(true, key.GoodsTurn, key.ID);
    if (!DeleteFrom(list, key))
        return RowDeletion::Failed;
    change.Written();
    return RowDeletion::Deleted;
}

} // namespace

// ---- ClsSalesData

const std::array<const UnicodeString*, ClsSalesData::kWrittenColumns>& ClsSalesData::WrittenTitles()
{
    // The order is a contract with TextsToWrite: the nth title names the column of the nth text. A
    // new column goes into both lists at the same place and into kWrittenColumns; a title left out
    // would leave a null pointer at the end of the array.
    const SalesColumns& c = Columns();
    static const std::array<const UnicodeString*, kWrittenColumns> titles{
        &c.GoodsTurn,    &c.ID,        &c.ShipmentCount, &c.ShipmentExpense, &c.SalesPrice,  &c.Fee,
        &c.TransferAmount, &c.SalesDate, &c.Time,        &c.GrossProfit,     &c.ShipmentName, &c.ChargePerson,
        &c.ShipmentInfo, &c.ZipCode,   &c.Address,      &c.Address2,        &c.Phone,       &c.Fax,
        &c.Mail,         &c.Remarks,   &c.Kind,         &c.SerialNumber,    &c.Addition1,   &c.Addition2,
    };
    return titles;
}

// In the order of WrittenTitles. Line breaks in ShipmentInfo are escaped here and restored by
// SalesRowFrom, so the two must change together. An unset SerialNumber is written as 0, so the
// table does not keep the difference between the two.
ClsSalesData::WrittenTexts ClsSalesData::TextsToWrite() const
{
    const auto number = [](const nsDouble& v) { return QString::fromLatin1(TSLtabCL::DoubleCellText(v, -1)); };
    const auto whole = [](nsLong v) { return QString::fromLatin1(v.ToStrA()); };
    return {GoodsTurn, ID, number(ShipmentCount), number(ShipmentExpense), number(SalesPrice), number(Fee),
            number(TransferAmount), SalesDate, Time, number(GrossProfit), ShipmentName, ChargePerson,
            EscapeLineBreaks(ShipmentInfo), ZipCode, Address, Address2, Phone, Fax, Mail, Remarks,
            whole(Kind), whole(SerialNumber.IsNull() ? 0 : SerialNumber.value), Addition1, Addition2};
}

bool ClsSalesData::SetToLtab(TSLtabCL& table) const
{
    SetTitledRow(table, WrittenTitles(), TextsToWrite());
    return true;
}

// An id without a case, ofKind among them, gives an empty text and no error.
UnicodeString ClsSalesData::GetItemDataFromID(int id) const
{
    switch (id) {
    // Unset shows as an empty text here, although TextsToWrite would store it as 0.
    case ofSerialNumber: return SerialNumber.IsNull() ? UnicodeString() : vcl::Format(u"%ld", SerialNumber.value);
    case ofShipmentName: return ShipmentName;
    case ofChargePerson: return ChargePerson;
    case ofShipmentDetail: return ShipmentInfo;
    case ofShipmentCount: return Number(ShipmentCount);
    // The stock row's cost as the join delivered it, not a column of the shipment.
    case ofCost: return Number(Cost);
    case ofSalesPrice: return Number(SalesPrice);
    case ofFee: return Number(Fee);
    case ofTransferAmount: return Number(TransferAmount);
    case ofShipmentExpense: return Number(ShipmentExpense);
    case ofSalesDate: return SalesDate;
    case ofGrossProfit: return Number(GrossProfit);
    case ofZipCode: return ZipCode;
    case ofAddress: return Address;
    case ofAddress2: return Address2;
    case ofPhone: return Phone;
    case ofFax: return Fax;
    case ofMail: return Mail;
    case ofRemarks: return Remarks;
    case ofAddition1: return Addition1;
    case ofAddition2: return Addition2;
    default: return {};
    }
}

bool ClsSalesData::GetSalesDay(int* year, int* month, int* day) const
{
    return DivideTimeString(SalesDate, year, month, day);
}

// ---- ClsSalesDataList

bool ClsSalesDataList::SalesLoadFromGoodsTurn(const UnicodeString& goodsTurn, bool /*forSummary*/)
{
    // Trimmed so that a filter of blanks alone counts as none; LoadWhere would otherwise write a
    // WHERE with nothing behind it.
    return LoadWhere(LoadFilter(goodsTurn).trimmed());
}

bool ClsSalesDataList::LoadOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns)
{
    // Asked for no goods numbers, the list ends empty and the call succeeds without a query, as
    // standard SQL does not accept an IN without values.
    if (goodsTurns.empty()) {
        clear();
        return true;
    }
    return LoadWhere(vcl::Format(u"%s.%s IN (%s)", kStockTable, Columns().GoodsTurn, QuotedSqlList(goodsTurns)));
}

bool ClsSalesDataList::LoadOfGoodsTurnWithID(const UnicodeString& goodsTurn, const UnicodeString& id)
{
    return LoadWhere(vcl::Format(u"%s.%s IN (%s) AND %s.ID = %s", kStockTable, Columns().GoodsTurn,
                                 QuotedSqlList({goodsTurn}), kSalesTable, QuotedSqlText(id)));
}

// The filter is put behind WHERE as it stands, so callers quote their values first, with
// QuotedSqlText or QuotedSqlList. An empty filter reads the whole join.
bool ClsSalesDataList::LoadWhere(const UnicodeString& filter)
{
    const UnicodeString sql =
        filter.isEmpty() ? kJoinedSelect + kBySalesDate : kJoinedSelect + QStringLiteral(" WHERE ") + filter + kBySalesDate;
    return ReadSalesList(sql, *this);
}

namespace {

// One row from cell(title), the CP932 text under that column title.
template <class Cell>
ClsSalesData SalesRowFrom(Cell cell)
{
    // Cells are looked up by title, so the order of the columns in the SELECT does not matter
    // here. The same code serves a TSLtabCL row and a row of ReadCellList; only the cell function
    // differs.
    const SalesColumns& c = Columns();
    auto text = [&cell](const UnicodeString& title) { return WideCell(cell, title); };
    ClsSalesData row;
    row.GoodsTurn = text(c.GoodsTurn);
    row.ID = text(c.ID);
    row.SalesDate = text(c.SalesDate);
    row.Time = text(c.Time);
    row.ShipmentName = text(c.ShipmentName);
    row.ChargePerson = text(c.ChargePerson);
    row.ZipCode = text(c.ZipCode);
    row.Address = text(c.Address);
    row.Address2 = text(c.Address2);
    row.Phone = text(c.Phone);
    row.Fax = text(c.Fax);
    row.Mail = text(c.Mail);
    row.Remarks = text(c.Remarks);
    row.Addition1 = text(c.Addition1);
    row.Addition2 = text(c.Addition2);
    row.TradeName = text(c.TradeName);
    row.StockPlace = text(c.StockPlace);
    row.GoodsID = text(c.GoodsID);
    row.SerialNumber = WholeNumberFromCell(cell(c.SerialNumber));
    // The count is read from its text by nsDouble, the amounts below by NumberCell.
    // ReadSalesAmounts keeps the same split, Wide for the count and Double for the amounts, so
    // both places should change together.
    row.ShipmentCount = nsDouble(text(c.ShipmentCount));
    row.ShipmentExpense = NumberCell(cell, c.ShipmentExpense);
    row.SalesPrice = NumberCell(cell, c.SalesPrice);
    row.Fee = NumberCell(cell, c.Fee);
    row.TransferAmount = NumberCell(cell, c.TransferAmount);
    row.GrossProfit = NumberCell(cell, c.GrossProfit);
    row.Cost = NumberCell(cell, c.Cost);
    row.ShipmentInfo = RestoreLineBreaks(text(c.ShipmentInfo));
    // An empty kind becomes skShipment on reading, so a row built here has a definite kind.
    row.Kind = SalesKindOf(CellLong(cell(c.Kind)));
    return row;
}

} // namespace

bool ClsSalesDataList::MakeListFromLtab(TSLtabCL& table)
{
    clear();
    reserve(table.GetRowNum());
    // Table rows are counted from 1, so the last is GetRowNum itself: three rows are read as 1, 2
    // and 3, and an empty table runs no turn.
    for (uint32_t r = 1; r <= table.GetRowNum(); ++r)
        push_back(SalesRowFrom([&table, r](const UnicodeString& title) { return table.GetCell(r, title); }));
    return true;
}

// The statement has to deliver the shipment columns and the four joined stock columns under the
// titles SalesRowFrom asks for.
bool Tavrel::ReadSalesList(const UnicodeString& sql, ClsSalesDataList& list)
{
    return ReadCellList(DB, sql, list, [](auto cell) { return SalesRowFrom(cell); });
}

namespace {

// The shipment rows that meet goodsFilter (none: every one), in the table's order.
bool ReadSalesAmounts(const UnicodeString& goodsFilter, const UnicodeString& condition, const AmountsSink& each)
{
    // Of the table alone, each value read as SalesRowFrom reads it.
    const SalesColumns& c = Columns();
    // This order fixes the numbers used in the row function below: goods number 1, date 2, time 3,
    // kind 4, count 5, then gross profit to shipment expense as 6 to 10, and the condition as 11.
    // A column inserted in between shifts all those after it.
    static const UnicodeString columns = QStringList{c.GoodsTurn,  c.SalesDate,      c.Time,
                                                     c.Kind,       c.ShipmentCount,  c.GrossProfit,
                                                     c.SalesPrice, c.Fee,            c.TransferAmount,
                                                     c.ShipmentExpense}
                                             .join(u',');
    // The condition as a last column, evaluated by the engine as a WHERE would.
    const UnicodeString counted = condition.isEmpty() ? condition : u",("_s + condition + u')';
    // With the condition 出庫数>0 the statement selects the ten columns and then (出庫数>0). A row that
    // misses it is still handed over, with Counted false, whereas goodsFilter keeps rows out
    // altogether.
    UnicodeString sql = vcl::Format(u"SELECT %s%s FROM %s", columns, counted, kSalesTable);
    if (!goodsFilter.isEmpty())
        sql += u" WHERE "_s + goodsFilter;
    SharedCellTexts texts;
    const bool everyRow = condition.isEmpty();
    return ReadCellRows(DB, sql, [](const CellTitles&) {}, [&each, &texts, everyRow](const CellRow& row) {
        HistoryAmounts amounts;
        amounts.IsShipment = true;
        amounts.GoodsTurn = texts.Wide(1, row);
        amounts.Date = texts.Wide(2, row);
        amounts.Time = texts.Wide(3, row);
        amounts.Kind = SalesKindOf(CellLong(row.Text(4)));
        amounts.Count = nsDouble(row.Wide(5));
        amounts.GrossProfit = row.Double(6);
        amounts.SalesPrice = row.Double(7);
        amounts.Fee = row.Double(8);
        amounts.TransferAmount = row.Double(9);
        amounts.ShipmentExpense = row.Double(10);
        const nsLong met = CellLong(row.Text(11));
        // A condition that comes out null counts as not met, just as in a WHERE, and so does 0.
        // Without a condition everyRow decides alone.
        amounts.Counted = everyRow || (!met.IsNull() && met.value != 0);
        each(std::move(amounts));
    });
}

} // namespace

bool Tavrel::ReadSalesAmountsOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns, const UnicodeString& condition,
                                          std::vector<HistoryAmounts>& rows)
{
    // Rows are added behind what the caller's vector already holds, and a read that fails midway
    // may leave some of them there.
    return ReadSalesAmounts(vcl::Format(u"%s IN (%s)", Columns().GoodsTurn, QuotedSqlList(goodsTurns)), condition,
                            [&rows](HistoryAmounts&& amounts) { rows.push_back(std::move(amounts)); });
}

bool Tavrel::ReadSalesAmountsOfRow(const UnicodeString& goodsTurn, const UnicodeString& id,
                                   const UnicodeString& condition, std::vector<HistoryAmounts>& rows)
{
    return ReadSalesAmounts(vcl::Format(u"%s = %s AND %s.ID = %s", Columns().GoodsTurn, QuotedSqlText(goodsTurn), kSalesTable,
                                        QuotedSqlText(id)),
                            condition, [&rows](HistoryAmounts&& amounts) { rows.push_back(std::move(amounts)); });
}

bool Tavrel::ReadEverySalesAmount(const UnicodeString& condition, const AmountsSink& each)
{
    // Each shipment goes to the caller's function as it is read; nothing is collected here, which
    // matters on a large project.
    return ReadSalesAmounts({}, condition, each);
}

bool ClsSalesDataList::GetSalesDataFromGoodsTurn(const UnicodeString& goodsTurn, std::vector<ClsSalesData>& out)
{
    // Emptied first, so that a failed read leaves no old rows in it. This list itself is loaded
    // for the query, so its former rows cannot be counted on afterwards.
    out.clear();
    // Only this goods number's rows: the whole-project option would read every shipment of
    // the project, seconds on a large one, for each row the list selects. What is copied out
    // is the same either way.
    if (!LoadWhere(vcl::Format(u"%s.%s = %s", kStockTable, Columns().GoodsTurn, QuotedSqlText(goodsTurn))))
        return false;
    std::copy_if(begin(), end(), std::back_inserter(out),
                 [&goodsTurn](const ClsSalesData& row) { return SameGoodsTurn(row.GoodsTurn, goodsTurn); });
    // False stands for a failed read as well as for a goods number without shipments; out is empty
    // in both cases.
    return !out.empty();
}

bool ClsSalesDataList::HasRowsOfGoodsTurn(const UnicodeString& goodsTurn)
{
    // The join of the list's reading, one row at most: a question asked at every change of
    // the selected row, which reads no more than its answer.
    const UnicodeString sql = vcl::Format(u"SELECT 1 %s WHERE %s.%s = %s LIMIT 1", kJoinedTables, kStockTable,
                                          Columns().GoodsTurn, QuotedSqlText(goodsTurn));
    TSLtabCL table;
    // A failed read answers false too, so false is no proof that there are no shipments.
    return table.ReadDAOSQL(DB, sql, true) && table.GetRowNum() > 0;
}

bool ClsSalesDataList::SalesGetFromGoodsTurn(const ClsSalesDataList& source, const UnicodeString& goodsTurn)
{
    // Gathered in a separate list and moved in last, so source may be this very list; clearing it
    // first would lose the rows to be copied.
    ClsSalesDataList rows;
    std::copy_if(source.begin(), source.end(), std::back_inserter(rows),
                 [&goodsTurn](const ClsSalesData& row) { return SameGoodsTurn(row.GoodsTurn, goodsTurn); });
    *this = std::move(rows);
    return true;
}

bool ClsSalesInsert::Prepare()
{
    // Prepared once for the columns of WrittenTitles. A caller adding many rows can keep one
    // ClsSalesInsert and pass it to the second AddSales for each of them.
    return PrepareMovementInsert(insert_, kSalesTable, ClsSalesData::WrittenTitles());
}

bool ClsSalesDataList::AddSales(ClsSalesData* row, bool ownTransaction)
{
    ClsSalesInsert insert;
    // A failed Prepare ends here with nothing added.
    return insert.Prepare() && AddSales(row, insert, ownTransaction);
}

bool ClsSalesDataList::AddSales(ClsSalesData* row, const ClsSalesInsert& insert, bool ownTransaction)
{
    // Read before the insert because it is passed on as the state before it; taken later, it could
    // already include this row's own write.
    const long long before = Tavrel::ProjectWriteCount();
    if (!AddMovementRow(*this, row, insert.insert_, ownTransaction))
        return false;
    Tavrel::NoteMovementRowAdded(true, row->GoodsTurn, row->ID, before);
    return true;
}

bool ClsSalesDataList::UpdateChanged(const ClsSalesData& stored, const ClsSalesData& changed)
{
    // Every road that lowers a shipment passes here: what was taken back stays covered by
    // the shipments as the file holds them now.
    const double after = changed.ShipmentCount.IsNull() ? 0.0 : changed.ShipmentCount.value;
    // Asked with the new count, not the difference: lowering 5 to 3 asks for 3. An unset count
    // asks for 0, as DeleteStored does for a cancelled shipment.
    if (!Tavrel::ShipmentMayBecome(stored.GoodsTurn, stored.ID, after))
        return false;
    // Uses the key of the stored row, the one the table knows until the update has run.
    Tavrel::HistoryRowChange change(true, stored.GoodsTurn, stored.ID);
    if (!UpdateChangedMovementColumns(stored, changed, kSalesTable, Columns().GoodsTurn))
        return false;
    change.Written();
    return true;
}

std::optional<bool> Tavrel::ReadStoredSalesRow(const UnicodeString& goodsTurn, const UnicodeString& id,
                                               ClsSalesData& row)
{
    // Reads through the join, so a shipment without its stock row is answered as not stored here,
    // while SalesRowStored, which counts in the shipment table alone, still finds it.
    const UnicodeString sql = vcl::Format(u"%s WHERE %s.%s = %s AND %s.ID = %s", kJoinedSelect, kSalesTable,
                                          Columns().GoodsTurn, QuotedSqlText(goodsTurn), kSalesTable, QuotedSqlText(id));
    ClsSalesDataList rows;
    if (!ReadSalesList(sql, rows))
        return std::nullopt;
    if (rows.empty())
        return false;
    // Filled only on this path; with the other two answers the caller's row stays as it was.
    row = rows.front();
    return true;
}

RowDeletion ClsSalesDataList::Delete(const ClsSalesData* row)
{
    return DeleteStored(*this, *row);
}

std::optional<bool> Tavrel::SalesRowStored(const UnicodeString& goodsTurn, const UnicodeString& id)
{
    const SalesColumns& c = Columns();
    const UnicodeString sql = vcl::Format(u"SELECT COUNT(*) FROM %s WHERE %s=%s AND %s=%s", kSalesTable, c.GoodsTurn,
                                          QuotedSqlText(goodsTurn), c.ID, QuotedSqlText(id));
    TSLtabCL table;
    // COUNT(*) delivers one row even when nothing matches, so a result without rows is a failed
    // read and not a count of 0.
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return std::nullopt;
    const nsLong count = table.GetCellLong(1u, 1u);
    return !count.IsNull() && count.value > 0;
}

RowDeletion Tavrel::DeleteSalesData(const ClsSalesData* row)
{
    // Removes the row from the shared Sales list; another list that holds a copy keeps it, unlike
    // ClsSalesDataList::Delete, which works on the list it is called on.
    return DeleteStored(Sales, *row);
}

std::int32_t Tavrel::SalesKindOf(const nsLong& stored)
{
    // Only a missing kind is replaced; other numbers pass through unchanged. SalesKindSql states
    // the same rule in SQL, and the two have to agree.
    return stored.IsNull() ? skShipment : stored.value;
}

bool Tavrel::IsSale(std::int32_t kind)
{
    // A kind other than skReturn counts as a sale, even a number with no name of its own.
    // IsSaleSql draws the same line.
    return kind != skReturn;
}

UnicodeString Tavrel::SalesKindSql(const UnicodeString& table)
{
    // An empty 種別 is a null, or an empty text where a program wrote one; CellLong reads both
    // as no number.
    return vcl::Format(u"IFNULL(NULLIF(%s.種別,''),%d)", table, static_cast<int>(skShipment));
}

UnicodeString Tavrel::IsSaleSql(const UnicodeString& table)
{
    // SalesKindSql never yields null, so the comparison is always true or false. On the bare
    // column an empty kind would compare as null, and ReturnedCountColumn would then take the
    // shipment for a return through its ELSE.
    return vcl::Format(u"%s<>%d", SalesKindSql(table), static_cast<int>(skReturn));
}

UnicodeString Tavrel::SoldColumn(const char16_t* column)
{
    // Without an ELSE a return gives null, which SUM and COUNT of a column skip, so totals over it
    // cover sales alone. The column name goes in as it stands, unquoted.
    return vcl::Format(u"CASE WHEN %s THEN %s.%s END", IsSaleSql(kSalesTable), kSalesTable, QStringView(column));
}

UnicodeString Tavrel::ReturnedCountColumn()
{
    // The counterpart of SoldColumn for the count: for a sale of 5 and a return of 2, SoldColumn
    // of 出庫数 gives 5 and null, this one null and 2.
    return vcl::Format(u"CASE WHEN %s THEN NULL ELSE %s.出庫数 END", IsSaleSql(kSalesTable), kSalesTable);
}
