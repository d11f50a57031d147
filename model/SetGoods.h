#pragma once
// Statements of the set-goods and stock-add commands that no list method covers: the
// purchase date of one stock row, and the stock rows whose goods number or trade name
// contains a typed text.
#include "platform/vcl/UnicodeString.h"

class ClsStockDataList;

namespace Tavrel {

// Sets 仕入日 of the goods number's row of 在庫データ, in a transaction of its own (a
// savepoint inside a caller's). False when no row was changed or the engine refused.
[[nodiscard]] bool UpdateStockingDay(const UnicodeString& goodsTurn, const UnicodeString& day);

// Replaces the list by the rows of 在庫データ, the trash included, whose goods number (or
// trade name) contains the text as typed: its wildcards stand for themselves. Ordered by
// goods number, with the sums already loaded. False, the list empty, when the query fails.
[[nodiscard]] bool LoadStockContaining(ClsStockDataList& list, bool byTradeName, const UnicodeString& text);

// The latest date among every 入庫履歴 row of the goods number, whatever the search's date
// bounds; empty when it has none. False when the query cannot be read.
[[nodiscard]] bool GetLatestWarehousingDay(const UnicodeString& goodsTurn, UnicodeString& day);

} // namespace Tavrel
