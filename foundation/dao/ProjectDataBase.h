#pragma once
// Connecting the global project database DB to its engine, opening a project's
// database file (protecting an unprotected one, then upgrading its schema) and closing it.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// Gives DB a new engine; false when none can be made.
[[nodiscard]] bool ConnectDAO();

// Opens DB on the project database at `path` and brings its schema to the current
// version. False when the file is missing or cannot be opened with the project
// password (nor protected with it), or when the upgrade fails.
[[nodiscard]] bool OpenDataBase(const UnicodeString& path);

// Closes DB; false only when closing raised.
[[nodiscard]] bool CloseDataBase();

} // namespace Tavrel
