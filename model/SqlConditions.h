#pragma once
// Conditions of the stock and movement queries that several lists build alike, every
// text in them quoted.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// A date column within inclusive bounds ("yyyy/mm/dd" texts; an empty bound is open):
// BETWEEN with both, >= or <= with one, the empty text with none.
UnicodeString DateRangeCondition(const UnicodeString& column, const UnicodeString& from, const UnicodeString& to);

// The texts as a comma-separated list of SQL literals, for an IN (...) condition.
UnicodeString QuotedSqlList(const std::vector<UnicodeString>& texts);

} // namespace Tavrel
