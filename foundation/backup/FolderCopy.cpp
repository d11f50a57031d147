#include "foundation/backup/FolderCopy.h"

#include "platform/vcl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

namespace {

void MakeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw Exception(QStringLiteral("フォルダ[%1]を作成できません。").arg(path));
}

// `ownTarget` is the whole copy's target as the file system names it: a target inside the
// source is not copied into itself, which would go on until the path grew too long.
void CopyTree(const QDir& from, const QDir& to, const SkippedEntry& skipped, const QString& ownTarget)
{
    MakeFolder(to.path());
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (skipped && skipped(entry))
            continue;
        const QString target = to.filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            if (entry.canonicalFilePath() != ownTarget)
                CopyTree(QDir(entry.filePath()), QDir(target), {}, ownTarget);
            continue;
        }
        // A file of an earlier copy under the same name gives way to the project's own.
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QFile::copy(entry.filePath(), target))
            throw Exception(QStringLiteral("ファイル[%1]をコピーできません。").arg(entry.filePath()));
    }
}

} // namespace

void CopyFolderTree(const UnicodeString& source, const UnicodeString& target, const SkippedEntry& skipped)
{
    const QFileInfo info(source);
    if (!info.isDir())
        throw Exception(QStringLiteral("フォルダ[%1]がありません。").arg(source));
    MakeFolder(target);
    CopyTree(QDir(source), QDir(target), skipped, QFileInfo(target).canonicalFilePath());
}

} // namespace backup
