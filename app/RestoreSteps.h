#pragma once
// The steps a restore takes, shared by the restore into a new project and the restore over
// a registered one: which folders of the backup folder are backups, and how a backup's
// files and settings are brought into a project.
#include "platform/vcl/UnicodeString.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace Tavrel {

// One backup in the backup folder: "yyyymmddhhnnss_SYMBOL".
struct BackupEntry {
    UnicodeString Name;     // the folder's name
    UnicodeString Symbol;   // the backed-up project's symbol
    UnicodeString Date;     // "yyyy/mm/dd" from the name
    UnicodeString Time;     // "hh:nn:ss" from the name
    QDateTime LastWrite;    // the folder's last-write time as the file system reports it
};

// A backup's folder name: digits in its first 14 characters and its first underscore
// right after them; the rest is the symbol. Nothing for any other name.
std::optional<BackupEntry> ParseBackupName(const UnicodeString& name);

// The list's order: newer last-write time first (<0: a before b, >0: after, 0: equal).
int CompareBackupEntries(const BackupEntry& a, const BackupEntry& b);

// The backups in `backupDir` (folders only), newest first; backups written at the same
// time keep the order of their names.
std::vector<BackupEntry> ListBackupEntries(const UnicodeString& backupDir);

// Whether a copy of the program holds the project in `projectDir` open; a lock file that
// no copy holds is stale and is deleted here. `lockFileFound` tells whether one was there.
bool IsProjectLocked(const UnicodeString& projectDir, bool* lockFileFound = nullptr);

enum class RestoreResult {
    Done,          // files copied, settings imported (or the backup had none)
    CopyFailed,    // the backup's files are not all in the project; nothing imported
    Locked,        // the copy brought a lock file that a copy of the program holds
    ImportRefused, // files copied, the settings file could not be read or imported
};

// Copies the backup folder `source` over the project folder `projectDir`, removes a lock
// file that came along, and brings the backup's settings ("item.dat", rewritten in place)
// back under `newSymbol`: keys at or under the backup's own key move under the new key
// keeping the rest of their path; NAME (when `newName` is given) and DIR of the project's
// own key take the new values; keys outside it and deletions are dropped.
// `reason` (when given) says why a step failed.
RestoreResult RestoreBackupInto(const UnicodeString& source, const UnicodeString& projectDir,
                                const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                                const std::optional<UnicodeString>& newName, UnicodeString* reason = nullptr);

// The rewrite alone: the settings file as it is to be imported; false when it is not a
// settings export.
bool RewriteItemDat(const UnicodeString& file, const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                    const std::optional<UnicodeString>& newName, const UnicodeString& newDir, UnicodeString* reason = nullptr);

} // namespace Tavrel
