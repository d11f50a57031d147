#include "model/WSHistory.h"

#include "model/SalesData.h"
#include "model/WarehousingHistory.h"

#include <algorithm>
#include <compare>

namespace {

// The sort keys of a row. Comparing all of them at once, without special cases, keeps the
// order a strict weak order, so that sorting is defined whatever the rows hold.
std::weak_ordering Compare(const ClsWSHistory& a, const ClsWSHistory& b)
{
    if (const int c = QString::compare(a.GoodsTurn, b.GoodsTurn); c != 0)
        return c <=> 0;
    if (const int c = QString::compare(a.Date, b.Date); c != 0)
        return c <=> 0;
    if (const int c = QString::compare(a.Time, b.Time); c != 0)
        return c <=> 0;
    return a.IsShipment <=> b.IsShipment;
}

// The members a warehousing row and a shipment row share under the same names.
template <class Row>
void CopyShared(ClsWSHistory& h, const Row& row)
{
    h.ID = row.ID;
    h.GoodsTurn = row.GoodsTurn;
    h.SerialNumber = row.SerialNumber;
    h.GoodsID = row.GoodsID;
    h.ChargePerson = row.ChargePerson;
    h.StockPlace = row.StockPlace;
    h.TradeName = row.TradeName;
    h.Cost = row.Cost;
    h.GrossProfit = row.GrossProfit;
    h.Time = row.Time;
    h.Kind = row.Kind;
}

} // namespace

bool ClsWSHistory::operator>(const ClsWSHistory& other) const { return Compare(*this, other) > 0; }
bool ClsWSHistory::operator<(const ClsWSHistory& other) const { return Compare(*this, other) < 0; }

ClsWSHistory ClsWSHistory::FromWarehousing(const ClsWarehousingHistory& row)
{
    ClsWSHistory h;
    CopyShared(h, row);
    h.IsShipment = false;
    h.Supplier = row.Supplier;
    h.WarehousingCount = row.WarehousingCount;
    h.Date = row.Date;
    return h;
}

ClsWSHistory ClsWSHistory::FromSales(ClsSalesData& row)
{
    ClsWSHistory h;
    CopyShared(h, row);
    h.IsShipment = true;
    h.ShipmentCount = row.ShipmentCount;
    h.ShipmentExpense = row.ShipmentExpense;
    h.SalesPrice = row.SalesPrice;
    h.Fee = row.Fee;
    h.TransferAmount = row.TransferAmount;
    h.Date = row.SalesDate;
    h.ShipmentName = row.ShipmentName;
    h.ShipmentInfo = row.ShipmentInfo;
    h.ZipCode = row.ZipCode;
    h.Address = row.Address;
    h.Address2 = row.Address2;
    h.Phone = row.Phone;
    h.Fax = row.Fax;
    h.Mail = row.Mail;
    h.Remarks = row.Remarks;
    h.Addition1 = row.Addition1;
    h.Addition2 = row.Addition2;
    h.SalesData = &row;
    return h;
}

bool Tavrel::MixWarehousingHistoryAndSalesDataList(std::vector<ClsWSHistory>& history, const UnicodeString& goodsTurn,
                                                   ClsWarehousingHistoryList& wareHist, ClsSalesDataList& sales)
{
    history.clear();
    const auto selected = [&goodsTurn](const UnicodeString& rowGoods) {
        return goodsTurn.isEmpty() || rowGoods == goodsTurn;
    };
    // Sized once: a merged row is large, and moving them at every growth costs more than counting.
    const auto count = [&selected](auto& rows) {
        return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&selected](const auto& row) {
            return selected(row.GoodsTurn);
        }));
    };
    history.reserve(count(wareHist) + count(sales));
    for (const ClsWarehousingHistory& row : wareHist)
        if (selected(row.GoodsTurn))
            history.push_back(ClsWSHistory::FromWarehousing(row));
    for (ClsSalesData& row : sales)
        if (selected(row.GoodsTurn))
            history.push_back(ClsWSHistory::FromSales(row));

    // Stable: rows equal in every key keep their load order, warehousing rows before
    // shipment rows and each list in the order it was read.
    std::stable_sort(history.begin(), history.end());

    double balance = 0;
    for (std::size_t i = 0; i < history.size(); ++i) {
        ClsWSHistory& row = history[i];
        if (i == 0 || row.GoodsTurn != history[i - 1].GoodsTurn)
            balance = 0;
        if (row.IsShipment)
            balance -= row.ShipmentCount; // an unset number counts as 0
        else if (row.Kind == whStocktaking)
            balance = row.WarehousingCount;
        else
            balance += row.WarehousingCount;
        row.StockCount = balance;
    }
    return true;
}
