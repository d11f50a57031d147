#pragma once
// Shipment rows read straight from the engine into a list, without a string table between.
#include "model/SalesData.h"

namespace Tavrel {

// Replaces the list by the rows the query reads (columns by their titles, as
// ClsSalesDataList::MakeListFromLtab takes them from a table). False, the list unchanged,
// when they cannot be read.
[[nodiscard]] bool ReadSalesList(const UnicodeString& sql, ClsSalesDataList& list);

} // namespace Tavrel
