// New image references of a project made from the template: the numbered folders, the
// fill limit, the counter within one second and the reasons of failure.
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/WholeFile.h"
#include "tests/model/OpenProjectFixture.h"
#include "platform/vcl/FailureReasons.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString kStamp = QStringLiteral("20261213094530");

class GetSaveImageRefPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.Opened());
    }

    QString image(const QString& relative) const { return project_.ImageFolder() + u'/' + relative; }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(image(relative))); }
    void makeFile(const QString& relative) const
    {
        QFile file(image(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Fills a folder with `count` entries: photos with their thumbnails.
    void fill(const QString& folder, int count) const
    {
        makeFolder(folder);
        for (int i = 0; i < count; ++i)
            makeFile(folder + QStringLiteral("/%1%2.jpg").arg(i % 2 ? "SI" : "").arg(i / 2));
    }
    // Stores a file under the reference, as the image dialog does.
    void store(const QString& ref) const
    {
        QFile file(Tavrel::GetImageFullPath(ref));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << ref.toStdString();
    }

    model_testing::OpenProjectFixture project_;
    const testing_support::ScopedSeam<std::optional<QDateTime>> clock_{vcl::SetNowForTesting,
                                                                      QDateTime(QDate(2026, 12, 13), QTime(9, 45, 30))};
};

TEST_F(GetSaveImageRefPath, ChoosesTheFolderByTheNumberedFoldersAndTheirFill)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"no IMAGE folder", [&] { QDir(project_.ImageFolder()).removeRecursively(); }, "000"},
        {"an empty IMAGE folder", [] {}, "000"},
        {"255 entries stay", [&] { fill("000", 255); }, "000"},
        {"256 entries move on", [&] { fill("000", 256); }, "001"},
        {"the newest folder counts", [&] { fill("000", 256); makeFolder("001"); makeFolder("002"); }, "002"},
        {"past 999 the numbering goes on", [&] { makeFolder("998"); fill("999", 256); }, "1000"},
        {"and keeps going from 1000", [&] { fill("999", 256); makeFolder("1000"); makeFile("1000/x.jpg"); }, "1000"},
        {"stray entries are ignored",
         [&] {
             makeFolder("000");
             makeFolder("7");
             makeFolder("0042");
             makeFolder("12a");
             makeFile("123");
             makeFile("500.jpg");
         },
         "000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project_.ImageFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(project_.ImageFolder()));
        c.prepare();
        const QString ref = Tavrel::GetSaveImageRefPath(".jpg");
        EXPECT_EQ(ref, c.expected + u'\\' + kStamp + QStringLiteral("00.jpg"));
        EXPECT_EQ(Err_GetSaveImageRefPath, 0);
        EXPECT_TRUE(QFileInfo(image(c.expected)).isDir());
    }
}

TEST_F(GetSaveImageRefPath, CountsWithinOneSecondPastItsHundredthName)
{
    // A fast import stores far more than a hundred photos a second: each still gets a name.
    for (int i = 0; i < 120; ++i) {
        const QString ref = Tavrel::GetSaveImageRefPath(".jpg");
        ASSERT_EQ(ref, QStringLiteral("000\\") + kStamp + QStringLiteral("%1.jpg").arg(i, 2, 10, QChar('0')));
        EXPECT_EQ(Err_GetSaveImageRefPath, 0);
        store(ref);
    }
    EXPECT_TRUE(QFileInfo::exists(image(QStringLiteral("000/") + kStamp + QStringLiteral("119.jpg"))));

    // The next second begins its names again.
    vcl::SetNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(9, 45, 31)));
    EXPECT_EQ(Tavrel::GetSaveImageRefPath(".jpg"), QStringLiteral("000\\2026121309453100.jpg"));
    EXPECT_EQ(Err_GetSaveImageRefPath, 0);
}

// Two copies of the program store a photo in the same second. The other copy (a thread of its
// own) chooses its name while this copy's photo is not yet written, or this copy chooses while
// the other copy still writes (a long movie): each photo keeps a name of its own and its own
// bytes. Control: this copy alone, its photo written before the next choice.
TEST_F(GetSaveImageRefPath, TwoCopiesInOneSecondNeverShareAName)
{
    const auto otherCopyChooses = [] {
        QString ref;
        std::thread other([&ref] { ref = Tavrel::GetSaveImageRefPath(".jpg"); });
        other.join();
        return ref;
    };
    const auto write = [this](const QString& ref, const QByteArray& bytes) {
        ASSERT_TRUE(vcl::WriteFileWhole(Tavrel::GetImageFullPath(ref), bytes)) << ref.toStdString();
    };
    const struct {
        const char* name;
        bool otherFirst;  // the other copy chooses first
        bool writeFirst;  // the first chooser's photo is written before the second one chooses
    } cases[] = {
        {"the other copy chooses while this copy's photo is unwritten", false, false},
        {"this copy chooses while the other copy still writes", true, false},
        {"this copy alone, its photo written before the next choice", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project_.ImageFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(project_.ImageFolder()));
        const QString first = c.otherFirst ? otherCopyChooses() : Tavrel::GetSaveImageRefPath(".jpg");
        if (c.writeFirst)
            write(first, "first");
        const QString second = c.otherFirst ? Tavrel::GetSaveImageRefPath(".jpg") : otherCopyChooses();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_NE(second, first);
        // The later chooser writes first, the other one after it.
        write(second, "second");
        if (!c.writeFirst)
            write(first, "first");
        QFile stored(Tavrel::GetImageFullPath(second));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), QByteArray("second"));
        EXPECT_EQ(QDir(image(QStringLiteral("000"))).entryList(QDir::Files).size(), 2);
    }
}

TEST_F(GetSaveImageRefPath, KeepsTheExtensionAsGiven)
{
    EXPECT_EQ(Tavrel::GetSaveImageRefPath(".AVI"), QStringLiteral("000\\") + kStamp + QStringLiteral("00.AVI"));
    EXPECT_EQ(Tavrel::GetSaveImageRefPath(QStringLiteral(".Png")), QStringLiteral("000\\") + kStamp + QStringLiteral("01.Png"));
}

// A photo and a movie stored in the same second (the stock import with photo and movie
// columns does it row after row) must not share a thumbnail: a movie's is "SI<stem>.jpg", so
// each new file takes a stem no entry of the folder has, thumbnails included.
TEST_F(GetSaveImageRefPath, APhotoAndAMovieOfOneSecondNeverShareAThumbnail)
{
    const struct {
        const char* name;
        QString firstExt, secondExt;
        QString leftOver; // an entry already in the folder, or none
    } cases[] = {
        {"a photo, then a movie", u".jpg"_qs, u".mp4"_qs, {}},
        {"a movie, then a photo", u".avi"_qs, u".jpg"_qs, {}},
        {"two photos of other types", u".png"_qs, u".jpg"_qs, {}},
        {"a thumbnail left without its photo", u".jpg"_qs, u".jpg"_qs, u"SI"_qs + kStamp + u"00.jpg"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project_.ImageFolder()).removeRecursively();
        makeFolder(u"000"_qs);
        if (!c.leftOver.isEmpty())
            makeFile(u"000/"_qs + c.leftOver);
        const QString first = Tavrel::GetSaveImageRefPath(c.firstExt);
        store(first);
        const QString second = Tavrel::GetSaveImageRefPath(c.secondExt);
        store(second);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty());
        const QString firstThumb = Tavrel::GetDisplaySmallImageFullPath(first);
        const QString secondThumb = Tavrel::GetDisplaySmallImageFullPath(second);
        EXPECT_NE(firstThumb, secondThumb);
        EXPECT_NE(QFileInfo(firstThumb).fileName(), c.leftOver);
        EXPECT_NE(QFileInfo(secondThumb).fileName(), c.leftOver);
        // The folder holds the two files (and what was left), no claim given back stays.
        EXPECT_EQ(QDir(image(u"000"_qs)).entryList(QDir::Files).size(), c.leftOver.isEmpty() ? 2 : 3);
    }
}

TEST_F(GetSaveImageRefPath, GivesTheReasonOfEachFailure)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int reason;
    };
    const std::vector<Case> cases = {
        // IMAGE is a file: neither it nor its "000" can be made.
        {"no image folder can be made",
         [&] {
             QDir(project_.ImageFolder()).removeRecursively();
             QFile file(project_.ImageFolder());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         1},
        {"the first numbered folder cannot be made", [&] { makeFile("000"); }, 2},
        {"the next numbered folder cannot be made", [&] { fill("000", 256); makeFile("001"); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(project_.ImageFolder());
        QDir(project_.ImageFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(project_.ImageFolder()));
        c.prepare();
        EXPECT_EQ(Tavrel::GetSaveImageRefPath(".jpg"), QString());
        EXPECT_EQ(Err_GetSaveImageRefPath, c.reason);
    }
}

// The folder is there but refuses the new file (a write-protected drive): a failed save, with
// the system's reason reported. The folder gone between its choice and the file: a folder not
// found. Control: the same folder writable gives the name.
TEST_F(GetSaveImageRefPath, TellsAFolderThatRefusesTheFileFromOneThatIsGone)
{
    makeFolder(QStringLiteral("000"));
    {
        SCOPED_TRACE("writable");
        EXPECT_EQ(Tavrel::GetSaveImageRefPath(".jpg"), QStringLiteral("000\\") + kStamp + QStringLiteral("00.jpg"));
        EXPECT_EQ(Err_GetSaveImageRefPath, Tavrel::srNone);
    }
    {
        SCOPED_TRACE("gone");
        const QString ref = Tavrel::GetSaveImageRefPath(QStringLiteral(".png"), [&](const UnicodeString&) {
            return QDir(image(QStringLiteral("000"))).removeRecursively();
        });
        EXPECT_EQ(ref, QString());
        EXPECT_EQ(Err_GetSaveImageRefPath, Tavrel::srFolderGone);
    }
    makeFolder(QStringLiteral("000"));
    const testing_support::ReadOnlyMount readOnly(project_.ImageFolder());
    SKIP_UNLESS_MOUNTED(readOnly);
    SCOPED_TRACE("read-only");
    const vcl::FailureWatch watch;
    EXPECT_EQ(Tavrel::GetSaveImageRefPath(".jpg"), QString());
    EXPECT_EQ(Err_GetSaveImageRefPath, Tavrel::srFileRefused);
    EXPECT_TRUE(watch.Reason().endsWith(vcl::SystemErrorText(EROFS))) << watch.Reason().toStdString();
    EXPECT_TRUE(QDir(image(QStringLiteral("000"))).entryList(QDir::Files).isEmpty());
}

} // namespace
