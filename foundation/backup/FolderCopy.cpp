#include "foundation/backup/FolderCopy.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace backup {

namespace {

void MakeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw Exception(QStringLiteral("フォルダ[%1]を作成できません。").arg(path));
}

// The link's own text, as it was written: a link to a place that is gone is copied too.
// False when the link itself is gone.
bool CopyLink(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t length = ::readlink(source.constData(), text.data(), text.size());
    if (length < 0 && errno == ENOENT)
        return false;
    if (length < 0 || static_cast<std::size_t>(length) >= text.size())
        throw Exception(QStringLiteral("リンク[%1]を読めません: %2").arg(from, vcl::SystemErrorText(errno)));
    const QByteArray target = QFile::encodeName(to);
    if (::symlink(QByteArray(text.data(), length).constData(), target.constData()) != 0)
        throw Exception(QStringLiteral("リンク[%1]をコピーできません: %2").arg(from, vcl::SystemErrorText(errno)));
    return true;
}

void CopyTree(const QDir& from, const QDir& to, const SkippedEntry& skipped, const std::vector<FileIdentity>& leftOut)
{
    MakeFolder(to.path());
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (skipped && skipped(entry))
            continue;
        const std::optional<FileIdentity> identity = IdentityOf(entry.filePath());
        if (identity && std::find(leftOut.begin(), leftOut.end(), *identity) != leftOut.end())
            continue;
        // An entry that the program, working on, removed or renamed since the listing is
        // passed over: it is no longer part of the project.
        if (!identity)
            continue;
        const QString target = to.filePath(entry.fileName());
        if (entry.isSymLink()) {
            // A file of an earlier copy under the same name gives way to the project's own.
            QFile::remove(target);
            static_cast<void>(CopyLink(entry.filePath(), target)); // a link gone meanwhile is passed over
            continue;
        }
        if (entry.isDir()) {
            CopyTree(QDir(entry.filePath()), QDir(target), {}, leftOut);
            continue;
        }
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QFile::copy(entry.filePath(), target) && IdentityOf(entry.filePath()))
            throw Exception(QStringLiteral("ファイル[%1]をコピーできません。").arg(entry.filePath()));
    }
}

} // namespace

std::optional<FileIdentity> IdentityOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

void CopyFolderTree(const UnicodeString& source, const UnicodeString& target, const SkippedEntry& skipped,
                    const std::vector<FileIdentity>& leftOut)
{
    const QFileInfo info(source);
    if (!info.isDir())
        throw Exception(QStringLiteral("フォルダ[%1]がありません。").arg(source));
    MakeFolder(target);
    std::vector<FileIdentity> own = leftOut;
    if (const std::optional<FileIdentity> made = IdentityOf(target))
        own.push_back(*made);
    CopyTree(QDir(source), QDir(target), skipped, own);
}

} // namespace backup
