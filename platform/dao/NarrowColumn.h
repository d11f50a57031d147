#pragma once
// A value of a query's current row as narrow (CP932) text, for readers that want narrow text
// only: the same text as ToNarrowString(ValueText(value)), made without the detour through
// a wide text and a Variant.
#include <string>

struct sqlite3_stmt;

namespace dao {

// `money` marks a currency column (its values as MoneyText). `out` keeps its capacity.
void NarrowColumnText(sqlite3_stmt* statement, int column, bool money, std::string& out);

// UTF-8 straight to CP932 through a converter kept per thread; false, leaving `out` in an
// unspecified state, when the text holds a character CP932 lacks or bytes that are no UTF-8.
[[nodiscard]] bool Utf8ToCp932(const char* text, size_t bytes, std::string& out);

} // namespace dao
