/*
 * Turns stock records into table rows and back, and into the texts and numbers the lists show.
 * Reading runs through one template, FillStockRow, fed by a TSLtabCL table or by a CellRow, so
 * both sources fill a record alike; writing pairs titles with texts by position. Display has two
 * parallel routes, one for text and one for numbers, which must agree case by case and follow the
 * same RateInf options. A row carries no components: after a read they count as unknown until
 * LoadColony fetches them or a caller sets them.
 */
#include "model/StockData.h"

#include "foundation/TSLtabCL.h"
#include "foundation/TextConversions.h"
#include "foundation/dao/CellRows.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/CellText.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <cmath>

using namespace Tavrel;

namespace {

// Digits past the second decimal are cut, not rounded: 1.239 shows as 1.23.
UnicodeString Amount(const nsDouble& v)
{
    return v.ToStrEX(2, vtTruncate, true);
}

// The amount of the field, or of field × TotalStockingNum when the option is on.
UnicodeString PerQuantity(const nsDouble& v, const nsDouble& total, bool option)
{
    if (!option)
        return Amount(v);
    // A missing factor gives an empty cell, not a 0. The product is formed before the cut to two
    // decimals: 1.125 × 4 shows 4.5, where cutting first would give 4.48.
    if (v.IsNull() || total.IsNull())
        return {};
    return Amount(v.value * total.value);
}

// The number Amount(v) reads as. The text is q / 100 for the whole hundredths q, and reads
// back to the double nearest q / 100, which is the quotient computed here as long as doubles
// lie closer together than a hundredth, i.e. below 2^46; beyond (and for inf or NaN) the
// text itself is read.
nsDouble AmountNumber(const nsDouble& v)
{
    if (v.IsNull())
        return {};
    const double f = 100.0; // the two decimals of Amount, as nsDouble::ToStr scales them
    // Adding 0.0 turns a negative zero, which a tiny negative amount can leave after the cut, into
    // plain zero.
    const double shown = nsDouble::valuate(v.value * f, vtTruncate) / f + 0.0;
    if (std::fabs(shown) < 0x1p46)
        return shown;
    return ClsStockData::ShownNumber(Amount(v));
}

// Mirrors PerQuantity branch for branch; changing only one of them would make sums and sorting
// disagree with the cells.
nsDouble PerQuantityNumber(const nsDouble& v, const nsDouble& total, bool option)
{
    if (!option)
        return AmountNumber(v);
    if (v.IsNull() || total.IsNull())
        return {};
    return AmountNumber(v.value * total.value);
}

// A whole number's digits read back to the number itself.
nsDouble CountNumber(const nsLong& v)
{
    return v.IsNull() ? nsDouble() : nsDouble(v.value);
}

// An unset transfer sum counts as 0 and gives no text, which also avoids the division by zero; an
// unset profit gives a ratio of 0. Profit 1 on a transfer of 3 is 33.333…, scaled to 333.33…,
// rounded to 333 and shown as 33.3.
UnicodeString ProfitRatioText(const nsDouble& profit, const nsDouble& transfer)
{
    const double d = transfer.IsNull() ? 0.0 : transfer.value;
    if (d == 0.0)
        return {};
    const double r = (profit.IsNull() ? 0.0 : profit.value * 100.0) / d;
    // A ratio landing exactly on NullValue is treated as unset.
    if (r == nsDouble::NullValue)
        return {};
    const double rounded = nsDouble::valuate(r * 10.0, vtRoundHalfUp) / 10.0 + 0.0;
    return nsDouble::SetConmma(QString::fromLatin1(FixedPointText(rounded, 1)));
}

std::uint32_t ColumnOf(TSLtabCL& table, const UnicodeString& name)
{
    return table.GetColumnFromTitle(ToNarrowString(name).c_str());
}

} // namespace

ClsStockData::ClsStockData(const UnicodeString& goodsNumber) : 品番(goodsNumber) {}

void ClsStockData::_init()
{
    *this = ClsStockData(); // the members' own defaults are the empty record
}

// ---- writing and reading a row

const std::array<const UnicodeString*, ClsStockData::kWrittenColumns>& ClsStockData::WrittenTitles()
{
    const StockColumnNames& c = StockColumns();
    // The static array keeps pointers into the names StockColumns gave on the first call, so those
    // names must stay in place as long as the program writes rows.
    static const std::array<const UnicodeString*, kWrittenColumns> titles{
        &c.通し番号, &c.品番,   &c.商品ID,   &c.商品名, &c.仕入,     &c.仕入税,     &c.経費１, &c.経費２,
        &c.単位,     &c.原価,   &c.仕入個数, &c.発注点, &c.発注量,   &c.予定価格,   &c.仕入日, &c.写真１,
        &c.写真２,   &c.写真３, &c.備考,     &c.商品説明, &c.棚卸,   &c.フォルダＩＤ, &c.URL,  &c.追加１,
        &c.追加２,   &c.追加３, &c.追加４,   &c.保管場所, &c.担当者, &c.仕入先,     &c.初回仕入日, &c.群体,
    };
    return titles;
}

// The order must match WrittenTitles entry for entry. The compiler rejects a text too many, but a
// swapped pair, or one left out, compiles and puts values under the wrong titles.
ClsStockData::WrittenTexts ClsStockData::TextsToWrite() const
{
    const auto amount = [](const nsDouble& v) { return QString::fromLatin1(TSLtabCL::DoubleCellText(v, -1)); };
    const auto whole = [](nsLong v) { return QString::fromLatin1(v.ToStrA()); };
    // 仕入個数 comes from the quantity as entered, not from TotalStockingNum, which may hold the
    // warehoused quantity by now. 群体 is written as 1 or 0, and FillStockRow takes any number but 0
    // as true.
    return {whole(通し番号), 品番, 商品ID, 商品名, amount(仕入), amount(仕入税), amount(経費１), amount(経費２),
            単位, amount(原価), amount(仕入個数), amount(発注点), amount(発注量), amount(予定価格), 仕入日, 写真１.Text(),
            写真２.Text(), 写真３.Text(), 備考.Text(), EscapeLineBreaks(商品説明), whole(棚卸), whole(フォルダＩＤ),
            URL.Text(), 追加１.Text(), 追加２.Text(), 追加３.Text(), 追加４.Text(), 保管場所, 担当者, 仕入先, 初回仕入日,
            whole(群体 ? 1 : 0)};
}

bool ClsStockData::SetToLtab(TSLtabCL& table) const
{
    SetTitledRow(table, WrittenTitles(), TextsToWrite());
    return true;
}

namespace {

// The record from one row; cell(column) gives a cell's CP932 text, text(column,
// withLineBreaks) a text column's value, with its line breaks restored when asked.
template <class Cell, class Text>
void FillStockRow(const StockColumnNumbers& n, ClsStockData& r, Cell cell, Text text)
{
    // Column number 0 means the row has no such column: the field becomes unset and the cell is
    // not asked for.
    auto whole = [&cell](std::uint32_t c) { return c == 0 ? nsLong() : CellLong(cell(c)); };
    auto amount = [&cell](std::uint32_t c) { return c == 0 ? nsDouble() : CellDouble(cell(c)); };

    r.通し番号 = whole(n.通し番号);
    r.棚卸 = whole(n.棚卸);
    r.フォルダＩＤ = whole(n.フォルダＩＤ);
    r.出庫数 = whole(n.出庫数);

    r.商品ID = text(n.商品ID, false);
    r.品番 = text(n.品番, false);
    r.商品名 = text(n.商品名, false);
    // The one text whose line breaks are restored, as it is the one TextsToWrite escapes.
    r.商品説明 = text(n.商品説明, true);
    r.単位 = text(n.単位, false);
    r.仕入日 = text(n.仕入日, false);
    r.初回仕入日 = text(n.初回仕入日, false);
    r.写真１ = text(n.写真１, false);
    r.写真２ = text(n.写真２, false);
    r.写真３ = text(n.写真３, false);
    r.備考 = text(n.備考, false);
    r.URL = text(n.URL, false);
    r.追加１ = text(n.追加１, false);
    r.追加２ = text(n.追加２, false);
    r.追加３ = text(n.追加３, false);
    r.追加４ = text(n.追加４, false);
    r.保管場所 = text(n.保管場所, false);
    r.担当者 = text(n.担当者, false);
    r.仕入先 = text(n.仕入先, false);

    r.仕入 = amount(n.仕入);
    r.仕入税 = amount(n.仕入税);
    r.経費１ = amount(n.経費１);
    r.経費２ = amount(n.経費２);
    r.原価 = amount(n.原価);
    r.発注点 = amount(n.発注点);
    r.発注量 = amount(n.発注量);
    r.予定価格 = amount(n.予定価格);
    r.在庫数 = amount(n.在庫数);
    r.粗利 = amount(n.粗利);
    r.販売価格 = amount(n.販売価格);
    r.出庫経費 = amount(n.出庫経費);
    r.在庫金額 = amount(n.在庫金額);
    r.仕入個数 = amount(n.仕入個数);
    // Starts as the stored quantity, so the columns multiplied by it have a factor even when no
    // sums are applied afterwards.
    r.TotalStockingNum = r.仕入個数;
    // Stored crossed: the column 手数料 holds the transfer sum, 振込金額 the fee sum.
    r.振込金額 = amount(n.手数料);
    // A stored 手数料 of 9000 and 振込金額 of 500 thus become a transfer sum of 9000 and a fee sum of 500
    // in the record.
    r.手数料 = amount(n.振込金額);
    // ColonyCells is not emptied here: a record filled again still holds its former components,
    // and only this mark tells that they may not be the stored ones.
    r.SetColonyUnknown();
    // Must follow the reading of フォルダＩＤ above, which it copies on a record's first reading.
    r.NoteReadFolder();

    const nsLong set = whole(n.群体);
    r.群体 = !set.IsNull() && set.value != 0;
}

UnicodeString CellToText(const std::string& cell, bool lineBreaks)
{
    return lineBreaks ? RestoreLineBreaks(ToWideString(cell)) : ToWideString(cell);
}

} // namespace

// The numbers in n are used as they are, so they must have been worked out from this same table.
void Tavrel::ReadStockRow(TSLtabCL& table, std::uint32_t row, const StockColumnNumbers& n, ClsStockData& r)
{
    const auto cell = [&table, row](std::uint32_t c) { return table.GetCell(row, c); };
    FillStockRow(n, r, cell, [&cell](std::uint32_t c, bool lineBreaks) {
        return c == 0 ? UnicodeString() : CellToText(cell(c), lineBreaks);
    });
}

StockRowReader::StockRowReader(const CellTitles& titles, HeldGoodsNumbers heldGoodsNumbers)
    : columns_(titles), heldGoodsNumbers_(std::move(heldGoodsNumbers))
{
}

void StockRowReader::Read(const CellRow& row, ClsStockData& record)
{
    // The spelled-out return type keeps this a reference to the row's string; a plain auto return
    // would copy each cell.
    const auto cell = [&row](std::uint32_t c) -> const std::string& { return row.Text(c); };
    FillStockRow(columns_, record, cell, [this, &row](std::uint32_t c, bool lineBreaks) {
        if (c == 0)
            return UnicodeString();
        const std::string& cell = row.Text(c);
        if (cell.empty())
            return CellToText(cell, lineBreaks);
        // Goods numbers are each a row's own: nothing to share within the column.
        if (c == columns_.品番) {
            UnicodeString text = CellToText(cell, lineBreaks);
            // The lookup is optional and may answer null. When it finds the number already held,
            // that string is returned in place of the one just converted.
            if (heldGoodsNumbers_)
                if (const UnicodeString* held = heldGoodsNumbers_(text))
                    return *held;
            return text;
        }
        // The conversion is handed over as a callable, so shared_ decides when to run it for a
        // column's text.
        return shared_.Text(c, cell, [lineBreaks](const std::string& narrow) { return CellToText(narrow, lineBreaks); });
    });
}

bool ClsStockDataList::SetOneStockDataFromLTAB(TSLtabCL& table, int row, ClsStockData* record)
{
    // Finds the column numbers from the titles on each call; a loop over many rows does better to
    // find them once and call ReadStockRow. The record must not be null.
    ReadStockRow(table, static_cast<std::uint32_t>(row), StockColumnNumbers(table), *record);
    return true;
}

// ---- set members

bool ClsStockData::LoadColony()
{
    // Emptied before the query, so a failed read leaves no components of an earlier load behind.
    ColonyCells.clear();
    const UnicodeString sql = vcl::Format(u"SELECT * FROM %s WHERE %s=%s ORDER BY %s", kColonyTable, u"親品番",
                                          QuotedSqlText(品番), u"順位");
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true)) {
        colonyKnown_ = false;
        return false;
    }
    const std::uint32_t parent = ColumnOf(table, u"親品番"_qs);
    const std::uint32_t child = ColumnOf(table, u"子品番"_qs);
    const std::uint32_t count = ColumnOf(table, u"個数"_qs);
    const std::uint32_t rank = ColumnOf(table, u"順位"_qs);
    // Table rows count from 1, so the last one is GetRowNum itself.
    for (std::uint32_t r = 1; r <= table.GetRowNum(); ++r) {
        typCell cell;
        cell.親品番 = ToWideString(table.GetCell(r, parent));
        cell.子品番 = ToWideString(table.GetCell(r, child));
        const nsDouble quantity = table.GetCellDouble(r, count);
        cell.個数 = quantity.IsNull() ? 0.0 : quantity.value;
        const nsLong order = table.GetCellLong(r, rank);
        cell.順位 = order.IsNull() ? 0 : order.value;
        // A list of its own for each component, at the cost of one more load per row. A component
        // whose stock row is missing or unreadable stays in the set, with an empty trade name.
        ClsStockDataList component;
        if (component.LoadFromGoodTurn(cell.子品番, false) && !component.empty())
            cell.商品名 = component[0].商品名;
        ColonyCells.push_back(cell);
    }
    // Reached with no rows too: an empty ColonyCells then means that the item has no stored
    // components.
    colonyKnown_ = true;
    return true;
}

// ---- display

UnicodeString ClsStockData::GetItemDataFromID(DFldDef id) const
{
    switch (id) {
    case dfSerialNumber: return 通し番号.ToStrEX();
    case dfInventory: return 棚卸.ToStrEX();
    case dfGoodsTurn: return 品番;
    case dfGoodsID: return 商品ID;
    case dfStockPlace: return 保管場所;
    case dfSupplier: return 仕入先;
    case dfChargePerson: return 担当者;
    case dfTradeName: return 商品名;
    case dfExplanation: return 商品説明;
    case dfURL: return URL;
    case dfRemarks: return 備考;
    // Shows TotalStockingNum, the same quantity that multiplies the five optional columns below,
    // so the cells of one row fit together.
    case dfPurchaseCount: return Amount(TotalStockingNum);
    case dfOrderPoint: return Amount(発注点);
    case dfOrderQuantity: return Amount(発注量);
    case dfStockCount: return Amount(在庫数);
    case dfUnit: return 単位;
    case dfShipmentCount: return 出庫数.ToStrEX();
    case dfPurchase: return PerQuantity(仕入, TotalStockingNum, RateInf.STOCKINGFEESTOCKINGNUM);
    case dfPurchaseTax: return PerQuantity(仕入税, TotalStockingNum, RateInf.STOCKINGTAXSTOCKINGNUM);
    case dfExpense1: return PerQuantity(経費１, TotalStockingNum, RateInf.PROCESSCOSTSTOCKINGNUM);
    case dfExpense2: return PerQuantity(経費２, TotalStockingNum, RateInf.DISCRIMDOCSTOCKINGNUM);
    case dfCost: return PerQuantity(原価, TotalStockingNum, RateInf.COSTSTOCKINGNUM);
    case dfStockAmount: return Amount(在庫金額);
    case dfPlannedPrice: return Amount(予定価格);
    case dfPurchaseDate: return 仕入日;
    case dfFirstPurchaseDate: return 初回仕入日;
    case dfSalesPrice: return Amount(販売価格);
    case dfFee: return Amount(手数料);
    case dfTransferAmount: return Amount(振込金額);
    case dfShipmentExpense: return Amount(出庫経費);
    case dfGrossProfit: return Amount(粗利);
    case dfShipmentAmount: return Amount(GetShipmentMoney());
    case dfProfitRatio: return ProfitRatioText(粗利, 振込金額);
    case dfAddition1: return 追加１;
    case dfAddition2: return 追加２;
    case dfAddition3: return 追加３;
    case dfAddition4: return 追加４;
    case dfPhoto1: return 写真１;
    case dfPhoto2: return 写真２;
    case dfPhoto3: return 写真３;
    }
    return {};
}

// Packs the five flags into bits, the first listed ending up highest: only the first and the last
// on gives binary 10001, or 17. An option newly used by a display column must join this list, or
// sums worked out before it changed would still look current.
std::uint32_t ClsStockData::ShownItemOptions()
{
    std::uint32_t options = 0;
    for (const bool flag : {RateInf.STOCKINGFEESTOCKINGNUM, RateInf.STOCKINGTAXSTOCKINGNUM,
                            RateInf.PROCESSCOSTSTOCKINGNUM, RateInf.DISCRIMDOCSTOCKINGNUM, RateInf.COSTSTOCKINGNUM})
        options = options << 1 | (flag ? 1u : 0u);
    return options;
}

nsDouble ClsStockData::GetItemNumberFromID(DFldDef id) const
{
    // The same cases as GetItemDataFromID for every column showing an amount or a count.
    switch (id) {
    case dfSerialNumber: return CountNumber(通し番号);
    case dfInventory: return CountNumber(棚卸);
    case dfShipmentCount: return CountNumber(出庫数);
    case dfPurchaseCount: return AmountNumber(TotalStockingNum);
    case dfOrderPoint: return AmountNumber(発注点);
    case dfOrderQuantity: return AmountNumber(発注量);
    case dfStockCount: return AmountNumber(在庫数);
    case dfPurchase: return PerQuantityNumber(仕入, TotalStockingNum, RateInf.STOCKINGFEESTOCKINGNUM);
    case dfPurchaseTax: return PerQuantityNumber(仕入税, TotalStockingNum, RateInf.STOCKINGTAXSTOCKINGNUM);
    case dfExpense1: return PerQuantityNumber(経費１, TotalStockingNum, RateInf.PROCESSCOSTSTOCKINGNUM);
    case dfExpense2: return PerQuantityNumber(経費２, TotalStockingNum, RateInf.DISCRIMDOCSTOCKINGNUM);
    case dfCost: return PerQuantityNumber(原価, TotalStockingNum, RateInf.COSTSTOCKINGNUM);
    case dfStockAmount: return AmountNumber(在庫金額);
    case dfPlannedPrice: return AmountNumber(予定価格);
    case dfSalesPrice: return AmountNumber(販売価格);
    case dfFee: return AmountNumber(手数料);
    case dfTransferAmount: return AmountNumber(振込金額);
    case dfShipmentExpense: return AmountNumber(出庫経費);
    case dfGrossProfit: return AmountNumber(粗利);
    case dfShipmentAmount: return AmountNumber(GetShipmentMoney());
    default: break;
    }
    // The remaining columns are read back from their text, so the profit ratio is the rounded one:
    // 33.3, not 33.333….
    return ShownNumber(GetItemDataFromID(id));
}

nsDouble ClsStockData::ShownNumber(UnicodeString text)
{
    // The length is tested with the commas still in, so they count towards the 130. "1,234.50"
    // passes and reads as 1234.5.
    if (text.isEmpty() || text.size() >= 130)
        return {};
    return nsDouble(text.remove(u','));
}

nsDouble ClsStockData::GetShipmentMoney() const
{
    // Uses 原価 as stored, whatever COSTSTOCKINGNUM says: 250 with 3 shipped gives 750, even where
    // the cost column shows a multiplied figure.
    if (原価.IsNull() || 出庫数.IsNull())
        return {};
    return 原価.value * 出庫数.value;
}

nsDouble ClsStockData::GetProfitRatio() const
{
    // Checked before the division below. Unlike ProfitRatioText, the result keeps its decimals.
    if (振込金額.IsNull() || 振込金額.value == 0.0)
        return {};
    return (粗利.IsNull() ? 0.0 : 粗利.value * 100.0) / 振込金額.value;
}

bool ClsStockData::DivideTimeString(const UnicodeString& text, int* year, int* month, int* day)
{
    // The namespace must be named: unqualified, the call would find this member again and recurse
    // without end.
    return Tavrel::DivideTimeString(text, year, month, day);
}

bool ClsStockData::GetStockingDay(int* year, int* month, int* day) const
{
    // Splits the date in 仕入日, not 初回仕入日; the answer and the three outputs are those of
    // DivideTimeString.
    return DivideTimeString(仕入日, year, month, day);
}
