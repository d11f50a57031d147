#pragma once
// What a program killed in the middle of a write leaves: a hot rollback journal.
#include "platform/vcl/UnicodeString.h"

#include <functional>

namespace testing_support {

// Runs `update` on the database in a child process that is killed before it commits, once
// the engine has put changed pages into the file (a small page cache makes it spill): the
// journal beside the database is hot. False when the child did not end so or left no journal.
[[nodiscard]] bool KillInsideAWrite(const QString& databasePath, const AnsiString& key, const char* update);

// When a commit of the engine removes its journal: just before (the file holds the whole
// transaction, and the journal beside it is hot) or just after (the transaction is committed).
enum class JournalRemoval { Before, After };

// Makes the calling process kill itself at the removal of the journal of the database at
// `databasePath`, the first one at which `now` holds, whatever connection commits: a default
// file layer of the engine's own goes over the system's for the rest of the process's life. For
// the work of a ChildProcess, before it opens the database.
void KillAtJournalRemoval(const QString& databasePath, JournalRemoval when, std::function<bool()> now);

} // namespace testing_support
