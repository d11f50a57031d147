#include "app/ItemBackup.h"

#include "foundation/TSDirectoryCL.h"
#include "model/RegistryKeys.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/Exception.h"
#include "foundation/backup/ProjectCopy.h"

#include <QDir>

namespace Tavrel {

namespace {

bool Fail(const UnicodeString& target, const UnicodeString& why, UnicodeString* reason)
{
    TSDirectoryCL dirs;
    // A partial target that cannot be removed changes nothing of the answer.
    static_cast<void>(dirs.DeleteDirectory(target));
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool ItemBackup(const UnicodeString& symbol, const UnicodeString& folder, const UnicodeString& target, UnicodeString* reason)
{
    try {
        backup::CopyProjectFolder(folder, target);
    } catch (const Exception& e) {
        return Fail(target, e.Message, reason);
    }
    // The settings go into the backup before it counts as made: a backup without them
    // could not bring the project's settings back.
    const QString file = QDir(target).filePath(QString::fromUtf16(kItemBackupFile));
    const QString key = QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + symbol;
    try {
        if (!registry::CurrentStore().ExportKey(key, file))
            return Fail(target, QStringLiteral("設定[%1]を[%2]に書き出せません。").arg(key, file), reason);
    } catch (const Exception& e) {
        return Fail(target, e.Message, reason);
    }
    return true;
}

} // namespace Tavrel
