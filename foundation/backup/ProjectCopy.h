#pragma once
// The one way a project folder is backed up, by the backup program and by the project
// window's backup command alike: the folder's files copied as they are, the database
// copied by the engine so that a copy of the program writing to it meanwhile does no harm.
#include "platform/vcl/UnicodeString.h"

namespace backup {

class StagedBackup;

// Copies the project folder `source` into the backup's working folder: first the database
// "tvpro.mdb" with the engine's online backup, keyed with the project password, then every
// file and sub-folder but the database's lock file and journals and the new files a cut-off
// compaction left (a file gone meanwhile passed over). The backup's own working folder and its lock file, wherever the project reaches
// them, are left out. A journal a cut-off write left is played back first. Throws Exception
// naming what could not be done; a project without its database is not copied whole.
void CopyProjectFolder(const UnicodeString& source, const StagedBackup& backup);

} // namespace backup
