#pragma once
// Database values as texts, the same on every machine whatever its locale.
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

namespace dao {

// Null and empty give "", whole numbers their digits, reals fixed-point without exponent
// (the shortest text that reads back the same), texts themselves.
UnicodeString ValueText(const Variant& value);

// A currency amount: fixed-point, at most four decimals, no trailing zeros.
UnicodeString MoneyText(double amount);

} // namespace dao
