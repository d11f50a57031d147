#pragma once
// The words for a stock row that another copy of the program deleted, or renamed, since this
// copy read it: one text for every command that finds its row gone.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// "指定の品番[goodsTurn]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。", the goods
// number under its display name.
UnicodeString StockRowGoneText(const UnicodeString& goodsTurn);

} // namespace Tavrel
