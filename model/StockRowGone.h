#pragma once
// The words for a stock row that another copy of the program deleted, or renamed, since this
// copy read it: one text for every command that finds its row gone.
#include "platform/vcl/UnicodeString.h"

#include <optional>

class ClsStockData;

namespace Tavrel {

// "指定の品番[goodsTurn]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。", the goods
// number under its display name.
UnicodeString StockRowGoneText(const UnicodeString& goodsTurn);

// "選択された履歴は他のTavrelによって取り消されました。": a history row another copy cancelled
// since this copy showed it, its item still stored.
UnicodeString HistoryRowGoneText();

// The words for a history row of the goods number that a command found stored no more: the
// stock row's when the item went with it, else the history row's. Read inside the commit that
// found the row gone, and shown after it ended.
UnicodeString HistoryRowGoneTextOf(const UnicodeString& goodsTurn);

// Whether the file holds a stock row of the goods number now (compared as the store compares
// goods numbers); nullopt when it cannot be read. Inside a commit, the check that the row the
// window showed is still there.
[[nodiscard]] std::optional<bool> StockRowStored(const UnicodeString& goodsTurn);

// Whether the row the stock list shows (`shown`, known by its goods number) is still there for
// a command on it: false also when another copy moved it into the trash box since a list
// outside the trash showed it (for a command of a live list, a row deleted:
// `TrashedSinceShown`, judged by the list, not by the folder `shown` holds); nullopt when it
// cannot be read. Inside a commit, the check that the row the window showed is still there.
[[nodiscard]] std::optional<bool> ShownStockRowStored(const ClsStockData& shown);

} // namespace Tavrel
