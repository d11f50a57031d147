#include "model/OpeningSums.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/nsDAO.h"
#include "model/FileStamp.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"

#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

std::optional<FileStamp>& Noted()
{
    // The file as it was when the sums were read.
    static std::optional<FileStamp> noted;
    return noted;
}

} // namespace

bool LoadEverySum()
{
    Noted().reset();
    // Stamped before the reading: a commit of another copy while it reads is not taken as read.
    const std::optional<FileStamp> before = FileStampNow();
    // A stock table that cannot be read shows at its first row; the rows themselves are read
    // by the list that shows them.
    if (!ReadCellRows(DB, u"SELECT 品番 FROM "_qs + kStockTable + u" LIMIT 1"_qs, [](const CellTitles&) {}, [](const CellRow&) {}))
        return false;
    if (!LoadQuickSummaries(AllSSList, AllWSList) || !getInventoryGoodTurns(InventoryList))
        return false;
    const std::vector<UnicodeString> counted(InventoryList.begin(), InventoryList.end());
    // A history that cannot be read keeps the quick sums of those goods, as a stored row
    // would: the load goes on, and the main window reads every sum again at its showing.
    if ((counted.empty() || LoadGoodsSummaries(AllSSList, AllWSList, counted)) && FileStampNow() == before)
        Noted() = before;
    return true;
}

bool TakeEverySumRead()
{
    const std::optional<FileStamp> noted = std::exchange(Noted(), std::nullopt);
    return noted && noted == FileStampNow();
}

} // namespace Tavrel
