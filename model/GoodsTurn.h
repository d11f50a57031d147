#pragma once
// Goods numbers as such: whether one is in use, all of them, and renaming one across the
// project's tables. Stepping and proposing numbers are members of ClsStockDataList.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// Whether 在庫データ has a row with the goods number. A query that cannot be read answers
// true: a number that cannot be checked is never offered as free.
[[nodiscard]] bool ChkSameGoodsTurn(const UnicodeString& goodsNumber);
[[nodiscard]] bool CheckGoodsTurnExsist(const UnicodeString& goodsNumber);
// Every goods number of 在庫データ, ascending by UTF-16 code units; false (out empty) when
// the query fails.
[[nodiscard]] bool GetAllGoodsTurn(std::vector<UnicodeString>& out);
// Renames a goods number in 在庫データ, 販売データ, 入庫履歴 and in both columns of
// 群体マスタ, in one transaction, then loads the renamed row into Stock (appended, or
// refreshed when held). False, nothing changed, when any statement is refused.
[[nodiscard]] bool ChangeGoodsTurn(const UnicodeString& oldNumber, const UnicodeString& newNumber);
// A goods number as the forms store it: look-alikes taken ("〜" as "～") and its letters,
// ASCII and full-width, in upper case. The store compares goods numbers blind to the case of
// exactly those letters, so a number typed or pasted in lower case would otherwise stand
// beside the same number in upper case as a second item sharing its history.
UnicodeString GoodsTurnAsStored(const UnicodeString& typed);
// Whether the goods number is a component of some set goods.
[[nodiscard]] bool IsColonyCell(const UnicodeString& goodsNumber);

} // namespace Tavrel
