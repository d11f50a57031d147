#include "foundation/backup/ProjectCopy.h"

#include "foundation/dao/ProjectPassword.h"
#include "platform/vcl/NarrowText.h"
#include "foundation/backup/FolderCopy.h"
#include "foundation/backup/OnlineBackup.h"

#include <QDir>
#include <QStringList>

namespace backup {

namespace {

// The project database is copied page by page; its lock file belongs to the running program
// and its rollback journal must not sit beside the consistent copy, where it would be rolled back.
constexpr char16_t kDataBaseName[] = u"tvpro.mdb";

const QStringList& NotCopied()
{
    static const QStringList names{QStringLiteral("tvpro.ldb"), QStringLiteral("tvpro.mdb"),
                                   QStringLiteral("tvpro.mdb-journal"), QStringLiteral("tvpro.mdb-wal"),
                                   QStringLiteral("tvpro.mdb-shm")};
    return names;
}

} // namespace

void CopyProjectFolder(const UnicodeString& source, const UnicodeString& target)
{
    CopyFolderTree(source, target, NotCopied());
    const QString name = QString::fromUtf16(kDataBaseName);
    BackupDataBase(QDir(source).filePath(name), QDir(target).filePath(name), ToNarrowString(Tavrel::GetProjectDBPassword()));
}

} // namespace backup
