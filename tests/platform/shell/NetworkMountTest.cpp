/*
 * Checks that a path is judged network or local by the file system type of the mount that holds
 * it. Line builds rows of a mount table; one test passes a whole table in directly, the other puts
 * a table behind IsNetworkFolder through a seam.
 */
#include "platform/shell/NetworkMount.h"

#include "platform/shell/MountInfo.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

namespace {

QString Line(const QString& mountPoint, const QString& type, const QString& source)
{
    return QStringLiteral("36 25 0:32 / %1 rw,relatime shared:1 - %2 %3 rw\n").arg(mountPoint, type, source);
}

TEST(NetworkMount, TellsNetworkFileSystemsFromLocalOnes)
{
    const QString table = Line(u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs) + Line(u"/srv/nfs"_qs, u"nfs4"_qs, u"host:/export"_qs) +
                          Line(u"/srv/smb"_qs, u"cifs"_qs, u"//host/share"_qs) +
                          Line(u"/srv/ssh"_qs, u"fuse.sshfs"_qs, u"user@host:"_qs) +
                          Line(u"/media/usb"_qs, u"fuseblk"_qs, u"/dev/sdb1"_qs) +
                          Line(u"/srv/nfs/local"_qs, u"ext4"_qs, u"/dev/sdc1"_qs) +
                          Line(u"/srv/with\\040blank"_qs, u"smb3"_qs, u"//host/b"_qs);
    // The deepest mount wins: /srv/nfs/local/P lies under both the nfs4 and the ext4 mount and
    // counts as local. Whole path parts must match, so /srv/nfsother/PROJ falls back to the ext4
    // root. The table writes a blank as \040, the path as a plain one.
    const struct {
        const char* path;
        bool network;
    } cases[] = {
        {"/home/user/data", false}, {"/srv/nfs/PROJ", true},        {"/srv/nfs", true},
        {"/srv/nfsother/PROJ", false}, {"/srv/smb/A/B", true},       {"/srv/ssh/P", true},
        {"/media/usb/P", false},      {"/srv/nfs/local/P", false},  {"/srv/with blank/P", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::IsOnNetworkMount(table, QString::fromUtf8(c.path)), c.network) << c.path;
}

TEST(NetworkMount, AsksTheMountTableSource)
{
    testing_support::ScopedSeam table(shell::SetMountInfoSource,
                                      [] { return Line(u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs) + Line(u"/net"_qs, u"nfs"_qs, u"h:/e"_qs); });
    EXPECT_TRUE(shell::IsNetworkFolder(u"/net/PROJECT"_qs));
    EXPECT_FALSE(shell::IsNetworkFolder(u"/local/PROJECT"_qs));
    EXPECT_FALSE(shell::IsNetworkFolder({}));
}

} // namespace
