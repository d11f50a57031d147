#pragma once
// The ABC analysis: one measure summed per trade name, the names ordered by their sums, with
// running sums and shares for the A, B and C groups. Runs on the open project from
// SummaryOption (measure, scope, date range).
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <vector>

struct typABCInfo {
    UnicodeString Name;  // trade name
    nsDouble Value;      // the measure's sum for the name
    nsDouble TotalValue; // running sum of Value down to this row
    nsDouble Ratio;      // share of the row in percent
    nsDouble TotalRatio; // cumulative share in percent
};

namespace Tavrel {

// The measures, in the order of SummaryOption.ABCItem.
enum ABCMeasure : int {
    abcStockMoney,
    abcNumberRemain,
    abcShipmentMoney,
    abcNumberDelivery,
    abcFee,
    abcPlusGrossProfit,
    abcMinusGrossProfit,
    abcMeasureCount
};

// The statement for the current options; empty when ABCItem names no measure.
UnicodeString ParetoAnalysisSQL();
// On success `list` holds the analysis and the answer is true; when the statement cannot be
// run (or ABCItem names no measure) false, with `list` as it was.
[[nodiscard]] bool GetParetoAnalysisData(std::vector<typABCInfo>& list);
// The display name of the measure's column, which heads the value columns.
UnicodeString ABCMeasureDispName(int abcItem);

} // namespace Tavrel
