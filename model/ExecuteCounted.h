#pragma once
// A statement on the project database whose outcome the caller must know: the wrapper's
// Execute answers false both for a refused statement and for one that changed no row,
// which a rewrite must tell apart (emptying an empty table is no failure).
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// Runs one statement on DB: the number of rows it changed, or -1 when no database is open
// or the engine refused it. The text passes through CP932 on its way, as every statement.
long long ExecuteCounted(const UnicodeString& sql);

} // namespace Tavrel
