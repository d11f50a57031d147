#pragma once
// A consistent copy of a project database taken while the program keeps writing to it.
#include "platform/vcl/UnicodeString.h"

namespace backup {

// Copies the database at `source` into a new file at `target` (replacing one there) with the
// engine's online backup, a few pages at a time, so that the program's writes wait at most
// for one short step; a write between steps makes the engine start the copy over, and each
// start-over lets the steps grow, so that a busy program cannot keep the copy from ending.
// Both files are keyed with `password`. The file at `target` appears only when the copy is
// whole. Throws Exception.
void BackupDataBase(const UnicodeString& source, const UnicodeString& target, const AnsiString& password);

} // namespace backup
