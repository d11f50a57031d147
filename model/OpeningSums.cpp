#include "model/OpeningSums.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// What the file was when the sums were read: the connection, the changes it made and the
// version the engine counts up when another connection commits.
struct DataStamp {
    const void* connection = nullptr;
    std::string changes;
    std::string version;
    bool operator==(const DataStamp&) const = default;
};

std::optional<DataStamp>& Noted()
{
    static std::optional<DataStamp> noted;
    return noted;
}

std::optional<std::string> OneValue(const char16_t* sql)
{
    std::optional<std::string> value;
    if (!ReadCellRows(DB, QString::fromUtf16(sql), [](const CellTitles&) {}, [&value](const CellRow& row) { value = row.Text(1); }))
        return std::nullopt;
    return value;
}

std::optional<DataStamp> StampNow()
{
    const std::optional<std::string> changes = OneValue(u"SELECT total_changes()");
    const std::optional<std::string> version = OneValue(u"PRAGMA data_version");
    if (!changes || !version || !DB.GetDataBase())
        return std::nullopt;
    return DataStamp{DB.GetDataBase(), *changes, *version};
}

} // namespace

bool LoadEverySum()
{
    Noted().reset();
    // A stock table that cannot be read shows at its first row; the rows themselves are read
    // by the list that shows them.
    if (!ReadCellRows(DB, u"SELECT 品番 FROM "_qs + kStockTable + u" LIMIT 1"_qs, [](const CellTitles&) {}, [](const CellRow&) {}))
        return false;
    if (!LoadQuickSummaries(AllSSList, AllWSList) || !getInventoryGoodTurns(InventoryList))
        return false;
    const std::vector<UnicodeString> counted(InventoryList.begin(), InventoryList.end());
    // A history that cannot be read keeps the quick sums of those goods, as a stored row
    // would: the load goes on, and the main window reads every sum again at its showing.
    if (counted.empty() || LoadGoodsSummaries(AllSSList, AllWSList, counted))
        Noted() = StampNow();
    return true;
}

bool TakeEverySumRead()
{
    const std::optional<DataStamp> noted = std::exchange(Noted(), std::nullopt);
    return noted && noted == StampNow();
}

} // namespace Tavrel
