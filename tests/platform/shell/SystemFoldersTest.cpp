#include "platform/shell/SystemFolders.h"

#include "platform/shell/KnownFolders.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(SystemFolders, SystemFoldersAndEverythingInsideThemAreRefused)
{
    for (const char* path : {"/usr", "/usr/local/share/tv", "/etc", "/etc/", "/bin", "/sbin/x", "/lib",
                             "/lib64/x", "/libx32", "/boot", "/proc/1", "/sys", "/dev/shm/x", "/run/user/0",
                             "/usr/../etc/x"})
        EXPECT_TRUE(shell::IsSystemFolder(QString::fromUtf8(path))) << path;
}

TEST(SystemFolders, OrdinaryFoldersAreAccepted)
{
    for (const char* path : {"/home/kei/tv", "/srv/usr", "/tmp/etc", "/opt/data", "/var/tmp/x", "/usrdata",
                             "/media/usb/tv", "/runner", "/devices"})
        EXPECT_FALSE(shell::IsSystemFolder(QString::fromUtf8(path))) << path;
    EXPECT_FALSE(shell::IsSystemFolder(QString()));
}

TEST(SystemFolders, TheProgramsOwnFolderIsRefused)
{
    const QString program = shell::ProgramFolder();
    EXPECT_TRUE(shell::IsSystemFolder(program));
    EXPECT_TRUE(shell::IsSystemFolder(program + QStringLiteral("/projects/ABC")));
    EXPECT_FALSE(shell::IsSystemFolder(program + QStringLiteral("-other")));
}

TEST(SystemFolders, ALinkIntoASystemFolderIsRefused)
{
    testing_support::TempFolder folder;
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), folder.File(QStringLiteral("conf"))));

    EXPECT_TRUE(shell::IsSystemFolder(folder.File(QStringLiteral("conf"))));
    EXPECT_FALSE(shell::IsSystemFolder(folder.Path()));
}
