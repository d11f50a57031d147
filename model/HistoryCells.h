#pragma once
// What a history grid shows of a merged row: the text of each history column.
#include "platform/vcl/UnicodeString.h"

class ClsWSHistory;

namespace Tavrel {

// The name of the row's kind: 合成, 棚卸, 取戻, 還元 or 入庫 for a warehousing row; 部品, 返品,
// 分解 or 出庫 for a shipment row.
UnicodeString HistoryKindText(const ClsWSHistory& row);

// The text of one history column (an OFldDef id) for the row; numbers with two decimals
// truncated, trailing zeros dropped and thousands separators, an unset number empty;
// 入庫金額 and 出庫金額 are cost times quantity, an unset factor counting as 0. A column that
// does not belong to the row's side, or an unknown id, gives the empty text.
UnicodeString HistoryCellText(const ClsWSHistory& row, int column);

} // namespace Tavrel
