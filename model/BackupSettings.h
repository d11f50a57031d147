#pragma once
// The program-wide backup settings of section STANDARD: the folder that receives backups
// and how often opening a project starts the backup program.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// MANAGE_BACKUPDIR; DefaultBackupDir() when none is set.
UnicodeString LoadBackupDir();
void SaveBackupDir(const UnicodeString& folder);
// "tv_backup" in the home folder.
UnicodeString DefaultBackupDir();
// Makes the default backup folder when the setting still names it and it is missing, so
// that a new user's first opening has a folder to back up into. A folder that cannot be
// made is left to the caller's own check of the backup folder to report.
void MakeDefaultBackupDir();

// INTERVALOFBACKUP: 1 at most once a day, any other value at every opening; 0 when unset.
int LoadIntervalOfBackup();
// Stored when it differs from the value the person was shown (or none is stored), so that a
// dialog that left it alone keeps what another copy stored meanwhile.
void SaveIntervalOfBackup(int shown, int interval);

} // namespace Tavrel
