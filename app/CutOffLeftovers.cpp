#include "app/CutOffLeftovers.h"

#include "app/RestoreSteps.h"
#include "foundation/backup/StagedBackup.h"
#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/NewProjectFolder.h"
#include "model/imaging/PendingPhotos.h"
#include "platform/dao/CutOffWork.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/WholeFile.h"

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
        // Photos, movies, thumbnails, documents, settings and backups kept in the project.
        if (QFileInfo(rec.DIR).isDir())
            static_cast<void>(vcl::RemoveCutOffTemporaries(rec.DIR, true)); // what stays is reported
    }
    const QString store = QFileInfo(registry::CurrentStore().FilePath()).absolutePath();
    if (QFileInfo(store).isDir())
        static_cast<void>(vcl::RemoveCutOffTemporaries(store, false));
    const UnicodeString backups = LoadBackupDir();
    if (!backups.isEmpty() && QFileInfo(backups).isDir())
        backup::RemoveKilledBackups(backups);
}

} // namespace Tavrel
