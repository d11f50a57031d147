/*
 * Rereads one goods number's row from the database and holds its count against an earlier one.
 * StockCountNow and StockCountStill both go through StockRowNow, so a missing row comes out as
 * nullopt, distinct from an unset or changed count.
 */
#include "model/StockCountCheck.h"

#include <cmath>

namespace Tavrel {

std::optional<ClsStockData> StockRowNow(const UnicodeString& goodsTurn)
{
    // A list of its own: the program's lists are not touched.
    ClsStockDataList reader;
    ClsStockData record(goodsTurn);
    if (!reader.ReloadStockData(&record, true))
        return std::nullopt;
    return record;
}

std::optional<nsDouble> StockCountNow(const UnicodeString& goodsTurn)
{
    const std::optional<ClsStockData> row = StockRowNow(goodsTurn);
    if (!row)
        return std::nullopt;
    return row->在庫数;
}

std::optional<bool> StockCountStill(const UnicodeString& goodsTurn, const nsDouble& answered)
{
    const std::optional<ClsStockData> row = StockRowNow(goodsTurn);
    if (!row)
        return std::nullopt;
    return StockCountIs(*row, answered);
}

bool StockCountIs(const ClsStockData& row, const nsDouble& answered)
{
    const nsDouble& now = row.在庫数;
    // Unset against 0 is a difference. Otherwise 1.23456 and 1.2346 both round to 12346 and match.
    if (now.IsNull() || answered.IsNull())
        return now.IsNull() == answered.IsNull();
    // Counts are stored to four decimals.
    return std::round(now.value * 10000.0) == std::round(answered.value * 10000.0);
}

} // namespace Tavrel
