#pragma once
// The stock count a question was answered on, held to the commit: a question to the person
// is asked before the transaction from a count read just before it, and the commit, once it
// holds the file, finds out whether another copy moved that count meanwhile. The stock row
// read the same way gives a commit the other figures it counts with (a shipment's 原価).
#include "foundation/nsNumber.h"
#include "model/StockData.h"
#include "platform/vcl/UnicodeString.h"

#include <optional>

namespace Tavrel {

// The goods number's stock row as it reads now with the sums of its history, read into a
// record of its own (the program's lists are not touched). None when the row is stored no
// more or cannot be read.
[[nodiscard]] std::optional<ClsStockData> StockRowNow(const UnicodeString& goodsTurn);

// The goods number's 在庫数 as its stock row reads now with the sums of its history (as the
// lists show it). None when the row is stored no more or cannot be read. It is the count
// ClsStockDataList::ReloadStockData with the sums leaves in a record, so a record just so
// reread holds the count this check compares.
[[nodiscard]] std::optional<nsDouble> StockCountNow(const UnicodeString& goodsTurn);

// Whether that count is still `answered` (two unset counts are alike). None as above.
[[nodiscard]] std::optional<bool> StockCountStill(const UnicodeString& goodsTurn, const nsDouble& answered);

// Whether the count of a stock row read by StockRowNow is `answered`, as StockCountStill
// compares it: a commit that needs more of the row than its count reads it once.
[[nodiscard]] bool StockCountIs(const ClsStockData& row, const nsDouble& answered);

} // namespace Tavrel
