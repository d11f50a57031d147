#include "foundation/backup/ProjectCopy.h"

#include "foundation/dao/ProjectPassword.h"
#include "platform/vcl/NarrowText.h"
#include "foundation/backup/FolderCopy.h"
#include "foundation/backup/OnlineBackup.h"
#include "foundation/backup/StagedBackup.h"
#include "platform/dao/CutOffWork.h"
#include "platform/dao/LockFile.h"

#include <QDir>
#include <QStringList>

namespace backup {

namespace {

// The project database is copied page by page; its lock file belongs to the running program
// (as does the lock of the note of left photos) and its rollback journal must not sit beside
// the consistent copy, where it would be rolled back. A new database file that a cut-off
// compaction left is no file of the project's.
constexpr char16_t kDataBaseName[] = u"tvpro.mdb";
// How long the copy waits for a copy of the program that holds the project alone for a
// moment (while it looks whether photo files may go, or clears what a cut-off run left).
constexpr auto kAloneHoldWait = std::chrono::seconds(5);

bool NotCopied(const QFileInfo& entry)
{
    static const QStringList names{QStringLiteral("tvpro.ldb"), QStringLiteral("tvpro.mdb"),
                                   QStringLiteral("tvpro.mdb-journal"), QStringLiteral("tvpro.mdb-wal"),
                                   QStringLiteral("tvpro.mdb-shm"), QStringLiteral("tvpro.photos.left.lock")};
    return names.contains(entry.fileName(), Qt::CaseInsensitive) ||
           dao::IsFileMadeBeside(entry, QString::fromUtf16(kDataBaseName));
}

} // namespace

void CopyProjectFolder(const UnicodeString& source, const StagedBackup& backup)
{
    const QString target = backup.WorkFolder();
    const QString name = QString::fromUtf16(kDataBaseName);
    const QString database = QDir(source).filePath(name);
    const AnsiString password = ToNarrowString(Tavrel::GetProjectDBPassword());
    // A write cut off by a kill left its journal: the engine reads the database only once it
    // is played back, which a read-only copy cannot do.
    dao::RecoverJournal(database, password);
    // Held shared from before the database is read until the last file is copied: a copy of
    // the program that removes photo files no row names any more finds the project held and
    // leaves them, so that every photo the copied database names is there when its turn
    // comes; and no compaction, restore or clean-up replaces or clears the project meanwhile.
    const std::unique_ptr<dao::LockFile> held = dao::LockFile::Acquire(database, false, kAloneHoldWait);
    // The lock file beside the working folder is the backup's own, held while it is made.
    std::vector<FileIdentity> own;
    if (const std::optional<FileIdentity> lock = IdentityOf(backup.LockFile()))
        own.push_back(*lock);
    // The database first, the files after: a copy of the program writing meanwhile stores a
    // photo before the row that names it, so every row in the copied database finds its
    // photo in the files copied after it.
    BackupDataBase(database, QDir(target).filePath(name), password);
    CopyFolderTree(source, target, NotCopied, own);
}

} // namespace backup
