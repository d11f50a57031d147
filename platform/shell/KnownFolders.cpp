/*
 * Asks Qt anew at each call and keeps nothing; the program's folder needs the application object
 * to exist first.
 */
#include "platform/shell/KnownFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace shell {

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace shell
