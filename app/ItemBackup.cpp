#include "app/ItemBackup.h"

#include "foundation/backup/ProjectCopy.h"
#include "foundation/backup/StagedBackup.h"
#include "model/RegistryKeys.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/Exception.h"

#include <QDir>

namespace Tavrel {

bool ItemBackup(const UnicodeString& symbol, const UnicodeString& folder, const UnicodeString& target, UnicodeString* reason)
{
    try {
        // Listed for a restore only once the database, the photos and the settings are in it.
        backup::StagedBackup staged(target);
        backup::CopyProjectFolder(folder, staged);
        // The settings go into the backup before it counts as made: a backup without them
        // could not bring the project's settings back.
        const QString file = QDir(staged.WorkFolder()).filePath(QString::fromUtf16(kItemBackupFile));
        const QString key = QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + symbol;
        if (!registry::CurrentStore().ExportKey(key, file))
            throw Exception(QStringLiteral("設定[%1]を[%2]に書き出せません: %3").arg(key, file, registry::CurrentStore().LastError()));
        staged.Complete();
    } catch (const Exception& e) {
        if (reason)
            *reason = e.Message;
        return false;
    }
    return true;
}

} // namespace Tavrel
