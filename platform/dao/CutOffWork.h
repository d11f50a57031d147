#pragma once
// What work on a database leaves beside it when the program is killed in the middle: a
// rollback journal that the engine has not played back yet, and the new files a compaction
// or a re-key was writing (Connection.h: NewFileBeside) with their own journals.
#include "platform/vcl/UnicodeString.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace dao {

// Whether a rollback journal lies beside the database: a write was cut off, or one is under
// way in another connection.
bool HasJournal(const UnicodeString& databasePath);

// Plays back the journal a cut-off write left, so that the file holds what was last committed:
// the engine does it at the first read of a connection that may write. A journal of a write
// still under way elsewhere is left to it. Nothing when there is no journal. Throws Exception
// with the engine's reason when the file cannot be written (a read-only folder) or not read
// with the key.
void RecoverJournal(const UnicodeString& databasePath, const std::optional<AnsiString>& password);

// Whether `file` is a new file that NewFileBeside makes beside the file named `of`
// ("tvpro.mdb.tavrel-new-Ab12Cd"), or the engine's journal of such a file. Earlier versions
// named them "tvpro.mdb.Ab12Cd": such a name counts only for a journal, for a file with its
// journal beside it (cut off while it was written) and for an empty one (cut off before), so
// that a file of the user's named so ("tvpro.mdb.backup") stays.
bool IsFileMadeBeside(const QFileInfo& file, const QString& of);

// Removes the new files that cut-off work left beside the database, unless a copy of the
// program has the database open (its compaction may be writing one now). The names removed;
// a file that cannot be removed is reported (vcl::ReportFailure) and left.
QStringList RemoveFilesLeftBeside(const UnicodeString& databasePath);

} // namespace dao
