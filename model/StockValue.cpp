/*
 * Prices a count at a unit cost and turns amounts into the text that is stored.
 */
#include "model/StockValue.h"

namespace Tavrel {

nsDouble StockValue(const nsDouble& cost, const nsDouble& count)
{
    if (cost.IsNull())
        return {};
    return cost.value * (count.IsNull() ? 0.0 : count.value);
}

UnicodeString StoredAmountText(const nsDouble& amount)
{
    return amount.ToStr(2, vtTruncate, true);
}

} // namespace Tavrel
