#pragma once
// The program-wide backup settings of section STANDARD: the folder that receives backups
// and how often opening a project starts the backup program.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// MANAGE_BACKUPDIR; "tv_backup" in the home folder when none is set.
UnicodeString LoadBackupDir();
void SaveBackupDir(const UnicodeString& folder);

// INTERVALOFBACKUP: 1 at most once a day, any other value at every opening; 0 when unset.
int LoadIntervalOfBackup();
void SaveIntervalOfBackup(int interval);

} // namespace Tavrel
