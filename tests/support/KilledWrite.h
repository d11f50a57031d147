#pragma once
// What a program killed in the middle of a write leaves: a hot rollback journal.
#include "platform/vcl/UnicodeString.h"

namespace testing_support {

// Runs `update` on the database in a child process that is killed before it commits, once
// the engine has put changed pages into the file (a small page cache makes it spill): the
// journal beside the database is hot. False when the child did not end so or left no journal.
[[nodiscard]] bool KillInsideAWrite(const QString& databasePath, const AnsiString& key, const char* update);

} // namespace testing_support
