// The backup program the project window starts when a project opens: copies the project
// folder into the backup target while the program keeps working on the project.
//   VivOzazez <project folder> <target folder>
// Exits 0 when the whole copy is in the target, non-zero otherwise.
#include "foundation/dao/ProjectPassword.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"
#include "tools/FolderCopy.h"
#include "tools/OnlineBackup.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The project database is copied page by page; its lock file belongs to the running program
// and its rollback journal must not sit beside the consistent copy, where it would be rolled back.
constexpr char16_t kDataBaseName[] = u"tvpro.mdb";
const QStringList kNotCopied{QStringLiteral("tvpro.ldb"), QStringLiteral("tvpro.mdb"),
                             QStringLiteral("tvpro.mdb-journal"), QStringLiteral("tvpro.mdb-wal"),
                             QStringLiteral("tvpro.mdb-shm")};

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: VivOzazez <project folder> <target folder>\n", stderr);
        return 2;
    }
    const QString source = arguments.at(1);
    const QString target = arguments.at(2);
    try {
        vivozazez::CopyFolderTree(source, target, kNotCopied);
        const QString name = QString::fromUtf16(kDataBaseName);
        vivozazez::BackupDataBase(QDir(source).filePath(name), QDir(target).filePath(name),
                                  ToNarrowString(Tavrel::GetProjectDBPassword()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VivOzazez: %s\n", e.what());
        return 1;
    }
    return 0;
}
