#include "model/HistoryPool.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/nsDAO.h"
#include "model/GoodsTurn.h"

#include <algorithm>

namespace Tavrel {

namespace {

// Below this many goods numbers the queries stay: they read nothing but the goods numbers' rows.
constexpr std::size_t kPoolAtLeast = 1000;
// A pass reads every row; a query finds each goods number's rows by their place, at about the
// cost of reading this many rows of a table in its order.
constexpr std::size_t kRowsPerGoodsQuery = 16;

// The highest row number of the table: about its number of rows, read without counting them.
std::optional<std::size_t> RowsAbout(const char16_t* table)
{
    std::size_t rows = 0;
    if (!ReadCellRows(DB, u"SELECT max(rowid) FROM "_qs + QString::fromUtf16(table), [](const CellTitles&) {},
                      [&rows](const CellRow& row) {
                          const nsLong last = row.Long(1);
                          rows = last.IsNull() || last.value < 0 ? 0 : static_cast<std::size_t>(last.value);
                      }))
        return std::nullopt;
    return rows;
}

} // namespace

bool HistoryPool::Pays(std::size_t goods)
{
    if (goods < kPoolAtLeast)
        return false;
    const std::optional<std::size_t> stock = RowsAbout(u"在庫データ");
    const std::optional<std::size_t> wares = RowsAbout(u"入庫履歴");
    const std::optional<std::size_t> sales = RowsAbout(u"販売データ");
    if (!stock || !wares || !sales)
        return false;
    wareRowsAbout_ = *wares;
    salesRowsAbout_ = *sales;
    return goods * kRowsPerGoodsQuery >= *stock + *wares + *sales;
}

bool HistoryPool::Read(const std::vector<UnicodeString>& goods, const UnicodeString& shipmentCondition)
{
    places_.reserve(static_cast<qsizetype>(goods.size()));
    for (const UnicodeString& g : goods) {
        const auto place = static_cast<std::uint32_t>(places_.size());
        // An empty goods number is left to its query: a cell of one blank reads as empty too.
        if (g.isEmpty() || places_.contains(g))
            continue;
        places_.insert(g, place);
        // Two goods numbers alike but for case: each one's query reads the other's rows too.
        if (const auto [fold, first] = folds_.try_emplace(GoodsTurnAsStored(g), place); !first)
            alikeFolds_.insert(fold->first);
    }
    firsts_.assign(places_.size(), kNone);
    lasts_.assign(places_.size(), kNone);
    stockFirsts_.assign(places_.size(), kNone);
    if (!ReadStockRows())
        return false;
    // Room for every movement, which is what the pool pays for.
    rows_.reserve(wareRowsAbout_ + salesRowsAbout_);
    amounts_.reserve(salesRowsAbout_);
    const auto keep = [this](HistoryAmounts&& row) { Keep(std::move(row)); };
    // Each goods number's rows chained in the order read: warehousings, then shipments.
    if (!ReadEveryOwnWareAmount(keep) || !ReadEverySalesAmount(shipmentCondition, keep))
        return false;
    othersMet_.clear();
    return true;
}

bool HistoryPool::ReadStockRows()
{
    // Each value read as the stored sums read a part's stock rows.
    std::vector<std::uint32_t> lasts(places_.size(), kNone);
    const UnicodeString* lastGoods = nullptr;
    std::uint32_t lastPlace = 0;
    const UnicodeString sql = u"SELECT "_qs + QString::fromUtf16(kStockRowColumns) + u" FROM 在庫データ"_qs;
    return ReadCellRows(DB, sql, [](const CellTitles&) {}, [&](const CellRow& row) {
        const UnicodeString goods = row.Wide(1);
        if (lastGoods == nullptr || goods != *lastGoods) {
            const auto place = places_.constFind(goods);
            if (place == places_.cend()) {
                if (const auto fold = folds_.find(GoodsTurnAsStored(goods)); fold != folds_.end())
                    otherStockFolds_.insert(fold->first);
                return;
            }
            lastGoods = &place.key();
            lastPlace = place.value();
        }
        const auto at = static_cast<std::uint32_t>(stockRows_.size());
        std::uint32_t& last = lasts[lastPlace];
        (last == kNone ? stockFirsts_[lastPlace] : stockRows_[last].next) = at;
        last = at;
        stockRows_.push_back(ReadStockRow(row));
    });
}

HistoryPool::StockRow HistoryPool::ReadStockRow(const CellRow& row)
{
    return {row.Double(2), nsDouble(row.Wide(2)), row.Long(3).value, kNone};
}

void HistoryPool::Keep(HistoryAmounts&& read)
{
    // A goods number's rows mostly follow one another: the last one's place is tried first.
    if (last_.goods == nullptr || read.GoodsTurn != *last_.goods) {
        const auto place = places_.constFind(read.GoodsTurn);
        if (place == places_.cend()) {
            // Not one of the goods numbers: a query would read it only under a case-blind equal one.
            if (othersMet_.insert(read.GoodsTurn).second)
                if (const auto fold = folds_.find(GoodsTurnAsStored(read.GoodsTurn)); fold != folds_.end())
                    otherTextFolds_.insert(fold->first);
            return;
        }
        last_.goods = &place.key();
        last_.place = place.value();
    }
    Row row;
    row.goods = last_.place;
    row.date = TextPlace(read.Date, last_.date);
    row.time = TextPlace(read.Time, last_.time);
    row.kind = read.Kind;
    row.count = read.Count.value;
    row.flags = (read.IsShipment ? kShipment : 0) | (read.Counted ? kCounted : 0) | (read.DateUnset ? kDateUnset : 0) |
                (read.TimeUnset ? kTimeUnset : 0);
    if (read.IsShipment) {
        row.amounts = static_cast<std::uint32_t>(amounts_.size());
        amounts_.push_back({read.GrossProfit.value, read.SalesPrice.value, read.Fee.value, read.TransferAmount.value,
                            read.ShipmentExpense.value});
    } else {
        row.cost = read.Cost.value;
    }
    const auto at = static_cast<std::uint32_t>(rows_.size());
    std::uint32_t& last = lasts_[row.goods];
    (last == kNone ? firsts_[row.goods] : rows_[last].next) = at;
    last = at;
    rows_.push_back(row);
}

std::uint32_t HistoryPool::TextPlace(const UnicodeString& text, std::optional<std::uint32_t>& last)
{
    if (last && texts_[*last] == text)
        return *last;
    auto at = textPlaces_.constFind(text);
    if (at == textPlaces_.cend()) {
        at = textPlaces_.insert(text, static_cast<std::uint32_t>(texts_.size()));
        texts_.push_back(text);
    }
    last = at.value();
    return at.value();
}

void HistoryPool::Take(const UnicodeString& goods, std::vector<HistoryAmounts>& rows)
{
    const auto place = places_.constFind(goods);
    if (place == places_.cend())
        return;
    std::uint32_t& first = firsts_[place.value()];
    for (; first != kNone; first = rows_[first].next) {
        const Row& row = rows_[first];
        HistoryAmounts& out = rows.emplace_back();
        out.GoodsTurn = goods;
        out.Date = texts_[row.date];
        out.Time = texts_[row.time];
        out.Kind = row.kind;
        out.Count = row.count;
        out.IsShipment = (row.flags & kShipment) != 0;
        out.Counted = (row.flags & kCounted) != 0;
        out.DateUnset = (row.flags & kDateUnset) != 0;
        out.TimeUnset = (row.flags & kTimeUnset) != 0;
        if (out.IsShipment) {
            const std::array<double, 5>& a = amounts_[row.amounts];
            out.GrossProfit = a[0];
            out.SalesPrice = a[1];
            out.Fee = a[2];
            out.TransferAmount = a[3];
            out.ShipmentExpense = a[4];
        } else {
            out.Cost = row.cost;
        }
    }
}

bool HistoryPool::ReadsOtherTexts(const UnicodeString& goods) const
{
    const UnicodeString fold = GoodsTurnAsStored(goods);
    return !places_.contains(goods) || alikeFolds_.contains(fold) || otherTextFolds_.contains(fold);
}

std::optional<std::vector<HistoryPool::StockRow>> HistoryPool::StockRowsOf(const UnicodeString& goods) const
{
    const UnicodeString fold = GoodsTurnAsStored(goods);
    const auto place = places_.constFind(goods);
    if (place == places_.cend() || alikeFolds_.contains(fold) || otherStockFolds_.contains(fold))
        return std::nullopt;
    std::vector<StockRow> rows;
    for (std::uint32_t at = stockFirsts_[place.value()]; at != kNone; at = stockRows_[at].next)
        rows.push_back(stockRows_[at]);
    return rows;
}

} // namespace Tavrel
