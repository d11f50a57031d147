// The backup program the project window starts when a project opens: copies the project
// folder into the backup target while the program keeps working on the project.
//   VivOzazez <project folder> <target folder>
// Exits 0 when the whole copy is in the target, non-zero otherwise.
#include "foundation/backup/ProjectCopy.h"
#include "foundation/backup/StagedBackup.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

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
        // A backup killed half-way must never be offered for a restore.
        backup::StagedBackup staged(target);
        backup::CopyProjectFolder(source, staged);
        staged.Complete();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VivOzazez: %s\n", e.what());
        return 1;
    }
    return 0;
}
