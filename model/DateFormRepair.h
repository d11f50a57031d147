#pragma once
// Dates and times an earlier take-over of the free edition's data stored as the old files
// wrote them ("2026/1/5"), or a time written "9:05": every sum, order and period of the program
// compares dates and times as it writes them ("yyyy/mm/dd", "hhnnss"), and reads such a row
// out of its place. The first opening of such a project writes them again in the program's own
// form, once.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The per-project flag, under the project's section of the per-project options, that says the
// stored dates and times of the open project are in the program's own form.
inline constexpr const char16_t* kDateFormsFixed = u"DATEFORMSFIXED";

// With that flag of the open project (SelectAnken) off: in one transaction, which claims the
// write lock before it reads, rewrites in the program's own form every date of 入庫履歴,
// 販売データ and 在庫データ (仕入日, 初回仕入日) and every time of the two histories that the
// imports' reading reads as a date or time stored in another form, and stores again the summary
// columns of the items whose history rows changed; a text that is no date or time, a history
// row without a goods number (no item's), and every other cell, stay as they are. Then sets
// the flag. True when the flag was on or is now; false, the flag left off for the next opening
// and nothing changed, when a row could not be read or written, or the flag could not be
// stored (the rows are then in place, and the next opening finds nothing to change).
[[nodiscard]] bool FixStoredDateFormsOnce();

} // namespace Tavrel
