#pragma once
// Indexes on the columns by which every read and write of one item finds its rows
// (在庫データ, 販売データ and 入庫履歴 by 品番, 群体マスタ by 親品番 and 子品番, 商品マスタ by
// 商品ID, a movement row by its ID and goods number), so that working on one item costs the same in a project of any size; and the
// indexes of the month and day summaries and of the ABC analysis of the movements, which hold
// the columns their sums read, so that a period's sums read the index pages of its dates
// instead of every row of the tables, and the analysis its names in order instead of sorting
// every shipment; and the index of each movement table's rows in another form than the
// program's own (foundation/dao/HistoryRowForms.h), which tells in one look-up whether the
// engine may sum an item's history.
// Indexes change no column: a project file with them stays readable as before. Every
// opening makes those missing.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// Creates whichever of the indexes the open project lacks; false when one could not be
// made (the project then works as before, only slower).
[[nodiscard]] bool EnsureGoodsTurnIndexes();

// The condition a statement names to read a summary index of `table` keyed by `column`
// (品番 of 在庫データ and 販売データ, 販売日 of 販売データ, 日付 of 入庫履歴): "table.column >= ''",
// true of every text. A summary index holds only the rows of that condition, so the engine
// takes it only for a statement that names the condition, and every other statement is
// planned as before, its rows in the order they came in. A statement may name it only where
// a null in the column keeps the row out anyway (a join on it, a date range).
UnicodeString SummaryIndexCondition(const UnicodeString& table, const UnicodeString& column);

// The kind (種別) of a stocktaking row of 入庫履歴, the rows the stocktaking index holds.
inline constexpr int kStocktakingKind = 4;

// The condition a statement names to read the stocktaking rows of 入庫履歴 (種別 4) from their
// own small index, which holds their goods number, date, time and count: the kind and the
// goods number's summary condition, so that only a statement naming both reads it.
UnicodeString StocktakingIndexCondition();

// The condition a statement names to read the whole of 販売データ in the order of 販売日, or of
// 入庫履歴 in the order of 日付 and 時刻 (`column` the first key), from an index in that order:
// "typeof(table.column) IS NOT NULL", true of every row. The engine then hands over the first
// row at once instead of sorting every row before it; every other statement, which does not
// name it, is planned as before.
UnicodeString WholeListIndexCondition(const UnicodeString& table, const UnicodeString& column);

} // namespace Tavrel
