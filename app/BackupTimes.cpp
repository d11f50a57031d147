/*
 * Works out a project's last backup time from the stamps in backup folder names, and puts such a
 * time into the project's record after a restore.
 */
#include "app/BackupTimes.h"

#include "model/AnkenRecords.h"
#include "model/BackupAge.h"

#include <QDateTime>

#include <algorithm>

namespace Tavrel {

double BackupNameTime(const UnicodeString& name)
{
    if (!ParseBackupName(name))
        return 0;
    // 20240305101500_A1 gives 5 March 2024, 10:15:00; digits that form no real date give 0.
    const QDateTime stamp = QDateTime::fromString(name.left(14), QStringLiteral("yyyyMMddHHmmss"));
    return stamp.isValid() ? DateTimeToSerial(stamp) : 0;
}

double NewestBackupTime(double recorded, const std::vector<BackupEntry>& backups, const UnicodeString& symbol)
{
    double newest = recorded;
    for (const BackupEntry& backup : backups)
        if (backup.Symbol == symbol)
            newest = std::max(newest, BackupNameTime(backup.Name));
    return newest;
}

bool RecordRestoredBackupTime(const UnicodeString& symbol, const UnicodeString& backupName)
{
    std::vector<ClsAnkenData> projects;
    static_cast<void>(GetAnkenList(projects)); // a project that could not be read is not found below
    const auto project = std::find_if(projects.begin(), projects.end(),
                                      [&](const ClsAnkenData& rec) { return rec.symbol == symbol; });
    if (project == projects.end())
        return false;
    // Replaces even a newer recorded time, since the project now holds the older data of that
    // backup.
    project->LAST_BKTIME = BackupNameTime(backupName);
    return ModifyAnken(&*project);
}

} // namespace Tavrel
