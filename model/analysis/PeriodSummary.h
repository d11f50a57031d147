#pragma once
// The month summary (a carry-over row and twelve periods from a start month, calendar months
// or spans ending on a cut-off day) and the day summary (each day of one month): what came
// in and went out, at the stock rows' current cost, on the open project from SummaryOption.
// Goods returned to their supplier are summed apart from the shipments.
#include "foundation/nsNumber.h"

#include <vector>

struct typMonthSummary {
    int Year = 0;  // year of the period's end; the carry-over row: the start year
    int Month = 0; // month of the period's end, 1..12; 0 marks the carry-over row
    nsDouble WarehousingNum;
    nsDouble ShipmentNum;
    nsDouble WarehousingCost;
    nsDouble ShipmentCost;
    nsDouble TransferMoney;
    nsDouble GrossProfit;
    nsDouble StockMoney; // stock value at the period's end, carried from row to row
    // Goods returned to their supplier: no sale (the shipment sums leave them out), no intake;
    // their cost lowers the stock value.
    nsDouble WarehousingReturnNum;
    nsDouble WarehousingReturnCost;
};

struct typDaySummary {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    nsDouble WarehousingNum;
    nsDouble ShipmentNum;
    nsDouble WarehousingCost;
    nsDouble ShipmentCost;
    nsDouble TransferMoney;
    nsDouble GrossProfit;
    // The day's change of stock value: WarehousingCost - ShipmentCost - WarehousingReturnCost,
    // unset read as 0, plus what the day's stocktakings found more or less than the book at
    // the item's cost.
    nsDouble CostDifference;
    nsDouble WarehousingReturnNum;
    nsDouble WarehousingReturnCost;
};

namespace Tavrel {

// How the month summary finds each movement's item and its cost; both give the same sums.
enum class SummaryCostRead {
    // The scope's goods numbers and costs read once and held in memory, the movements alone
    // read by date; the join serves when a goods number has more than one stock row.
    Held,
    // Every movement joined with its stock row.
    Joined,
};

// The carry-over row and the twelve periods. False when a statement could not run; the
// list is then empty.
[[nodiscard]] bool GetMonthSummaryData(std::vector<typMonthSummary>& list,
                                       SummaryCostRead read = SummaryCostRead::Held);
// One row for each day of the month. False when a statement could not run; the list is
// then empty.
[[nodiscard]] bool GetDaySummaryData(std::vector<typDaySummary>& list);

// A ratio rounded to two decimals, with thousands separators.
UnicodeString SummaryRatioText(double ratio);
// An amount: two decimals truncated, trailing zeros trimmed, thousands separators; unset
// gives the empty text.
UnicodeString SummaryAmountText(const nsDouble& value);

} // namespace Tavrel
