#pragma once
// The stored summary columns of a project whose rows an earlier reckoning wrote keep their
// figures until the item next moves, and the searches read them: the 在庫金額 of the intake's
// own costs less the shipped quantity at today's cost, the 出庫数 and sales money of an item
// with goods returned to their supplier. The first opening of such a project works them out
// again, once.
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

// The per-project flag that says the stored summary columns of the open project's items with
// goods returned to their supplier follow the one reckoning of those: 出庫数 counts what left
// the stock, returns too, and the sales money leaves them out. Earlier versions stored one of
// the two otherwise, and the row kept it until the item next moved.
inline constexpr const char16_t* kReturnSumsFixed = u"RETURNSUMSFIXED";

// With that flag of the open project off: stores again, through the summary update, the
// summary columns of every item that has goods returned to their supplier, all in one
// transaction or none, then sets the flag. True when the flag was on or is now; false, the
// flag left off for the next opening, as FixStoredStockValuesOnce.
[[nodiscard]] bool FixStoredReturnSumsOnce();

} // namespace Tavrel
