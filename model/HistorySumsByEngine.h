#pragma once
// One goods number's summary sums (those ClsShipSummaryList::SSLoadGoods and
// ClsWareSummaryList::WSLoadGoods give) summed by the engine, without handing its history's rows
// over one by one: one aggregate statement instead of the item's whole history read into
// memory and merged. They are taken only where they are the merged history's sums to the last
// bit: every row of the item in the plain forms of foundation/dao/HistoryRowForms.h (dates,
// times, kinds and amounts the engine orders, tells apart and adds as the rows' own reading
// does), fewer rows than the bound that keeps every sum exact, the last stocktaking dated and
// tied with no other warehousing row (whose order the engine alone would break), no row under
// another spelling of the goods number, and at most one stock row, spelt alike.
// Otherwise the caller reads the history itself.
#include "model/HistoryAmounts.h"
#include "model/StockSummary.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Tavrel {

// Amounts are summed in sixteenths: a whole number of sixteenths (a whole yen, a half, a quarter)
// is exact in a double, and so is every sum of them below the bound the sums keep to.
inline constexpr int kSixteenths = 16;

// A sum of amounts in sixteenths, with how many of them were set: unset while none is, as
// SumOf adds.
struct SixteenthsSum {
    std::int64_t total = 0;
    std::int64_t set = 0;

    [[nodiscard]] nsDouble Value() const
    {
        return set == 0 ? nsDouble() : nsDouble(static_cast<double>(total) / kSixteenths);
    }
};

// What the engine summed of one goods number's history, kept so that a row written later can
// be taken in (or out) without summing again.
class HistorySumsByEngine {
public:
    // Sums the goods number's history; false when the engine's sums would not be the merged
    // history's (see above) or the statement could not be read: the history's own reading then
    // tells the sums, or the fault, as it always did.
    [[nodiscard]] bool Sum(const UnicodeString& goodsNumber);

    // A row of the goods number stored (sign +1) or taken away (sign −1) since, as its reader
    // reads it. False, the sums to be read again, where the row makes them no longer the
    // engine's to tell: a date, a time or an amount in no plain form, a stocktaking that may
    // not be the last, a warehousing row beside the last stocktaking.
    [[nodiscard]] bool TakeIn(const HistoryAmounts& row, int sign);

    // The entries the loads give the goods number: a shipment entry when a shipment of it meets
    // the shipment condition, a warehousing entry when it has a warehousing row; none without a
    // stock row.
    void Entries(const UnicodeString& goodsNumber, std::vector<ClsShipSummary>& ships,
                 std::vector<ClsWareSummary>& wares) const;

private:
    // Sum's reading of the statement: the sums, or false as Sum tells it.
    [[nodiscard]] bool SumRead(const UnicodeString& sql, const UnicodeString& goodsNumber);

    bool stockRow_ = false;
    // The last stocktaking's date, time and count, when there is one.
    std::optional<std::pair<UnicodeString, UnicodeString>> lastStocktaking_;
    nsDouble stocktakingCount_;
    // The latest day of any row, and the latest time of a row on that day (empty without
    // rows): a new last stocktaking later than both comes after every row.
    UnicodeString latestDate_;
    UnicodeString latestTime_;
    // Shipments: what left the stock after the last stocktaking, and the sales money of all.
    SixteenthsSum shipped_, grossProfit_, salesPrice_, fee_, transferAmount_, shipmentExpense_;
    std::int64_t countedShipments_ = 0;
    // Warehousing rows after the last stocktaking, and how many rows there are in all.
    SixteenthsSum warehoused_;
    std::int64_t warehousingRows_ = 0;
    // The rows of both kinds: while below the bound every partial sum is exact.
    std::int64_t rows_ = 0;
};

} // namespace Tavrel
