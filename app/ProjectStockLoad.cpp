#include "app/ProjectStockLoad.h"

#include "model/Globals.h"
#include "model/WarehousingHistory.h"

#include <vector>

namespace Tavrel {

bool LoadProjectStock()
{
    if (!Stock.LoadAllGoodTurn())
        return false;
    if (!getInventoryGoodTurns(InventoryList))
        return false;
    if (InventoryList.empty())
        return true;
    // The rows were read a moment ago: instead of reading each counted good's row and
    // histories again one by one, their history sums are read together and laid over the
    // rows held.
    std::vector<ClsStockData*> counted;
    std::vector<UnicodeString> goods;
    for (ClsStockData& row : Stock)
        if (InventoryList.count(row.品番) != 0) {
            counted.push_back(&row);
            goods.push_back(row.品番);
        }
    static_cast<void>(LoadGoodsSummaries(AllSSList, AllWSList, goods)); // a failed read keeps the stored sums
    for (ClsStockData* row : counted)
        static_cast<void>(Stock.SetOneStockSummaryData(AllSSList, AllWSList, row)); // likewise
    return true;
}

} // namespace Tavrel
