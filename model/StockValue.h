#pragma once
// An item's stock value: its stock at the cost its stock row holds. The list, the stored
// summary column, the docked form, the summaries and the prints all take it from here, so
// that one item shows one value whatever mix of movements (a stocktaking among them) led to
// its stock.
#include "foundation/nsNumber.h"

namespace Tavrel {

// The value of count at cost a unit: unset when the cost is; an unset count is none in stock.
nsDouble StockValue(const nsDouble& cost, const nsDouble& count);

// An amount as the stored summary columns hold it: two decimals, truncated, trailing zeros
// trimmed; empty when unset.
UnicodeString StoredAmountText(const nsDouble& amount);

} // namespace Tavrel
