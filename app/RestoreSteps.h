#pragma once
// The steps a restore takes, shared by the restore into a new project and the restore over
// a registered one: which folders of the backup folder are backups, and how a backup's
// files and settings are brought into a project.
#include "platform/vcl/UnicodeString.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

class ClsAnkenData;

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
    Done,          // files copied and checked, settings imported (or the backup had none)
    AddFailed,     // the new project's folder could not be made; nothing copied
    CopyFailed,    // the backup's files are not all in the project; nothing imported
    CheckFailed,   // the backup, or its copy, does not hold the project's data; nothing imported
    Locked,        // the copy brought a lock file that a copy of the program holds
    ImportRefused, // files copied and checked, the settings file could not be read or imported
};

// The box of CopyFailed (%s: the project restored into); the reason goes behind its details.
inline constexpr char16_t kRestoreCopyFailedBox[] =
    u"復帰先在庫案件[%s]へのバックアップデータのコピーに失敗しました。残り容量や書き込み権限などをチェックしてください。";

// The box of CheckFailed (%s: the project restored into); the reason goes behind its details.
inline constexpr char16_t kRestoreCheckFailedBox[] =
    u"バックアップデータが不完全か壊れているため、復帰先在庫案件[%s]への復帰を中止しました。";

// What a project folder must hold to count as restored: the database "tvpro.mdb", opening with
// the project's key and passing the engine's quick check, and the image folder "IMAGE"; with
// `imagesFrom` (a backup folder) every file of its IMAGE folder, at its size, in the project's.
// Empty when all is there; otherwise which of these failed.
UnicodeString CheckProjectData(const UnicodeString& dir, const UnicodeString& imagesFrom = {});

using RestoreStep = std::function<RestoreResult()>;
using RestoreStepRunner = std::function<RestoreResult(const RestoreStep&)>;

// Checks the backup folder `source` (nothing is copied from a backup that does not hold a
// project's data), copies the project folder `projectDir` beside it and the backup over that
// copy, removes a lock file that came along, checks the copy, and only then lets the copy
// take the project folder's place; any failure leaves the project as it was. Then brings
// the backup's settings ("item.dat", rewritten in place) back under `newSymbol`: keys at or
// under the backup's own key move under the new key keeping the rest of their path; NAME
// (when `newName` is given) and DIR of the project's own key take the new values; keys
// outside it and deletions are dropped. `reason` (when given) says why a step failed;
// `runCopy` as for the restore as a new project below.
RestoreResult RestoreBackupInto(const UnicodeString& source, const UnicodeString& projectDir,
                                const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                                const std::optional<UnicodeString>& newName, UnicodeString* reason = nullptr,
                                const RestoreStepRunner& runCopy = {});

// Where a restore over the project in `projectDir` stages its copy, and where the project
// waits while the copy takes its place: hidden folders beside it.
QString StagedRestoreFolder(const UnicodeString& projectDir);
QString PreviousProjectFolder(const UnicodeString& projectDir);
// What a restore over the project that was cut off left: the staged copy goes, and a
// project left aside between the two renames comes back.
void RecoverCutOffRestore(const UnicodeString& projectDir);

// The restore as a new project `rec` (not registered yet): its folder made from the template,
// the backup copied over it and checked, and only then the project registered and the
// backup's settings brought under its symbol. Until it is registered a failure, or a restore
// cut off (cleared by the next try at the same folder), leaves neither a registration nor
// anything copied. ImportRefused leaves the project registered with its data.
// `runCopy`, when given, runs the copy and its check, the long part (a dialog runs it behind
// its wait); the registration and the settings stay with the caller's thread.
RestoreResult RestoreBackupAsNewProject(const UnicodeString& source, ClsAnkenData& rec, const UnicodeString& backupSymbol,
                                        UnicodeString* reason = nullptr, const RestoreStepRunner& runCopy = {});

// The rewrite alone: the settings file as it is to be imported; false when it is not a
// settings export.
bool RewriteItemDat(const UnicodeString& file, const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                    const std::optional<UnicodeString>& newName, const UnicodeString& newDir, UnicodeString* reason = nullptr);

} // namespace Tavrel
