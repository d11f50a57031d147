/*
 * Decides whether a folder is kept in online storage, from two independent kinds of evidence. The
 * first is the mount that holds it: a FUSE file system whose type or source names a cloud drive,
 * or a cloud share under gvfs. The second is a sync client's folder, known by its name directly
 * under the home folder or by marker files in the folder or a parent. Both are tried on the path
 * as given and on its link-resolved target, and one hit is enough.
 */
#include "platform/shell/OnlineStorage.h"

#include "platform/shell/MountInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>

namespace shell {

namespace {

// Names that cloud-drive FUSE file systems carry in their type or source.
constexpr std::array kCloudDriveNames{u"rclone", u"onedrive", u"google-drive", u"gdrive", u"gdfs",
                                      u"dropbox", u"nextcloud", u"owncloud", u"s3fs", u"gcsfuse",
                                      u"goofys", u"pcloud", u"seadrive", u"megafuse", u"blobfuse"};

// Shares of GNOME's online accounts under its gvfs FUSE mount.
constexpr std::array kGvfsCloudShares{u"google-drive:", u"onedrive:"};

// Folder names the sync clients give their folder in the home folder.
constexpr std::array kSyncFolderNames{u"Dropbox", u"OneDrive", u"Nextcloud", u"ownCloud",
                                      u"Google Drive", u"GoogleDrive"};

// Matches parts of words whatever their case, so "fuse.rclone" is found by "rclone".
bool ContainsAny(const QString& text, const auto& names)
{
    for (const char16_t* name : names) {
        if (text.contains(QString::fromUtf16(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A sync client's mark in a folder that it mirrors.
bool HasSyncMarker(const QDir& folder)
{
    if (folder.exists(QStringLiteral(".dropbox")) || folder.exists(QStringLiteral(".dropbox.cache")))
        return true;
    // Nextcloud and ownCloud keep their journal in the root of the synced folder.
    const QStringList journals = folder.entryList({QStringLiteral(".sync_*.db"), QStringLiteral("._sync_*.db")},
                                                  QDir::Files | QDir::Hidden);
    // Both patterns begin with a dot, so without QDir::Hidden the listing would leave the journals
    // out.
    return !journals.isEmpty();
}

bool IsInsideSyncFolderPath(const QString& absolute, const QString& home)
{
    if (!home.isEmpty()) {
        const QString cleanHome = QDir::cleanPath(home);
        // The added slash keeps /home/ab from passing as inside /home/a; the home folder itself
        // does not match either.
        if (absolute.startsWith(cleanHome + u'/')) {
            const QString first = absolute.mid(cleanHome.size() + 1).section(u'/', 0, 0);
            for (const char16_t* name : kSyncFolderNames) {
                if (first == QString::fromUtf16(name))
                    return true;
            }
            // "Dropbox (Personal)", "OneDrive - Company"
            if (first.startsWith(u"Dropbox (") || first.startsWith(u"OneDrive - "))
                return true;
        }
    }
    // Climbs from the folder to the root, since a marker lies only at the top of a synced tree.
    // Levels that do not exist are passed over, so a folder yet to be made is judged by its
    // parents.
    for (QString folder = absolute; !folder.isEmpty();) {
        if (QFileInfo(folder).isDir() && HasSyncMarker(QDir(folder)))
            return true;
        if (folder == u"/")
            break;
        // /a/b gives /a, then a slash at 0 gives /, which is still checked before the loop ends.
        const qsizetype slash = folder.lastIndexOf(u'/');
        folder = slash <= 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return false;
}

} // namespace

bool IsOnCloudMount(const QString& mountInfo, const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const std::optional<MountEntry> mount = MountHolding(mountInfo, path);
    if (!mount)
        return false;
    const QString& bestMount = mount->mountPoint;
    const QString& bestType = mount->type;
    const QString& bestSource = mount->source;
    if (!bestType.startsWith(u"fuse"))
        return false;
    // The blank between them keeps a name from matching across the end of the type and the start
    // of the source.
    if (ContainsAny(bestType + u' ' + bestSource, kCloudDriveNames))
        return true;
    if (bestType == u"fuse.gvfsd-fuse" && absolute.size() > bestMount.size()) {
        // The rest begins with a slash, so section 0 is empty and section 1 is the share:
        // "/onedrive:x/docs" gives "onedrive:x".
        const QString share = absolute.mid(bestMount.size()).section(u'/', 1, 1);
        for (const char16_t* prefix : kGvfsCloudShares) {
            if (share.startsWith(QString::fromUtf16(prefix)))
                return true;
        }
    }
    return false;
}

bool IsInsideSyncFolder(const QString& path, const QString& home)
{
    const QFileInfo info(path);
    if (IsInsideSyncFolderPath(QDir::cleanPath(info.absoluteFilePath()), home))
        return true;
    // Catches a link elsewhere that leads into a synced folder; empty when the path does not
    // exist.
    const QString target = info.canonicalFilePath();
    return !target.isEmpty() && IsInsideSyncFolderPath(target, home);
}

bool IsOnlineStorageFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString mountInfo = ReadMountInfo();
    // An unreadable mount table skips only this test; the sync folder test below still runs.
    if (!mountInfo.isEmpty()) {
        const QString target = QFileInfo(path).canonicalFilePath();
        if (IsOnCloudMount(mountInfo, path) || (!target.isEmpty() && IsOnCloudMount(mountInfo, target)))
            return true;
    }
    return IsInsideSyncFolder(path, QDir::homePath());
}

} // namespace shell
