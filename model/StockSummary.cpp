/*
 * Works out a stock item's balance, warehoused less shipped, and either compares it with the
 * stored 在庫数 or writes it onto the record with the other sums. Both paths look up the record's 品番
 * in the two lists and share one balance helper, so they treat unset amounts alike. The lists must
 * be loaded beforehand.
 */
#include "model/StockSummary.h"

#include "model/StockData.h"
#include "model/StockValue.h"

using namespace Tavrel;

nsDouble Tavrel::SumOf(const nsDouble& a, const nsDouble& b)
{
    if (a.IsNull())
        return b;
    if (b.IsNull())
        return a;
    return a.value + b.value;
}

nsDouble Tavrel::DifferenceOf(const nsDouble& a, const nsDouble& b)
{
    if (b.IsNull())
        return a;
    if (a.IsNull())
        return -b.value;
    return a.value - b.value;
}

// ---- overlaying a record

namespace {
// No entry at all gives 0, but two entries with unset quantities give unset. Warehoused 10 and
// shipped 3 give 7; shipped 3 alone gives -3.
nsDouble Balance(const ClsShipSummary* s, const ClsWareSummary* w)
{
    if (s && w) {
        if (!w->入庫数.IsNull() && !s->出庫数.IsNull())
            return w->入庫数.value - s->出庫数.value;
        if (!w->入庫数.IsNull())
            return w->入庫数;
        if (!s->出庫数.IsNull())
            return -s->出庫数.value;
        return {};
    }
    if (w)
        return w->入庫数;
    if (s)
        return s->出庫数.IsNull() ? 0.0 : -s->出庫数.value;
    return 0.0;
}

bool SameAmount(const nsDouble& a, const nsDouble& b)
{
    // Unset matches only unset, not 0, and set amounts must be exactly equal.
    return a.IsNull() == b.IsNull() && (a.IsNull() || a.value == b.value);
}
} // namespace

bool Tavrel::StoredStockAgrees(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares,
                               const ClsStockData& record)
{
    return SameAmount(Balance(ships.GetShipSummary(record.品番), wares.GetWareSummary(record.品番)), record.在庫数);
}

void Tavrel::ApplyStockSummary(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares, ClsStockData& record)
{
    const ClsShipSummary* s = ships.GetShipSummary(record.品番);
    const ClsWareSummary* w = wares.GetWareSummary(record.品番);
    const nsDouble e = Balance(s, w);
    record.在庫数 = e;
    if (s) {
        record.粗利 = s->粗利;
        record.販売価格 = s->販売価格;
        record.振込金額 = s->振込金額;
        record.手数料 = s->手数料;
        record.出庫経費 = s->出庫経費;
        // The cast drops a fraction: 2.7 becomes 2 here, while 在庫数 keeps it.
        record.出庫数 = s->出庫数.IsNull() ? nsLong() : nsLong(static_cast<std::int32_t>(s->出庫数.value));
    } else {
        // Clearing keeps sums of an earlier call from lingering on the record.
        record.粗利 = record.販売価格 = record.振込金額 = record.手数料 = record.出庫経費 = nsDouble();
        record.出庫数 = nsLong();
    }
    if (w)
        record.TotalStockingNum = w->入庫数.IsNull() ? 0.0 : w->入庫数.value;
    // Worked out again rather than taken as stored: a value stored by an earlier reckoning
    // would show beside another for the same item.
    record.在庫金額 = StockValue(record.原価, e);
}
