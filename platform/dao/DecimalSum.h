#pragma once
// SUM as Access adds currency: the values' decimal texts are added exactly, so that
// 0.7 + 0.1 is 0.8 and not 0.7999999999999999.
struct sqlite3;

namespace dao {

// Replaces sum() on a connection; false on failure.
[[nodiscard]] bool RegisterDecimalSum(sqlite3* db);

} // namespace dao
