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

void CopyTree(const QDir& from, const QDir& to, const SkippedEntry& skipped)
{
    MakeFolder(to.path());
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (skipped && skipped(entry))
            continue;
        const QString target = to.filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            CopyTree(QDir(entry.filePath()), QDir(target), {});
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
    CopyTree(QDir(source), QDir(target), skipped);
}

} // namespace backup
