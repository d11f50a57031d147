#pragma once
// The stored forms of a movement row (販売データ, 入庫履歴) in which the engine reads its values as
// the rows' own reading does: the same order of dates and times, the same kind, the same amount
// to the last bit. An item's sums are left to the engine only where every row of the item is in
// these forms; a value in any other form (a date an older file or another tool wrote, a single
// blank, a fractional kind, text in a number column) leaves them to the rows' own reading.
// Each table has an index of its rows in other forms alone, so that whether an item has one is
// one look-up, not a test of every row each time its sums are read.
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

namespace Tavrel {

// The kinds (種別) the program writes a row of 販売データ with (shipment, return, division of a
// set, component) and a row of 入庫履歴 with (warehousing, take-back, stocktaking, composition,
// return to stock).
inline constexpr int kShipmentRowKinds[] = {2, 3, 6, 7};
inline constexpr int kWarehousingRowKinds[] = {0, 1, 4, 5, 8};

// An amount below this in size, a whole number of sixteenths, is written out by the engine in
// at most fourteen digits and read back as itself; and any sum of fewer than kPlainRowsBelow of
// them, added in any order, stays below 2^49 and is exact in a double.
inline constexpr double kPlainAmountBelow = 1073741824.0; // 2^30
inline constexpr std::int64_t kPlainRowsBelow = 524288;   // 2^19

// The condition that a row of 販売データ (shipments) or of 入庫履歴 holds a value in none of the
// plain forms, which are:
//   種別     unset, or a whole number of the table's kinds;
//   amounts  unset, or a number (no text) that is a whole number of sixteenths below the bound;
//   date     unset, empty, or YYYY/MM/DD in ASCII digits;
//   時刻     unset, empty, or hhnnss in ASCII digits, as the program writes it.
// The table's index of other forms holds the rows of this condition alone, so only a statement
// naming it (with the goods number) reads that index.
UnicodeString OtherFormCondition(bool shipments);

// The same forms of a date and a time as a reader reads them (unset as the empty text).
bool IsPlainDate(QStringView date);
bool IsPlainTime(QStringView time);

} // namespace Tavrel
