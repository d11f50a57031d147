#pragma once
// When a project was last backed up, by any kind of backup: the backup command records its
// time in the project, a start-up backup only leaves its dated folder in the backup folder,
// and a restored project holds the data of the backup it came from.
#include "app/RestoreSteps.h"
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// The time in a backup folder's name ("yyyymmddhhnnss_SYMBOL") as the store keeps times;
// 0 for a name that holds none.
double BackupNameTime(const UnicodeString& name);

// The newest of the recorded time and the backups of `symbol` among `backups`; 0 for none.
double NewestBackupTime(double recorded, const std::vector<BackupEntry>& backups, const UnicodeString& symbol);

// Records in the project `symbol` the time of the backup `backupName` its data came from.
// False when the project is not registered or its record cannot be written.
[[nodiscard]] bool RecordRestoredBackupTime(const UnicodeString& symbol, const UnicodeString& backupName);

} // namespace Tavrel
