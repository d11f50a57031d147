/*
 * Maps column names to members of ClsSrchCond, so that conditions can be tested, stored, read and
 * cleared by column without code for each one. SrchCondFieldOf looks a name up in one table, and
 * the entry it returns works on whichever condition object it is given. Each entry holds a single
 * member pointer, and the methods pick the text, whole number or money handling by which one is
 * set.
 */
#include "model/SrchCondFields.h"

#include "model/CellText.h"
#include "platform/vcl/NarrowText.h"

#include <map>

namespace Tavrel {

namespace {

using C = ClsSrchCond;

// T, W and M each set one pointer and leave the other two null; the methods below rely on exactly
// one being set.
SrchCondField T(UnicodeString C::*m) { return {m, nullptr, nullptr}; }
SrchCondField W(nsLong C::*m) { return {nullptr, m, nullptr}; }
SrchCondField M(nsDouble C::*m) { return {nullptr, nullptr, m}; }

const std::map<UnicodeString, SrchCondField>& Fields()
{
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid. A new stored field needs its line here, or its column is treated as unknown.
    static const std::map<UnicodeString, SrchCondField> fields{
        {u"棚卸"_qs, W(&C::Inventory)},
        {u"品番"_qs, T(&C::GoodsTurn)},
        {u"通し番号下限"_qs, W(&C::SerialNumberMin)},
        {u"通し番号上限"_qs, W(&C::SerialNumberMax)},
        {u"商品ID"_qs, T(&C::GoodsID)},
        {u"商品名"_qs, T(&C::TradeName)},
        {u"商品説明"_qs, T(&C::Explanation)},
        {u"下限_仕入"_qs, M(&C::PurchaseMin)},
        {u"上限_仕入"_qs, M(&C::PurchaseMax)},
        {u"下限_原価"_qs, M(&C::CostMin)},
        {u"上限_原価"_qs, M(&C::CostMax)},
        {u"下限_予定価格"_qs, M(&C::PlannedPriceMin)},
        {u"上限_予定価格"_qs, M(&C::PlannedPriceMax)},
        {u"下限_仕入日"_qs, T(&C::PurchaseDateMin)},
        {u"上限_仕入日"_qs, T(&C::PurchaseDateMax)},
        {u"下限_初回仕入日"_qs, T(&C::FirstPurchaseDateMin)},
        {u"上限_初回仕入日"_qs, T(&C::FirstPurchaseDateMax)},
        {u"URL"_qs, T(&C::URL)},
        {u"備考"_qs, T(&C::Remarks)},
        {u"追加１"_qs, T(&C::Addition1)},
        {u"追加２"_qs, T(&C::Addition2)},
        {u"追加３"_qs, T(&C::Addition3)},
        {u"追加４"_qs, T(&C::Addition4)},
        {u"保管場所"_qs, T(&C::StockPlace)},
        {u"担当者"_qs, T(&C::ChargePerson)},
        {u"仕入数下限"_qs, W(&C::PurchaseCountMin)},
        {u"仕入数上限"_qs, W(&C::PurchaseCountMax)},
        {u"仕入れ税下限"_qs, M(&C::PurchaseTaxMin)},
        {u"仕入れ税上限"_qs, M(&C::PurchaseTaxMax)},
        {u"経費１下限"_qs, M(&C::Expense1Min)},
        {u"経費１上限"_qs, M(&C::Expense1Max)},
        {u"経費２下限"_qs, M(&C::Expense2Min)},
        {u"経費２上限"_qs, M(&C::Expense2Max)},
        {u"在庫数下限"_qs, W(&C::StockCountMin)},
        {u"在庫数上限"_qs, W(&C::StockCountMax)},
        {u"出庫数下限"_qs, W(&C::ShipmentCountMin)},
        {u"出庫数上限"_qs, W(&C::ShipmentCountMax)},
        {u"在庫金額下限"_qs, M(&C::StockAmountMin)},
        {u"在庫金額上限"_qs, M(&C::StockAmountMax)},
        {u"販売価格下限"_qs, M(&C::SalesPriceMin)},
        {u"販売価格上限"_qs, M(&C::SalesPriceMax)},
        {u"手数料下限"_qs, M(&C::TransferAmountMin)}, // crossed, see the header
        {u"手数料上限"_qs, M(&C::TransferAmountMax)},
        {u"振込金額下限"_qs, M(&C::FeeMin)},
        {u"振込金額上限"_qs, M(&C::FeeMax)},
        {u"粗利下限"_qs, M(&C::GrossProfitMin)},
        {u"粗利上限"_qs, M(&C::GrossProfitMax)},
        {u"出庫経費下限"_qs, M(&C::ShipmentExpenseMin)},
        {u"出庫経費上限"_qs, M(&C::ShipmentExpenseMax)},
        {u"出庫先"_qs, T(&C::ShipmentName)},
        {u"販売日下限"_qs, T(&C::SalesDateMin)},
        {u"販売日上限"_qs, T(&C::SalesDateMax)},
        {u"発注点チェック"_qs, W(&C::OrderPointCheck)},
        {u"発注点下限"_qs, W(&C::OrderPointMin)},
        {u"発注点上限"_qs, W(&C::OrderPointMax)},
        {u"発注量下限"_qs, W(&C::OrderQuantityMin)},
        {u"発注量上限"_qs, W(&C::OrderQuantityMax)},
        {u"仕入先"_qs, T(&C::Supplier)},
        // No stored column is named so; a read finds it empty.
        {u"単位"_qs, T(&C::Unit)},
    };
    return fields;
}

} // namespace

// Money is the fallback and is not tested, so a default-made SrchCondField, with all three
// pointers null, must not be used here, nor in Stored or Read.
bool SrchCondField::IsSet(const ClsSrchCond& cond) const
{
    if (Text)
        return !(cond.*Text).isEmpty();
    if (Whole)
        return !(cond.*Whole).IsNull();
    return !(cond.*Money).IsNull();
}

UnicodeString SrchCondField::Stored(const ClsSrchCond& cond) const
{
    if (Text)
        return cond.*Text;
    if (Whole)
        return (cond.*Whole).ToStr();
    return SrchMoneyText(cond.*Money);
}

// Overwrites the field whatever the cell holds; no earlier value survives an empty cell.
void SrchCondField::Read(ClsSrchCond& cond, const std::string& cell) const
{
    if (Text)
        cond.*Text = ToWideString(cell);
    else if (Whole)
        cond.*Whole = WholeNumberFromCell(cell);
    else
        cond.*Money = nsDouble(ToWideString(cell));
}

void SrchCondField::Clear(ClsSrchCond& cond) const
{
    // Goes through Read with an empty cell, so a cleared field and one loaded from an empty column
    // end up the same.
    Read(cond, {});
}

// The name must match exactly, full-width digits included. The table keeps ownership of the
// result, so callers must not delete it.
const SrchCondField* SrchCondFieldOf(const UnicodeString& column)
{
    const auto found = Fields().find(column);
    return found == Fields().end() ? nullptr : &found->second;
}

UnicodeString SrchMoneyText(const nsDouble& value)
{
    // Digits past the second decimal are cut: 12.349 and 12.341 both become 12.34 and so compare
    // as equal.
    return value.ToStr(2, vtTruncate, true);
}

} // namespace Tavrel
