#pragma once
// How the goods master list shows and filters its records: the stock-list column behind
// each of the 19 list columns (its title, its meaning), a record's cell text per column,
// and the twelve search fields.
#include "model/FldDef.h"
#include "model/masters/GoodsMaster.h"

#include <array>

namespace Tavrel {

inline constexpr int kGoodsMasterColumns = 19;
inline constexpr int kGoodsMasterSearchFields = 12;

// The stock-list column id (DSets) with the meaning of goods master column `id` (0 to 18).
DFldDef GoodsMasterStockColumn(int id);
// Its display name, which titles the list column and labels the inputs.
UnicodeString GoodsMasterColumnTitle(int id);

// A price as the list and the edit form show it: two decimals, truncated, trailing zeros
// removed, thousands separators; unset gives the empty text.
UnicodeString GoodsMasterPriceText(const nsDouble& price);
// The cell text of column `id`: texts as stored, photo columns the reference, prices as above.
UnicodeString GoodsMasterCellText(const typGoodsMasterData& record, int id);
// The photo reference of photo column `id` (16 to 18), empty for any other column.
UnicodeString GoodsMasterPhotoRef(const typGoodsMasterData& record, int id);

// The search fields in the order of the window: 商品ID, 商品名, 商品説明, URL, 備考,
// 追加１ to 追加４, 保管場所, 仕入先, 担当者.
using GoodsMasterSearch = std::array<UnicodeString, kGoodsMasterSearchFields>;
// The stock-list column each search field is labelled by.
DFldDef GoodsMasterSearchColumn(int field);
// Whether the record passes every field (each trimmed, case-sensitive): the goods ID begins
// with the first field, every other field occurs in its text. An empty field passes all.
bool MatchesGoodsMasterSearch(const typGoodsMasterData& record, const GoodsMasterSearch& search);

} // namespace Tavrel
