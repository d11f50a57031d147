#include "model/WSHistory.h"

#include "model/FldDef.h"
#include "model/SalesData.h"
#include "model/WarehousingHistory.h"

#include <QHash>

#include <algorithm>
#include <compare>
#include <iterator>
#include <numeric>

namespace {

// The sort keys of a row, as views of the texts' characters: the merge compares them many
// times, and a view reaches the characters without passing through the row that holds them.
// Comparing all of them at once, without special cases, keeps the order a strict weak order,
// so that sorting is defined whatever the rows hold.
struct SortKeys {
    QStringView GoodsTurn;
    QStringView Date;
    QStringView Time;
    bool IsShipment;
};

std::weak_ordering Compare(const SortKeys& a, const SortKeys& b)
{
    if (const int c = a.GoodsTurn.compare(b.GoodsTurn); c != 0)
        return c <=> 0;
    if (const int c = a.Date.compare(b.Date); c != 0)
        return c <=> 0;
    if (const int c = a.Time.compare(b.Time); c != 0)
        return c <=> 0;
    return a.IsShipment <=> b.IsShipment;
}

SortKeys KeysOf(const ClsWSHistory& row) { return {row.GoodsTurn, row.Date, row.Time, row.IsShipment}; }

std::weak_ordering Compare(const ClsWSHistory& a, const ClsWSHistory& b) { return Compare(KeysOf(a), KeysOf(b)); }

// A source row of the merge: its keys and the row itself, either warehousing or shipment.
struct Source {
    SortKeys Keys;
    const ClsWarehousingHistory* Warehousing = nullptr;
    ClsSalesData* Sales = nullptr;
};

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

// Sorts the sources stably by their keys. The goods number, the first key, is compared once
// per distinct number rather than at every comparison: the rows are dealt out stably by the
// place of their goods number among the distinct ones, and only each goods number's few rows
// are then sorted by the other keys. That is the order a stable sort on all keys gives.
void SortSources(std::vector<Source>& sources, std::size_t warehousingCount)
{
    const auto less = [](const Source& a, const Source& b) { return Compare(a.Keys, b.Keys) < 0; };
    // Each list mostly comes in the history's order already: then the order a stable sort
    // gives is the two lists merged, warehousing rows first among equals, found in one pass.
    const auto middle = sources.begin() + static_cast<std::ptrdiff_t>(std::min(warehousingCount, sources.size()));
    if (std::is_sorted(sources.begin(), middle, less) && std::is_sorted(middle, sources.end(), less)) {
        std::vector<Source> merged;
        merged.reserve(sources.size());
        std::merge(sources.begin(), middle, middle, sources.end(), std::back_inserter(merged), less);
        sources.swap(merged);
        return;
    }
    // Each distinct goods number, in the order met, and each row's number among them.
    QHash<QStringView, std::uint32_t> numbers;
    std::vector<QStringView> distinct;
    std::vector<std::uint32_t> numberOf(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const QStringView goods = sources[i].Keys.GoodsTurn;
        const auto found = numbers.constFind(goods);
        if (found != numbers.cend()) {
            numberOf[i] = found.value();
            continue;
        }
        numberOf[i] = static_cast<std::uint32_t>(distinct.size());
        numbers.insert(goods, numberOf[i]);
        distinct.push_back(goods);
    }
    // The place of each distinct number in text order.
    std::vector<std::uint32_t> byText(distinct.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(),
              [&distinct](std::uint32_t a, std::uint32_t b) { return distinct[a].compare(distinct[b]) < 0; });
    std::vector<std::uint32_t> place(distinct.size());
    for (std::size_t p = 0; p < byText.size(); ++p)
        place[byText[p]] = static_cast<std::uint32_t>(p);
    // Dealt out by place, each place's rows in their order, then each place's rows sorted.
    std::vector<std::size_t> start(distinct.size() + 1, 0);
    for (const std::uint32_t n : numberOf)
        ++start[place[n] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<Source> dealt(sources.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < sources.size(); ++i)
        dealt[next[place[numberOf[i]]]++] = sources[i];
    for (std::size_t p = 0; p + 1 < start.size(); ++p)
        std::stable_sort(dealt.begin() + static_cast<std::ptrdiff_t>(start[p]),
                         dealt.begin() + static_cast<std::ptrdiff_t>(start[p + 1]), less);
    sources.swap(dealt);
}

} // namespace

bool ClsWSHistory::operator>(const ClsWSHistory& other) const { return Compare(*this, other) > 0; }
bool ClsWSHistory::operator<(const ClsWSHistory& other) const { return Compare(*this, other) < 0; }

namespace {

void FillFromWarehousing(ClsWSHistory& h, const ClsWarehousingHistory& row)
{
    CopyShared(h, row);
    h.IsShipment = false;
    h.Supplier = row.Supplier;
    h.WarehousingCount = row.WarehousingCount;
    h.Date = row.Date;
}

void FillFromSales(ClsWSHistory& h, ClsSalesData& row)
{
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
}

} // namespace

ClsWSHistory ClsWSHistory::FromWarehousing(const ClsWarehousingHistory& row)
{
    ClsWSHistory h;
    FillFromWarehousing(h, row);
    return h;
}

ClsWSHistory ClsWSHistory::FromSales(ClsSalesData& row)
{
    ClsWSHistory h;
    FillFromSales(h, row);
    return h;
}

bool Tavrel::MixWarehousingHistoryAndSalesDataList(std::vector<ClsWSHistory>& history, const UnicodeString& goodsTurn,
                                                   ClsWarehousingHistoryList& wareHist, ClsSalesDataList& sales)
{
    history.clear();
    const auto selected = [&goodsTurn](const UnicodeString& rowGoods) {
        return goodsTurn.isEmpty() || rowGoods == goodsTurn;
    };
    // The order is found on the keys alone; each merged row is then made once, in its place,
    // rather than moved about by the sort.
    std::vector<Source> sources;
    sources.reserve(wareHist.size() + sales.size());
    for (const ClsWarehousingHistory& row : wareHist)
        if (selected(row.GoodsTurn))
            sources.push_back({{row.GoodsTurn, row.Date, row.Time, false}, &row, nullptr});
    const std::size_t warehousingCount = sources.size();
    for (ClsSalesData& row : sales)
        if (selected(row.GoodsTurn))
            sources.push_back({{row.GoodsTurn, row.SalesDate, row.Time, true}, nullptr, &row});

    // Stable: rows equal in every key keep their load order, warehousing rows before
    // shipment rows and each list in the order it was read.
    SortSources(sources, warehousingCount);
    // Room for a few rows more than now: a list shown again after a movement of the same
    // goods number then takes its rows in the place it already holds, rather than moving to
    // new memory the size of the whole history.
    if (history.capacity() < sources.size())
        history.reserve(sources.size() + sources.size() / 16 + 16);
    for (const Source& source : sources) {
        ClsWSHistory& made = history.emplace_back();
        if (source.Sales)
            FillFromSales(made, *source.Sales);
        else
            FillFromWarehousing(made, *source.Warehousing);
    }

    SetRunningBalance(history, 0);
    return true;
}

void Tavrel::SetRunningBalance(std::vector<ClsWSHistory>& history, std::size_t first)
{
    double balance = first > 0 && first <= history.size() ? history[first - 1].StockCount.value : 0.0;
    for (std::size_t i = first; i < history.size(); ++i) {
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
}

bool Tavrel::AddsToHistoryTotal(const ClsWSHistory& row, int id)
{
    if (!row.IsShipment)
        return row.Kind != whStocktaking;
    return IsSale(row.Kind) || id == ofShipmentCount || id == ofShipmentAmount;
}
