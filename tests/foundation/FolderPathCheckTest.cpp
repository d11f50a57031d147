/*
 * Exercises two folder helpers against real directories. The first judges whether a path can serve
 * as a folder, optionally creating it, and answers usable, unusable, system or online storage; the
 * tests also look at the disk afterwards, since a refused path must leave nothing new behind. The
 * second loads a folder's details and hands them out by column title. Online storage is recognised
 * by both, so those tests build such folders under the home directory.
 */
#include "foundation/FolderPathCheck.h"
#include "foundation/nsFolerAtter.h"

#include "platform/shell/KnownFolders.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(testFolderPath, UsableFoldersAndFoldersMadeHere)
{
    testing_support::TempFolder folder;
    EXPECT_EQ(Tavrel::testFolderPath(folder.Path(), false), Tavrel::kFolderUsable);

    const QString missing = folder.File(QStringLiteral("新しい案件"));
    // With false as the second argument a missing folder is only reported, not made.
    EXPECT_EQ(Tavrel::testFolderPath(missing, false), Tavrel::kFolderUnusable);
    EXPECT_FALSE(QFileInfo::exists(missing));

    EXPECT_EQ(Tavrel::testFolderPath(missing, true), Tavrel::kFolderUsable);
    EXPECT_TRUE(QFileInfo(missing).isDir()); // a usable folder made here stays

    // Only one level is made.
    EXPECT_EQ(Tavrel::testFolderPath(folder.File(QStringLiteral("a/b")), true), Tavrel::kFolderUnusable);
    // Not even the parent "a" may be left over from the failed attempt.
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("a"))));
    EXPECT_EQ(Tavrel::testFolderPath(QString(), true), Tavrel::kFolderUnusable);
}

TEST(testFolderPath, AFileIsNotAFolderAndIsLeftAlone)
{
    testing_support::TempFolder folder;
    const QString file = folder.Write(QStringLiteral("tvpro.mdb"), "data");

    // Asking for creation must not replace the file that already has this name.
    EXPECT_EQ(Tavrel::testFolderPath(file, true), Tavrel::kFolderUnusable);
    EXPECT_EQ(folder.Read(QStringLiteral("tvpro.mdb")), QByteArray("data"));
}

TEST(testFolderPath, SystemFoldersAndTheProgramsFolderAreRefused)
{
    // The list mixes existing folders with names that don't exist, such as /etc/tavrel-new;
    // creation is requested for all, so the check below shows that a refusal leaves no folder
    // behind.
    for (const char* path : {"/usr/share", "/etc", "/etc/tavrel-new", "/lib64", "/boot/x", "/proc", "/dev/shm"})
        EXPECT_EQ(Tavrel::testFolderPath(QString::fromUtf8(path), true), Tavrel::kFolderSystem) << path;
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/tavrel-new")));

    const QString inProgramFolder = shell::ProgramFolder() + QStringLiteral("/project-here");
    EXPECT_EQ(Tavrel::testFolderPath(inProgramFolder, true), Tavrel::kFolderSystem);
    EXPECT_FALSE(QFileInfo::exists(inProgramFolder));
}

TEST(testFolderPath, OnlineStorageFoldersAreRefusedAndAFolderMadeThereIsRemoved)
{
    QDir home(QDir::homePath()); // private to this test program
    ASSERT_TRUE(home.mkpath(QStringLiteral("Dropbox/existing")));

    EXPECT_EQ(Tavrel::testFolderPath(home.filePath(QStringLiteral("Dropbox/existing")), false),
              Tavrel::kFolderOnlineStorage);
    // A folder that was there before the check must survive the refusal, unlike the fresh one
    // below.
    EXPECT_TRUE(home.exists(QStringLiteral("Dropbox/existing")));

    const QString fresh = home.filePath(QStringLiteral("Dropbox/新規"));
    EXPECT_EQ(Tavrel::testFolderPath(fresh, true), Tavrel::kFolderOnlineStorage);
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // Written with a closing "/" it is still the same folder.
    EXPECT_EQ(Tavrel::testFolderPath(home.filePath(QStringLiteral("Dropbox/existing/")), false),
              Tavrel::kFolderOnlineStorage);
}

TEST(nsFolerAtter, CollectsTheColumnsOfOneFolder)
{
    testing_support::TempFolder folder;
    QDir(folder.Path()).mkpath(QStringLiteral("写真"));
    const AnsiString path = ToNarrowString(folder.File(QStringLiteral("写真")));
    // Titles and values are narrow strings inside the class, so the helper converts the title on
    // the way in and the value on the way out.
    const auto value = [](const nsFolerAtter& details, const char16_t* column) {
        return ToWideString(details.getValueOfAttrName(ToNarrowString(QString::fromUtf16(column)).c_str()));
    };

    nsFolerAtter details(false);
    ASSERT_TRUE(details.loadFolerAtter(path.c_str()));
    EXPECT_EQ(value(details, u"名前"), QStringLiteral("写真"));
    EXPECT_EQ(value(details, u"属性"), QStringLiteral("D"));
    EXPECT_EQ(value(details, u"種類"), QStringLiteral("ファイル フォルダー"));
    EXPECT_FALSE(value(details, u"更新日時").isEmpty());
    // An unknown title gives an empty string rather than an error.
    EXPECT_EQ(value(details, u"no such column"), QString());

    // A path ending in "/" names no item; a missing path has no columns.
    EXPECT_FALSE(details.loadFolerAtter((path + "/").c_str()));
    // The failed load has also dropped the values of the earlier successful one, so a reused
    // object doesn't report the previous folder.
    EXPECT_EQ(value(details, u"名前"), QString());
    EXPECT_FALSE(details.loadFolerAtter((path + "-missing").c_str()));
}

TEST(nsFolerAtter, MarksOnlineStorageFolders)
{
    QDir home(QDir::homePath());
    ASSERT_TRUE(home.mkpath(QStringLiteral("Nextcloud/tv")));

    nsFolerAtter details(false);
    ASSERT_TRUE(details.loadFolerAtter(ToNarrowString(home.filePath(QStringLiteral("Nextcloud/tv"))).c_str()));
    // The plain folder in the test above gives "D"; the online storage folder adds the "P".
    EXPECT_EQ(ToWideString(details.getValueOfAttrName(ToNarrowString(QStringLiteral("属性")).c_str())),
              QStringLiteral("DP"));
}
