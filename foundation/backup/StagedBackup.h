#pragma once
// A backup folder is written under a working name that no list of backups shows, and gets
// its own (dated) name only when it is complete: a backup killed half-way is never offered
// for a restore. A lock beside the working folder tells a backup still running from one that
// was killed (the system lets its lock go with the program); the next backup into the same
// folder removes what a killed one left.
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/WorkLock.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace backup {

class StagedBackup {
public:
    // Clears the leftovers of killed backups beside `target` and makes the working folder; an
    // empty working folder (made by the caller to see that the backup can be made) is used as
    // it is, and an empty folder at `target` becomes the working folder, so that no empty
    // backup stays listed. Throws Exception.
    explicit StagedBackup(const UnicodeString& target);
    // Removes the working folder unless the backup was completed.
    ~StagedBackup();
    StagedBackup(const StagedBackup&) = delete;
    StagedBackup& operator=(const StagedBackup&) = delete;

    // Where the backup's files are written.
    const QString& WorkFolder() const { return work_; }
    // The lock file beside the working folder, held while the backup is made.
    QString LockFile() const;

    // Gives the working folder the target's name. Throws Exception.
    void Complete();

private:
    QString target_;
    QString work_;
    std::unique_ptr<vcl::WorkLock> lock_; // the system lets go when the program dies
    bool completed_ = false;
};

// The working folder of a backup into `target`.
QString StagedBackupFolder(const UnicodeString& target);

// Removes the working folders in `backupDir` whose backup no running program holds.
void RemoveKilledBackups(const UnicodeString& backupDir);

// The names the backups in `backupDir` that a running program is writing now will have. Only
// looks: it takes no lock and makes or removes nothing.
QStringList BackupsUnderWay(const UnicodeString& backupDir);

} // namespace backup
