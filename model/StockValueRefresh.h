#pragma once
// The stored 在庫金額 of a project whose rows an earlier reckoning wrote (the intake's own
// costs less the shipped quantity at today's cost) keeps that figure until the item next
// moves, and the searches by stock value read it. The first opening of such a project works
// every row's value out again, once.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The per-project flag, under the project's section of the per-project options, that says
// the stored stock values of the open project follow the one stock value.
inline constexpr const char16_t* kStockValueFixed = u"STOCKVALUEFIXED";

// With the flag of the open project (SelectAnken) off: stores in every stock row whose
// stored 在庫金額 differs from it the item's stock value (its stored 在庫数 at its 原価, as the
// summary update stores it), all rows in one transaction or none, then sets the flag. True
// when the flag was on or is now; false, the flag left off for the next opening, when a row
// could not be read or written, nothing then changed, or the flag could not be stored (the
// values are then in place, and the next opening finds nothing to change).
[[nodiscard]] bool FixStoredStockValuesOnce();

} // namespace Tavrel
