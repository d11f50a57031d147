/*
 * Runs nsSearchDir against real temporary folders and checks which entries a wildcard path yields,
 * in what order and with which attributes. Each test fills a TempFolder, gives MakeDirList a full
 * path whose last part is the pattern, then reads the result by index. MakeDirList returns 0 when
 * something matched and -1 when nothing did, and each call replaces the list left by the one
 * before.
 */
#include "foundation/nsSearchDir.h"

#include "platform/vcl/NarrowText.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keeps the list's own order, so the comparisons below check the sorting as well as the content.
QStringList Names(const nsSearchDir& list)
{
    QStringList result;
    for (int i = 0; i < list.GetCount(); ++i)
        result << ToWideString(list.GetDirList(i)->ff_name);
    return result;
}

} // namespace

TEST(nsSearchDir, ListsFoldersAndVisibleFilesThatMatch)
{
    testing_support::TempFolder folder;
    QDir root(folder.Path());
    root.mkpath(QStringLiteral("000"));
    root.mkpath(QStringLiteral(".cache"));
    folder.Write(QStringLiteral("b.JPG"), "12345");
    folder.Write(QStringLiteral("a.jpg"), "1");
    folder.Write(QStringLiteral("写真.jpg"), "1");
    folder.Write(QStringLiteral("noext"), "1");
    folder.Write(QStringLiteral(".hidden.jpg"), "1");
    // System files: a FIFO and a link that leads nowhere.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.File(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder.File(QStringLiteral("gone.jpg")), folder.File(QStringLiteral("dangling.jpg"))));

    nsSearchDir list;
    // "*.*" also takes names without a dot, such as "noext" and "000". The dot folder is listed,
    // but the dot file is not.
    ASSERT_EQ(list.MakeDirList(folder.File(QStringLiteral("*.*"))), 0);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral(".cache"), QStringLiteral("000"), QStringLiteral("a.jpg"),
                                        QStringLiteral("b.JPG"), QStringLiteral("noext"), QStringLiteral("写真.jpg")}));

    // The same search through a narrow string; "*.jpg" also takes "b.JPG", so case does not count.
    ASSERT_EQ(list.MakeDirList(ToNarrowString(folder.File(QStringLiteral("*.jpg"))).c_str()), 0);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPG"), QStringLiteral("写真.jpg")}));
    const ffblk* b = list.GetDirList(1);
    ASSERT_NE(b, nullptr);
    // Index 1 is "b.JPG", written above with the five bytes "12345".
    EXPECT_EQ(b->ff_fsize, 5u);
    EXPECT_EQ(b->ff_attrib & nsSearchDir::FA_DIREC, 0);
    EXPECT_NE(b->ff_fdate, 0);

    ASSERT_EQ(list.MakeDirList(folder.File(QStringLiteral("0*"))), 0);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_NE(list.GetDirList(0)->ff_attrib & nsSearchDir::FA_DIREC, 0);
}

TEST(nsSearchDir, NothingMatching)
{
    testing_support::TempFolder folder;
    folder.Write(QStringLiteral("a.txt"), "1");
    nsSearchDir list;
    // Puts one entry in the list first, so the count of 0 below shows that a failed search empties
    // it.
    ASSERT_EQ(list.MakeDirList(folder.File(QStringLiteral("a.txt"))), 0);

    EXPECT_EQ(list.MakeDirList(folder.File(QStringLiteral("*.png"))), -1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetDirList(list.GetCount()), nullptr);
    EXPECT_EQ(list.GetDirList(-1), nullptr);
    EXPECT_EQ(list.MakeDirList(folder.File(QStringLiteral("missing/*.*"))), -1);
    EXPECT_EQ(list.MakeDirList(QString()), -1);
}
