#pragma once
// Indexes on the goods-number columns by which every read and write of one item finds its
// rows (在庫データ, 販売データ and 入庫履歴 by 品番, 群体マスタ by 親品番 and 子品番), so that
// working on one item costs the same in a project of any size. Indexes change no column:
// a project file with them stays readable as before. Every opening makes those missing.
namespace Tavrel {

// Creates whichever of the indexes the open project lacks; false when one could not be
// made (the project then works as before, only slower).
[[nodiscard]] bool EnsureGoodsTurnIndexes();

} // namespace Tavrel
