// A user's file is written whole or not at all: the earlier file survives every failure,
// no temporary file stays behind, and the reason names the system's cause. A write cut off
// leaves a temporary file that the next start's clean-up removes.
#include "platform/vcl/WholeFile.h"

#include "platform/vcl/FailureReasons.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testing_support::ChildProcess;
using testing_support::SmallDisk;
using testing_support::TempFolder;

namespace {

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Every file under the folder, links among them, by its path inside it.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The files under the folder whose names begin so.
QStringList FilesBelowStarting(const QString& folder, const QString& start)
{
    QStringList found;
    for (const QString& file : FilesBelow(folder))
        if (file.startsWith(start))
            found << file;
    return found;
}

QStringList InFolder(const QString& folder, const QStringList& paths)
{
    QStringList inside;
    for (const QString& path : paths)
        inside << QDir(folder).relativeFilePath(path);
    inside.sort();
    return inside;
}

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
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

// A write cut off leaves its temporary under a name of its own beside the target; the next
// start's clean-up removes it, but not the temporary of a write a running program is making,
// nor any file of the user's, however like one its name is.
TEST(WholeFile, TheCleanUpRemovesWhatKilledWritesLeftAndNothingOfARunningWrite)
{
    const TempFolder folder;
    folder.Write(u"photo.png"_s, "earlier");
    ASSERT_TRUE(QDir().mkpath(folder.File(u"000"_s)));
    const QStringList users = {u"photo.png.Ab12Cd"_s, u"photo.png.tavrel-part-Ab12C"_s, u"photo.png.tavrel-part-Ab-2Cd"_s,
                               u"photo.png.tavrel-part-Ab12Cd.bak"_s, u".tavrel-part-Ab12Cd"_s,
                               u"000/photo.png.tavrel-partAb12Cd"_s};
    for (const QString& name : users)
        folder.Write(name, "the user's");
    // Named as one, but a link to the user's photo.
    ASSERT_TRUE(QFile::link(folder.File(u"photo.png"_s), folder.File(u"link.png.tavrel-part-Ab12Cd"_s)));

    const auto killedInside = [](const QString& path) {
        return ChildProcess([&path] {
            static_cast<void>(vcl::WriteFileWhole(path, [](QIODevice& device, QString&) {
                device.write("half of it");
                ::kill(::getpid(), SIGKILL);
                return false;
            }));
        }).Wait();
    };
    // The files a write added.
    const auto madeBy = [&folder](const std::function<void()>& write) {
        const QStringList before = FilesBelow(folder.Path());
        write();
        QStringList made;
        for (const QString& file : FilesBelow(folder.Path()))
            if (!before.contains(file))
                made << file;
        return made;
    };
    const QStringList killedHere = madeBy([&] { ASSERT_TRUE(killedInside(folder.File(u"photo.png"_s))); });
    const QStringList killedBelow = madeBy([&] { ASSERT_TRUE(killedInside(folder.File(u"000/list.csv"_s))); });
    ASSERT_EQ(killedHere.size(), 1);
    ASSERT_EQ(killedBelow.size(), 1);
    EXPECT_TRUE(killedHere.front().startsWith(u"photo.png"_s + QString::fromUtf16(vcl::kWholeWriteMark)))
        << killedHere.front().toStdString();
    EXPECT_TRUE(killedBelow.front().startsWith(u"000/list.csv"_s + QString::fromUtf16(vcl::kWholeWriteMark)))
        << killedBelow.front().toStdString();

    // A write under way: its program runs, its temporary holds what it has written so far.
    ChildProcess running([&folder] {
        static_cast<void>(vcl::WriteFileWhole(folder.File(u"000/movie.mp4"_s), [](QIODevice& device, QString&) {
            device.write("part of a long movie");
            if (auto* file = qobject_cast<QFileDevice*>(&device))
                static_cast<void>(file->flush());
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
            return true;
        }));
    });
    ASSERT_TRUE(running.WaitWhileRunning([&folder] {
        const QStringList made = FilesBelowStarting(folder.Path(), u"000/movie.mp4"_s + QString::fromUtf16(vcl::kWholeWriteMark));
        return !made.isEmpty() && QFileInfo(folder.File(made.front())).size() > 0;
    }));
    const QStringList writing = FilesBelowStarting(folder.Path(), u"000/movie.mp4"_s);

    EXPECT_EQ(InFolder(folder.Path(), vcl::RemoveCutOffTemporaries(folder.Path(), false)), killedHere) << "this folder only";
    EXPECT_EQ(InFolder(folder.Path(), vcl::RemoveCutOffTemporaries(folder.Path(), true)), killedBelow) << "and below";
    EXPECT_EQ(FilesBelowStarting(folder.Path(), u"000/movie.mp4"_s), writing) << "a running write keeps its temporary";
    for (const QString& name : users)
        EXPECT_EQ(folder.Read(name), "the user's"_ba) << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder.File(u"link.png.tavrel-part-Ab12Cd"_s)).isSymLink());
    EXPECT_EQ(folder.Read(u"photo.png"_s), "earlier"_ba);

    ASSERT_TRUE(running.Kill());
    EXPECT_EQ(InFolder(folder.Path(), vcl::RemoveCutOffTemporaries(folder.Path(), true)), writing) << "its program is gone";
    QStringList left = users;
    left << u"link.png.tavrel-part-Ab12Cd"_s << u"photo.png"_s;
    left.sort();
    EXPECT_EQ(FilesBelow(folder.Path()), left);
}

// A file written whole keeps what the file it replaces had: its permissions (a folder shared
// by a group stays shared), and a link stays a link to the file it named.
TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    const TempFolder folder;
    const QString shared = folder.Write(u"shared.csv"_s, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    ASSERT_TRUE(vcl::WriteFileWhole(shared, "new"_ba));
    EXPECT_EQ(ModeOf(shared), 0640u);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(vcl::WriteFileWhole(folder.File(u"new.csv"_s), "new"_ba));
    EXPECT_EQ(ModeOf(folder.File(u"new.csv"_s)), 0666u & ~mask) << "a new file as the system makes one";

    ASSERT_TRUE(QFile::link(shared, folder.File(u"link.csv"_s)));
    ASSERT_TRUE(vcl::WriteFileWhole(folder.File(u"link.csv"_s), "through the link"_ba));
    EXPECT_TRUE(QFileInfo(folder.File(u"link.csv"_s)).isSymLink());
    EXPECT_EQ(folder.Read(u"shared.csv"_s), "through the link"_ba);
    EXPECT_EQ(EntriesOf(folder.Path()), (QStringList{u"link.csv"_s, u"new.csv"_s, u"shared.csv"_s}));
}
