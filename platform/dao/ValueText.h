#pragma once
// Database values as texts, the same on every machine whatever its locale.
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <string>

namespace dao {

// Null and empty give "", whole numbers their digits, reals fixed-point without exponent
// (the shortest text that reads back the same), texts themselves.
UnicodeString ValueText(const Variant& value);

// A currency amount: fixed-point, at most four decimals, no trailing zeros.
UnicodeString MoneyText(double amount);

// The same texts as ASCII bytes, for readers that want narrow text.
std::string RealTextA(double value); // "" when not finite, as ValueText gives
std::string MoneyTextA(double amount);

} // namespace dao
