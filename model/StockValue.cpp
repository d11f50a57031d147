#include "model/StockValue.h"

namespace Tavrel {

nsDouble StockValue(const nsDouble& cost, const nsDouble& count)
{
    if (cost.IsNull())
        return {};
    return cost.value * (count.IsNull() ? 0.0 : count.value);
}

} // namespace Tavrel
