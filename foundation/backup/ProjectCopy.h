#pragma once
// The one way a project folder is backed up, by the backup program and by the project
// window's backup command alike: the folder's files copied as they are, the database
// copied by the engine so that a copy of the program writing to it meanwhile does no harm.
#include "platform/vcl/UnicodeString.h"

namespace backup {

// Copies the project folder `source` into `target` (created when missing): every file and
// sub-folder but the database's lock file and journals, then the database "tvpro.mdb" with
// the engine's online backup, keyed with the project password. Throws Exception naming
// what could not be copied; a project without its database is not copied whole.
void CopyProjectFolder(const UnicodeString& source, const UnicodeString& target);

} // namespace backup
