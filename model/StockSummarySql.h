#pragma once
// The SQL text of the summary sums: the conditions a shipment or a warehousing meets to be
// summed, and the grouped query that sums them per goods number.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// The condition a shipment meets to be summed (the date range and destination prefix of the
// search condition, when the options ask for them); empty when every shipment is.
UnicodeString ShipmentCondition();
// The same for a warehousing: within the purchase dates, when the options ask for them.
UnicodeString WarehousingCondition();
// Each condition with " AND " before it, or nothing when it is empty.
UnicodeString ShipmentFilter();
UnicodeString WarehousingFilter();

// "SELECT <stock>.品番,<sums> FROM 在庫データ,<table> WHERE <join>[ AND <goods>]<filter> GROUP BY <stock>.品番"
UnicodeString GroupedSums(const UnicodeString& sums, const UnicodeString& table,
                          const std::vector<UnicodeString>& goods, const UnicodeString& filter);

// The summed columns of the shipments and of the warehousing.
const UnicodeString& ShipSumColumns();
const UnicodeString& WareSumColumns();

} // namespace Tavrel
