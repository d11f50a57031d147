// A user's file is written whole or not at all: the earlier file survives every failure,
// no temporary file stays behind, and the reason names the system's cause.
#include "platform/vcl/WholeFile.h"

#include "platform/vcl/FailureReasons.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using testing_support::SmallDisk;
using testing_support::TempFolder;

namespace {

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(WholeFile, ReplacesTheFileAndLeavesNothingElse)
{
    const TempFolder folder;
    const QString path = folder.Write(u"list.csv"_s, "earlier");
    QString reason = u"unchanged"_s;
    ASSERT_TRUE(vcl::WriteFileWhole(path, "new bytes"_ba, &reason));
    EXPECT_EQ(folder.Read(u"list.csv"_s), "new bytes"_ba);
    EXPECT_EQ(reason, u"unchanged"_s) << "a success sets no reason";
    EXPECT_EQ(EntriesOf(folder.Path()), QStringList{u"list.csv"_s});
}

TEST(WholeFile, AFailureKeepsTheEarlierFileAndSaysWhy)
{
    const TempFolder folder;
    const struct {
        const char* name;
        QString path;
        vcl::DeviceWriter write;
        QString why; // in the reason
    } cases[] = {
        {"the writer stops half-way", folder.File(u"list.csv"_s),
         [](QIODevice& device, QString& why) {
             device.write("half of it");
             why = u"the writer stopped"_s;
             return false;
         },
         u"the writer stopped"_s},
        {"a missing folder", folder.File(u"no/such/list.csv"_s),
         [](QIODevice& device, QString&) { return device.write("x") == 1; }, vcl::SystemErrorText(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(u"list.csv"_s, "earlier");
        const vcl::FailureWatch watch;
        QString reason;
        EXPECT_FALSE(vcl::WriteFileWhole(c.path, c.write, &reason));
        EXPECT_TRUE(reason.contains(c.why)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.path)) << reason.toStdString();
        EXPECT_EQ(watch.Reason(), reason) << "reported for the run log";
        EXPECT_EQ(folder.Read(u"list.csv"_s), "earlier"_ba);
        EXPECT_EQ(EntriesOf(folder.Path()), QStringList{u"list.csv"_s});
    }
}

TEST(WholeFile, AFullDiskKeepsTheEarlierFileByteForByte)
{
    SmallDisk disk(u"256k"_s);
    SKIP_UNLESS_MOUNTED(disk);
    const QString path = disk.File(u"chart.svg"_s);
    const QByteArray earlier(100 * 1024, 'e');
    ASSERT_TRUE(vcl::WriteFileWhole(path, earlier));
    // Room for the earlier file once more, but not for the new one.
    QString reason;
    EXPECT_FALSE(vcl::WriteFileWhole(path, QByteArray(200 * 1024, 'n'), &reason));
    EXPECT_TRUE(reason.contains(vcl::SystemErrorText(ENOSPC))) << reason.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == earlier);
    EXPECT_EQ(EntriesOf(disk.Path()), QStringList{u"chart.svg"_s}) << "no temporary file stays";
}

TEST(WholeFile, ACopyIsWrittenWholeOrNotAtAll)
{
    const TempFolder folder;
    // Larger than one piece of the copy.
    QByteArray photo(600 * 1024, 'p');
    photo[0] = 'P';
    photo[photo.size() - 1] = 'Z';
    const QString source = folder.Write(u"photo.jpg"_s, photo);
    const QString target = folder.Write(u"copy.jpg"_s, "earlier");
    ASSERT_TRUE(vcl::CopyFileWhole(source, target));
    EXPECT_EQ(folder.Read(u"copy.jpg"_s), photo);

    folder.Write(u"copy.jpg"_s, "earlier");
    QString reason;
    EXPECT_FALSE(vcl::CopyFileWhole(folder.File(u"missing.jpg"_s), target, &reason));
    EXPECT_TRUE(reason.contains(folder.File(u"missing.jpg"_s))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(vcl::SystemErrorText(ENOENT))) << reason.toStdString();
    EXPECT_EQ(folder.Read(u"copy.jpg"_s), "earlier"_ba);
    EXPECT_EQ(EntriesOf(folder.Path()), (QStringList{u"copy.jpg"_s, u"photo.jpg"_s}));
}

// A name is claimed by an empty file only when no entry has it; a taken name, a dangling link
// among them, is told apart from a folder where nothing can be created.
TEST(WholeFile, ANameIsClaimedOnceByAnEmptyFile)
{
    const TempFolder folder;
    const QString path = folder.Path() + u"/photo.jpg"_s;
    ASSERT_EQ(vcl::ClaimNewFile(path), vcl::NameClaim::Claimed);
    EXPECT_EQ(folder.Read(u"photo.jpg"_s), QByteArray());
    EXPECT_EQ(vcl::ClaimNewFile(path), vcl::NameClaim::Taken);
    ASSERT_TRUE(QFile::link(folder.Path() + u"/nowhere"_s, folder.Path() + u"/link.jpg"_s));
    EXPECT_EQ(vcl::ClaimNewFile(folder.Path() + u"/link.jpg"_s), vcl::NameClaim::Taken);
    EXPECT_FALSE(QFile::exists(folder.Path() + u"/nowhere"_s)) << "no file made through the link";
    QString reason;
    EXPECT_EQ(vcl::ClaimNewFile(folder.Path() + u"/missing/photo.jpg"_s, &reason), vcl::NameClaim::Failed);
    EXPECT_TRUE(reason.contains(vcl::SystemErrorText(ENOENT))) << reason.toStdString();
}
