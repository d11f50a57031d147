#include "app/ProjectStockLoad.h"

#include "model/Globals.h"
#include "model/OpeningSums.h"

namespace Tavrel {

bool LoadProjectStock()
{
    // The rows are read by the list that shows them, with the sums read here: an opening
    // reads the stock table and its sums once.
    Stock.clear();
    return LoadEverySum();
}

} // namespace Tavrel
