#pragma once
// The display name of a saved search condition (the caption of its search button), read
// and written alone, without touching the condition's criteria.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The trimmed name, or the empty text unless exactly one row holds the search ID.
UnicodeString GetSrchCondName(const UnicodeString& searchId);

// Stores the name for the search ID, adding a row that holds only the ID and the name when
// there is none. Several rows under one ID, which read as no condition, are all replaced by
// such a row; the ID's condition as this desk knows it is then the empty one
// (NoteSrchCondStoredEmpty). Everything in one transaction, the rows read inside it; false,
// with nothing written, when the read, a statement or the commit failed.
[[nodiscard]] bool SetSrchCondName(const UnicodeString& searchId, const UnicodeString& name);

} // namespace Tavrel
