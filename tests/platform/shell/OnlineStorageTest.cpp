/*
 * Checks how a folder is recognised as online storage, by two kinds of evidence. The mount tests
 * judge paths against a fixed mount table; the sync tests look at folder names directly in the
 * home folder and at marker files on disk. The last test asks the combined question,
 * IsOnlineStorageFolder, about real folders in the test's home.
 */
#include "platform/shell/OnlineStorage.h"

#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The type alone does not settle every row: the blank-named mount has the bare type fuse, and only
// its source names the service. The gvfs mount holds cloud and network shares alike, so there the
// folder name below it decides. The last row is a local disk mounted inside the rclone mount.
const QString kMountInfo = QStringLiteral(
    "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 22 0:40 / /home/kei/cloud rw,nosuid,nodev shared:30 - fuse.rclone gdrive: rw,user_id=1000\n"
    "41 22 0:41 / /home/kei/od rw,nosuid,nodev shared:31 - fuse.onedriver onedriver rw\n"
    "42 22 0:42 / /home/kei/My\\040Drive rw shared:32 - fuse google-drive-ocamlfuse rw\n"
    "43 22 0:43 / /run/user/1000/gvfs rw shared:33 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "44 22 0:44 / /mnt/nas rw shared:34 - fuse.sshfs kei@nas:/data rw\n"
    "45 40 0:45 / /home/kei/cloud/local rw shared:35 - ext4 /dev/vdb rw\n");

struct MountCase {
    const char* path;
    bool cloud;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MountCase. Failure messages then show the path instead of raw bytes.
void PrintTo(const MountCase& mountCase, std::ostream* out)
{
    *out << mountCase.path;
}

} // namespace

class CloudMount : public ::testing::TestWithParam<MountCase> {};

TEST_P(CloudMount, JudgesTheMountHoldingThePath)
{
    EXPECT_EQ(shell::IsOnCloudMount(kMountInfo, QString::fromUtf8(GetParam().path)), GetParam().cloud)
        << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CloudMount,
    ::testing::Values(MountCase{"/home/kei/cloud", true}, MountCase{"/home/kei/cloud/projects/ABC", true},
                      MountCase{"/home/kei/od/x", true}, MountCase{"/home/kei/My Drive/x", true},
                      MountCase{"/run/user/1000/gvfs/google-drive:host=gmail.com,user=kei/x", true},
                      MountCase{"/run/user/1000/gvfs/smb-share:server=nas,share=data", false},
                      MountCase{"/mnt/nas/projects", false},       // a network share, not a cloud service
                      MountCase{"/home/kei/cloud/local/x", false}, // a local disk mounted inside it
                      MountCase{"/home/kei/cloudy", false},        // a name that only begins alike
                      MountCase{"/home/kei/Documents", false}));

TEST(SyncFolder, UsualSyncFoldersInHomeAndEverythingInsideThem)
{
    // Home is passed in as plain text, so these answers rest on the path alone. The name must sit
    // directly in home and may carry a suffix set off by a blank, as in "Dropbox (Personal)";
    // "Dropboxes" is another name, and Documents/Dropbox lies one level too deep.
    const QString home = QStringLiteral("/home/kei");
    for (const char* inside : {"/home/kei/Dropbox", "/home/kei/Dropbox/tv", "/home/kei/OneDrive/a/b",
                               "/home/kei/Nextcloud/x", "/home/kei/Google Drive/x",
                               "/home/kei/Dropbox (Personal)/x", "/home/kei/OneDrive - Orvane/x"})
        EXPECT_TRUE(shell::IsInsideSyncFolder(QString::fromUtf8(inside), home)) << inside;
    for (const char* outside : {"/home/kei", "/home/kei/Documents/Dropbox", "/home/kei/Dropboxes",
                                "/srv/OneDrive"})
        EXPECT_FALSE(shell::IsInsideSyncFolder(QString::fromUtf8(outside), home)) << outside;
}

TEST(SyncFolder, SyncClientMarkersAnywhere)
{
    testing_support::TempFolder folder;
    // The work folders lie outside this home, so the home folder rule cannot answer for them and
    // only the markers can.
    const QString home = folder.File(QStringLiteral("home"));
    QDir root(folder.Path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("work/box/deep/er")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("work/nc/sub")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("work/plain/sub")));
    // A marker covers its own folder and everything below: work/box/deep/er is two levels under
    // this one and still counts.
    folder.Write(QStringLiteral("work/box/.dropbox"), "{}");
    // The file is empty, so its name has to be enough.
    folder.Write(QStringLiteral("work/nc/.sync_0123abcd.db"), "");

    EXPECT_TRUE(shell::IsInsideSyncFolder(folder.File(QStringLiteral("work/box/deep/er")), home));
    EXPECT_TRUE(shell::IsInsideSyncFolder(folder.File(QStringLiteral("work/box")), home));
    EXPECT_TRUE(shell::IsInsideSyncFolder(folder.File(QStringLiteral("work/nc/sub")), home));
    // A folder not made yet is judged by the folders around it.
    EXPECT_TRUE(shell::IsInsideSyncFolder(folder.File(QStringLiteral("work/nc/sub/new")), home));
    EXPECT_FALSE(shell::IsInsideSyncFolder(folder.File(QStringLiteral("work/plain/sub")), home));
}

TEST(SyncFolder, LinkIntoASyncFolderIsJudgedByItsTarget)
{
    testing_support::TempFolder folder;
    QDir root(folder.Path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("home/Dropbox/tv")));
    // The link itself lies outside home and its path holds no service name, so only following it
    // to home/Dropbox/tv can give true.
    ASSERT_TRUE(QFile::link(folder.File(QStringLiteral("home/Dropbox/tv")), folder.File(QStringLiteral("link"))));

    EXPECT_TRUE(shell::IsInsideSyncFolder(folder.File(QStringLiteral("link")), folder.File(QStringLiteral("home"))));
}

TEST(OnlineStorage, HomeDropboxIsOnlineStorageAndAPlainFolderIsNot)
{
    // The test's home folder is private to this test program.
    QDir home(QDir::homePath());
    ASSERT_TRUE(home.mkpath(QStringLiteral("Dropbox/tv")));
    ASSERT_TRUE(home.mkpath(QStringLiteral("projects/tv")));

    EXPECT_TRUE(shell::IsOnlineStorageFolder(home.filePath(QStringLiteral("Dropbox/tv"))));
    EXPECT_FALSE(shell::IsOnlineStorageFolder(home.filePath(QStringLiteral("projects/tv"))));
    // An empty path is a plain no.
    EXPECT_FALSE(shell::IsOnlineStorageFolder(QString()));
}
