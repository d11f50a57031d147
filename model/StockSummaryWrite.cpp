#include "model/StockSummary.h"

#include "foundation/dao/LiteralBinding.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/HistoryPool.h"
#include "model/ItemHistorySnapshot.h"
#include "model/MovementColumns.h"
#include "model/StockData.h"
#include "model/StockSummaryRead.h"
#include "model/StockSummarySql.h"
#include "model/StockValue.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <optional>

using namespace Tavrel;

// ---- the stored summary columns

namespace {

// An amount as the summary columns store it: two decimals truncated, or the word null.
UnicodeString StoredAmount(const nsDouble& v)
{
    const UnicodeString text = StoredAmountText(v);
    return text.isEmpty() ? u"null"_qs : text;
}

struct StoredSums {
    nsDouble stock, value, salesPrice, transfer, profit, fee, expense;
    UnicodeString shipped;
};

// The stored sums of one goods number from its sums and its stored 原価.
void SumsOf(const UnicodeString& goods, const ClsShipSummaryList& ships, const ClsWareSummaryList& wares,
            const nsDouble& cost, StoredSums& v)
{
    const ClsWareSummary* ware = wares.GetWareSummary(goods);
    const nsDouble w = ware ? ware->入庫数 : nsDouble(0.0);
    const ClsShipSummary* s = ships.GetShipSummary(goods);
    if (s && !s->出庫数.IsNull()) {
        v.stock = w.IsNull() ? nsDouble() : nsDouble(w.value - s->出庫数.value);
        v.shipped = StoredAmount(s->出庫数);
        v.salesPrice = s->販売価格;
        v.transfer = s->振込金額;
        v.profit = s->粗利;
        v.fee = s->手数料;
        v.expense = s->出庫経費;
    } else {
        v.stock = w;
        v.shipped = u"0"_qs;
    }
    // The stock as counted, at the cost: the intake's own costs less the shipped quantity at
    // today's cost double-counted the stock a stocktaking replaced, and left a value without
    // stock once the cost had changed.
    v.value = StockValue(cost, v.stock);
}

// Into the stock rows of the goods number, or into the one row at rowid when that is its only
// one.
bool StoreSums(const UnicodeString& goods, const StoredSums& v, std::optional<std::int64_t> rowid = std::nullopt)
{
    // The column 手数料 takes the transfer sum and 振込金額 the fee sum (the file format).
    const std::pair<const char16_t*, UnicodeString> sums[] = {
        {u"在庫数", StoredAmount(v.stock)},     {u"出庫数", v.shipped},
        {u"在庫金額", StoredAmount(v.value)},   {u"販売価格", StoredAmount(v.salesPrice)},
        {u"手数料", StoredAmount(v.transfer)},  {u"粗利", StoredAmount(v.profit)},
        {u"振込金額", StoredAmount(v.fee)},     {u"出庫経費", StoredAmount(v.expense)}};
    // Bound, the same text for every goods number, each amount stored as its literal would be.
    static const UnicodeString setSums = [&sums] {
        QStringList set;
        for (const auto& [column, amount] : sums)
            set << vcl::Format(u"%s=%s", column, QString::fromLatin1(kBoundLiteral));
        return vcl::Format(u"UPDATE %s SET %s WHERE ", kStockTable, set.join(u','));
    }();
    // A row found by where it lies is not looked up by its goods number again.
    static const UnicodeString byGoods = setSums + u"品番=?"_qs;
    static const UnicodeString byRow = setSums + u"rowid=?"_qs;
    std::vector<Variant> values;
    bool bindable = true;
    for (const auto& [column, amount] : sums)
        bindable = bindable && BindAsLiteral(amount == u"null"_qs ? std::string() : amount.toStdString(), true, values);
    if (bindable) {
        if (rowid) {
            values.emplace_back(static_cast<qlonglong>(*rowid));
            return DB.ExecuteBound(byRow, values).has_value();
        }
        values.emplace_back(goods);
        return DB.ExecuteBound(byGoods, values).has_value();
    }
    QStringList set;
    for (const auto& [column, amount] : sums)
        set << vcl::Format(u"%s=%s", column, amount);
    return DB.ExecuteCount(vcl::Format(u"UPDATE %s SET %s WHERE %s=%s", kStockTable, set.join(u','), u"品番",
                                       QuotedSqlText(goods)))
        .has_value();
}

bool WriteSummary(const UnicodeString& goods)
{
    // The shipment sums, the warehousing sums and the stock row's own all ask the item's
    // figures: one reading of its history answers them all.
    const ItemHistorySnapshot oneReading;
    ClsShipSummaryList ships;
    if (!ships.SSLoad(goods) || !AllWSList.WSLoad(goods))
        return false;
    ClsStockDataList stored;
    const bool exists = stored.LoadFromGoodTurn(goods, false) && !stored.empty();
    const nsDouble cost = exists ? stored[0].原価 : nsDouble();
    StoredSums v;
    SumsOf(goods, ships, AllWSList, cost, v);
    // The sums of the stock rows are no history: the figures just read stay for the next step.
    const WriteBesideHistories sumsOnly;
    return StoreSums(goods, v);
}

// The same for many goods numbers, their sums, costs and warehousing rows read a part at a time.
bool WriteSummaries(const std::vector<UnicodeString>& goodsNumbers)
{
    // Many goods numbers have their rows read by one pass over each table.
    HistoryPool pool;
    const bool pooled = pool.Pays(goodsNumbers.size());
    if (pooled && !pool.Read(goodsNumbers, ShipmentCondition()))
        return false;
    for (std::size_t first = 0; first < goodsNumbers.size(); first += kGoodsPerQuery) {
        const std::vector<UnicodeString> part = PartFrom(goodsNumbers, first);
        ClsShipSummaryList ships;
        StockCosts costs;
        SoleStockRows soleRows;
        if (!LoadGoodsSummariesAndCosts(ships, AllWSList, part, &costs, &soleRows, pooled ? &pool : nullptr))
            return false;
        for (const UnicodeString& g : part) {
            const auto cost = costs.find(g);
            StoredSums v;
            SumsOf(g, ships, AllWSList, cost == costs.end() ? nsDouble() : cost->second, v);
            const auto sole = soleRows.find(g);
            if (!StoreSums(g, v, sole == soleRows.end() ? std::nullopt : std::optional(sole->second.rowid)))
                return false;
        }
    }
    return true;
}

} // namespace

bool Tavrel::UpdateStockSummaryFields(const std::vector<UnicodeString>& goodsNumbers)
{
    try {
        return WriteSummaries(goodsNumbers);
    } catch (const Exception& e) {
        nsDebug::sprintf(u"summary update failed: %s", e.Message);
        return false;
    }
}

bool Tavrel::UpdateOneStockSummaryField(const ClsStockData* record, bool ownTransaction)
{
    if (record == nullptr)
        return false;
    try {
        if (!ownTransaction)
            return WriteSummary(record->品番);
        return Tavrel::WriteInTransaction(DB, [&] { return WriteSummary(record->品番); });
    } catch (const Exception& e) {
        nsDebug::sprintf(u"summary update failed: %s", e.Message);
        return false;
    }
}
