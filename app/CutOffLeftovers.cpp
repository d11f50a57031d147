#include "app/CutOffLeftovers.h"

#include "app/RestoreSteps.h"
#include "foundation/backup/StagedBackup.h"
#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/NewProjectFolder.h"
#include "model/imaging/PendingPhotos.h"
#include "platform/dao/CutOffWork.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

void ClearCutOffLeftovers()
{
    ClearCutOffProjectFolders();
    std::vector<ClsAnkenData> projects;
    static_cast<void>(GetAnkenList(projects)); // the projects that could be read are looked at
    for (const ClsAnkenData& rec : projects) {
        RecoverCutOffRestore(rec.DIR);
        if (rec.DIR.isEmpty())
            continue;
        // A compaction's new file can be as large as the database, and a backup would carry it.
        dao::RemoveFilesLeftBeside(QDir(rec.DIR).filePath(u"tvpro.mdb"_s));
        ClearPendingPhotos(rec.DIR);
    }
    const UnicodeString backups = LoadBackupDir();
    if (!backups.isEmpty() && QFileInfo(backups).isDir())
        backup::RemoveKilledBackups(backups);
}

} // namespace Tavrel
