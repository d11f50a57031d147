/*
 * Judges a folder by the file system type of the mount that holds it. The mount table is read once
 * and searched for the path as given and for its resolved target. A link on a local disk that
 * leads to a share therefore counts too.
 */
#include "platform/shell/NetworkMount.h"

#include "platform/shell/MountInfo.h"

#include <QFileInfo>

#include <array>

namespace shell {

namespace {

constexpr std::array kNetworkTypes{u"nfs", u"nfs4", u"cifs", u"smb3", u"smbfs"};
// FUSE types that stand for local storage: a block device (ntfs-3g, exfat) or the
// kernel's own control and portal mounts.
constexpr std::array kLocalFuseTypes{u"fuseblk", u"fusectl", u"fuse.portal"};

bool IsNetworkType(const QString& type)
{
    for (const char16_t* name : kNetworkTypes)
        if (type == QString::fromUtf16(name))
            return true;
    // A FUSE type not listed as local counts as network: fuse.sshfs does, fuseblk does not.
    if (!type.startsWith(u"fuse"))
        return false;
    for (const char16_t* name : kLocalFuseTypes)
        if (type == QString::fromUtf16(name))
            return false;
    return true;
}

} // namespace

bool IsOnNetworkMount(const QString& mountInfo, const QString& path)
{
    const auto mount = MountHolding(mountInfo, path);
    return mount && IsNetworkType(mount->type);
}

bool IsNetworkFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString mountInfo = ReadMountInfo();
    // Empty when the path does not exist; the path as given then decides alone.
    const QString target = QFileInfo(path).canonicalFilePath();
    return IsOnNetworkMount(mountInfo, path) || (!target.isEmpty() && IsOnNetworkMount(mountInfo, target));
}

} // namespace shell
