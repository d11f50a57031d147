#pragma once
// How the imports read a sheet's goods numbers and dates: through the same half-width step as
// a typed number, so that a cell a person wrote in full-width digits or letters means what the
// same cell in half-width means.
#include "platform/vcl/UnicodeString.h"

#include <QDate>

#include <vector>

namespace Tavrel {

// The goods number a cell names, as the store keeps goods numbers: look-alikes taken ("〜" as
// "～"), half-width, upper case, blanks around it dropped. A character the store cannot keep
// stays, for a refusal to name.
UnicodeString SheetGoodsNumber(const UnicodeString& cell);

// The date a cell gives: half-width, "-" read as "/", then year, month and day (a time after
// it read past). Invalid for an empty cell or one that holds no date.
QDate SheetDate(const UnicodeString& cell);

// A cell as the program stores a date ("yyyy/mm/dd") when SheetDate reads a date in it,
// otherwise the cell as it stands: an empty cell stays empty, a text that is no date is kept.
UnicodeString StoredDateForm(const UnicodeString& cell);
// A cell as the program stores a time of day ("hhnnss") when it holds one written "h:mm" or
// "h:mm:ss" (half-width first, as SheetDate reads), otherwise the cell as it stands.
UnicodeString StoredTimeForm(const UnicodeString& cell);

// What an end box tells of the rows stored with today's date because their `column` cell held
// no date: their count and the first lines. Empty when there were none.
UnicodeString TodayDatedNote(const UnicodeString& column, const std::vector<int>& lines);

// The notes an end box tells under its first line, one under the other, the empty ones left out.
UnicodeString JoinedNotes(const std::vector<UnicodeString>& notes);

} // namespace Tavrel
