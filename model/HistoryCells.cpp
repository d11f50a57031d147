/*
 * Turns a merged warehousing or shipment row and a column id into the text of a grid cell.
 * HistoryCellText answers the columns both sides share and passes the others on by the row's
 * IsShipment, so a column of the other side ends in a default branch and comes out empty.
 * Quantities, prices and amounts all go through Number, which keeps the texts it has made.
 */
#include "model/HistoryCells.h"

#include "model/FldDef.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace {

// A list shows the same quantities, costs and prices over and over: the text of a number is
// made once and shared by the cells that show it. The texts kept are bounded; when full, they
// are let go and gathered anew.
UnicodeString Number(const nsDouble& v)
{
    constexpr std::size_t kMostKept = 4096;
    // One map per thread, so no lock is needed; another thread makes its own texts.
    thread_local std::unordered_map<std::uint64_t, UnicodeString> made;
    // Keyed by bit pattern, not by value: 0.0 and -0.0 have an entry each, and a NaN is found
    // again although it never equals itself.
    const auto bits = std::bit_cast<std::uint64_t>(v.value);
    if (const auto found = made.find(bits); found != made.end())
        return found->second;
    // Cut, not rounded: 1234.509 gives 1,234.5.
    UnicodeString text = v.ToStrEX(2, vtTruncate, true);
    // With 4096 texts held, the next new number empties the map and becomes its only entry; text
    // is a local, so the clearing leaves it whole.
    if (made.size() >= kMostKept)
        made.clear();
    made.emplace(bits, text);
    return text;
}

// A product of two numbers that may be unset, each counting as 0.
UnicodeString Amount(const nsDouble& a, const nsDouble& b) { return Number(nsDouble(double(a) * double(b))); }

UnicodeString WarehousingCell(const ClsWSHistory& row, int column)
{
    switch (column) {
    case ofSupplier: return row.Supplier;
    case ofWarehousingCount: return Number(row.WarehousingCount);
    case ofWarehousingAmount: return Amount(row.Cost, row.WarehousingCount);
    // Date answers for the purchase date here and for the sales date in ShipmentCell.
    case ofPurchaseDate: return row.Date;
    default: return {};
    }
}

UnicodeString ShipmentCell(const ClsWSHistory& row, int column)
{
    switch (column) {
    case ofShipmentName: return row.ShipmentName;
    case ofShipmentDetail: return row.ShipmentInfo;
    case ofShipmentCount: return Number(row.ShipmentCount);
    case ofShipmentAmount: return Amount(row.Cost, row.ShipmentCount);
    case ofSalesPrice: return Number(row.SalesPrice);
    case ofFee: return Number(row.Fee);
    case ofTransferAmount: return Number(row.TransferAmount);
    case ofShipmentExpense: return Number(row.ShipmentExpense);
    case ofSalesDate: return row.Date;
    case ofZipCode: return row.ZipCode;
    case ofAddress: return row.Address;
    case ofAddress2: return row.Address2;
    case ofPhone: return row.Phone;
    case ofFax: return row.Fax;
    case ofMail: return row.Mail;
    case ofRemarks: return row.Remarks;
    case ofAddition1: return row.Addition1;
    case ofAddition2: return row.Addition2;
    default: return {};
    }
}

} // namespace

UnicodeString Tavrel::HistoryKindText(const ClsWSHistory& row)
{
    // The side is asked before the kind, as each side has its own set of kinds; a value not listed
    // reads 出庫 or 入庫 by that side.
    if (row.IsShipment) {
        switch (row.Kind) {
        case skComponent: return QStringLiteral("部品");
        case skReturn: return QStringLiteral("返品");
        case skDivision: return QStringLiteral("分解");
        default: return QStringLiteral("出庫");
        }
    }
    switch (row.Kind) {
    case whComposition: return QStringLiteral("合成");
    case whStocktaking: return QStringLiteral("棚卸");
    case whTakeBack: return QStringLiteral("取戻");
    case whReturnToStock: return QStringLiteral("還元");
    default: return QStringLiteral("入庫");
    }
}

UnicodeString Tavrel::HistoryCellText(const ClsWSHistory& row, int column)
{
    switch (column) {
    // Goes past Number, so serial numbers take no room among the kept texts.
    case ofSerialNumber: return row.SerialNumber.ToStrEX();
    case ofKind: return HistoryKindText(row);
    case ofChargePerson: return row.ChargePerson;
    case ofStockCount: return Number(row.StockCount);
    case ofCost: return Number(row.Cost);
    case ofGrossProfit: return Number(row.GrossProfit);
    default: return row.IsShipment ? ShipmentCell(row, column) : WarehousingCell(row, column);
    }
}
