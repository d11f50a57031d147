#pragma once
// The words for a stock row that another copy of the program deleted, or renamed, since this
// copy read it: one text for every command that finds its row gone.
#include "platform/vcl/UnicodeString.h"

#include <optional>
#include <vector>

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

// Of the goods numbers, those whose rows this copy read into its list (`Stock`) outside the
// trash box and which another copy has moved into it since (`TrashedSinceRead`), as the list
// names them; nullopt when the file cannot be read. Inside a commit, the one check that a row
// acted on as this copy read it is still where it may be acted on: every movement's commit
// (`CommitMovement`) and every move into a folder asks it.
[[nodiscard]] std::optional<std::vector<UnicodeString>> RowsTrashedSinceRead(const std::vector<UnicodeString>& goodsTurns);

} // namespace Tavrel
