#pragma once
// Replacing every row of a small settings table as one change: either all the new rows
// are in place or the table keeps its old rows.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// In one transaction on DB: empties `table`, runs each INSERT, commits. False, with the
// table as it was, when the transaction cannot begin, the engine refuses any statement,
// an INSERT adds no row or the commit fails.
[[nodiscard]] bool RewriteTable(const UnicodeString& table, const std::vector<UnicodeString>& inserts);

} // namespace Tavrel
