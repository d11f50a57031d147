#pragma once
// The one SELECT on 在庫データ from which the stock list is filled: the given folder and
// the current condition Srchs (model/Globals.h), with the list's sort settings. Access SQL:
// LIKE patterns use "*", and texts are quoted with their apostrophes doubled, so the
// user's own wildcards keep their meaning.
#include "model/StockFolderData.h"

namespace Tavrel {

// A null folder lists the root.
UnicodeString MakeSrchSQL(const ClsStockFolderData* folder);

} // namespace Tavrel
