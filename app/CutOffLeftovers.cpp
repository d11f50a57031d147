#include "app/CutOffLeftovers.h"

#include "app/RestoreSteps.h"
#include "foundation/backup/StagedBackup.h"
#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/NewProjectFolder.h"

#include <QFileInfo>

#include <vector>

namespace Tavrel {

void ClearCutOffLeftovers()
{
    ClearCutOffProjectFolders();
    std::vector<ClsAnkenData> projects;
    static_cast<void>(GetAnkenList(projects)); // the projects that could be read are looked at
    for (const ClsAnkenData& rec : projects)
        RecoverCutOffRestore(rec.DIR);
    const UnicodeString backups = LoadBackupDir();
    if (!backups.isEmpty() && QFileInfo(backups).isDir())
        backup::RemoveKilledBackups(backups);
}

} // namespace Tavrel
