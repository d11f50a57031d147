// The one road by which imports take photo files into the image store: names read against
// the imported file's folder, anything that leads out of it refused, each kind of file kept
// as its import keeps it, and nothing said while the import writes.
#include "model/imaging/ImagePaths.h"
#include "model/imaging/PhotoIntake.h"
#include "platform/vcl/Clock.h"
#include "tests/model/OpenProjectFixture.h"
#include "tests/support/ScopedSeam.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using End = Tavrel::PhotoTaken::End;
using Keep = Tavrel::PhotoIntake::Keep;

// A file that cannot be opened reads as empty bytes, so a missing stored file shows up as a
// mismatch against its non-empty source.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PhotoIntake : public ::testing::Test {
protected:
    // Builds two levels: the folder "csv" that the intakes are given, and "secret.png" one level
    // above it, which must stay out of reach. The mkpath call creates "csv" and "csv/sub" in one
    // go and has to come first, because saving a picture does not create folders.
    void SetUp() override
    {
        ASSERT_TRUE(project_.Opened());
        ASSERT_TRUE(QDir().mkpath(Csv(u"sub"_s)));
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(Csv(u"p.png"_s)));
        ASSERT_TRUE(picture.save(Csv(u"sub/s.png"_s)));
        ASSERT_TRUE(picture.save(Csv(u"b.bmp"_s)));
        ASSERT_TRUE(picture.save(base_.filePath(u"secret.png"_s)));
        Put(Csv(u"m.avi"_s), "RIFF movie");
        Put(Csv(u"notes.txt"_s), "not a picture");
        Put(Csv(u"bad.png"_s), "not a picture either");
        // A link beside the file that leads to the folder above.
        ASSERT_TRUE(QFile::link(base_.filePath(u"secret.png"_s), Csv(u"link.png"_s)));
    }

    QString Csv(const QString& name) const { return base_.filePath(u"csv/"_s + name); }
    // A failing ASSERT leaves just this helper, not its caller. The bytes are on disk on return,
    // because the QFile is closed when it goes out of scope.
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    model_testing::OpenProjectFixture project_;
    QTemporaryDir base_;
    // The frozen time gives the stem 20261213094530 that the stored names are checked against. It
    // also makes all files of one test fall into the same second, so their names have to differ by
    // what follows the stem.
    const testing_support::ScopedSeam<std::optional<QDateTime>> clock_{vcl::SetNowForTesting,
                                                                      QDateTime(QDate(2026, 12, 13), QTime(9, 45, 30))};
};

// The rows share one store and one frozen clock, so their order matters: a stored row added before
// the BMP shifts the number in the name checked at the end, and any added stored row changes the
// final file count.
TEST_F(PhotoIntake, TakesOnlyFilesInsideTheFolderAndKeepsThemAsItsImportDoes)
{
    const struct {
        const char* name;
        Keep keep;
        QString cell;
        End end;
        QString storedExt; // of a stored file's reference
        // Left empty where there is no copy to compare: for the refused and missing rows, and for
        // the BMP, whose data is converted.
        QString sameBytesAs; // a file copied as it is
    } cases[] = {
        {"a file name", Keep::AsIs, u"p.png"_s, End::Stored, u".png"_s, u"p.png"_s},
        {"a sub-folder with a backslash, blanks around", Keep::AsIs, u" sub\\s.png "_s, End::Stored, u".png"_s, u"sub/s.png"_s},
        {"an absolute path inside", Keep::AsIs, Csv(u"p.png"_s), End::Stored, u".png"_s, u"p.png"_s},
        {"a way out and back in", Keep::AsIs, u"sub/../p.png"_s, End::Stored, u".png"_s, u"p.png"_s},
        {"a movie, as it is", Keep::AsIs, u"m.avi"_s, End::Stored, u".avi"_s, u"m.avi"_s},
        {"up and out", Keep::AsIs, u"..\\secret.png"_s, End::Failed, {}, {}},
        {"an absolute path outside", Keep::AsIs, base_.filePath(u"secret.png"_s), End::Failed, {}, {}},
        {"a link that leads out", Keep::AsIs, u"link.png"_s, End::Failed, {}, {}},
        {"up and out, for pictures", Keep::Picture, u"../secret.png"_s, End::Failed, {}, {}},
        {"no such file", Keep::AsIs, u"missing.png"_s, End::Missing, {}, {}},
        {"not a photo's type", Keep::AsIs, u"notes.txt"_s, End::Missing, {}, {}},
        {"an empty cell", Keep::AsIs, QString(), End::Missing, {}, {}},
        {"a movie, for pictures", Keep::Picture, u"m.avi"_s, End::Missing, {}, {}},
        {"a BMP becomes JPEG", Keep::Picture, u"b.bmp"_s, End::Stored, u".jpg"_s, {}},
        {"a picture that does not read", Keep::Picture, u"bad.png"_s, End::Failed, {}, {}},
    };
    // Six rows expect Stored: five copies and the converted BMP. The count after the loop
    // therefore also shows that the refused rows, the unreadable "bad.png" among them, leave no
    // file behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tavrel::PhotoIntake intake(base_.filePath(u"csv"_s), c.keep);
        const Tavrel::PhotoTaken taken = intake.Take(c.cell);
        EXPECT_EQ(taken.Outcome, c.end) << taken.Problem.toStdString();
        if (c.end == End::Stored) {
            // Just the beginning is compared, since the digits after the stem depend on how many
            // files were stored before.
            EXPECT_TRUE(taken.Ref.startsWith(u"000\\20261213094530"_s)) << taken.Ref.toStdString();
            EXPECT_TRUE(taken.Ref.endsWith(c.storedExt)) << taken.Ref.toStdString();
            EXPECT_EQ(taken.File, Tavrel::GetImageFullPath(taken.Ref));
            if (!c.sameBytesAs.isEmpty()) {
                EXPECT_EQ(Bytes(taken.File), Bytes(Csv(c.sameBytesAs)));
            }
        } else {
            EXPECT_TRUE(taken.Ref.isEmpty());
        }
        if (c.end == End::Failed) {
            // The person must be able to find the cell from the message, so it is quoted there
            // without the surrounding blanks. Missing rows are not held to this.
            EXPECT_TRUE(taken.Problem.contains(c.cell.trimmed())) << taken.Problem.toStdString();
        }
    }
    // The BMP's data is JPEG now, under the stem after the five stored before it.
    EXPECT_TRUE(Bytes(Tavrel::GetImageFullPath(u"000\\2026121309453005.jpg"_s)).startsWith("\xFF\xD8\xFF"));
    // Nothing from outside reached the store.
    EXPECT_EQ(QDir(project_.ImageFolder() + u"/000"_s).entryList(QDir::Files).size(), 6);
}

TEST_F(PhotoIntake, SaysWhenTheStoreGivesNoNameAndListsItsProblemsShort)
{
    // The folder has to go first: a plain file can then take its path, and the store cannot create
    // its folder there.
    ASSERT_TRUE(QDir(project_.ImageFolder()).removeRecursively());
    Put(project_.ImageFolder(), "a file where the store's folder belongs");
    const Tavrel::PhotoTaken taken = Tavrel::PhotoIntake(base_.filePath(u"csv"_s), Keep::AsIs).Take(u"p.png"_s);
    EXPECT_EQ(taken.Outcome, End::NoFolder);

    std::vector<UnicodeString> problems;
    for (int i = 1; i <= 22; ++i)
        problems.push_back(u"写真"_s + QString::number(i));
    const QStringList lines = Tavrel::PhotoProblemsText(problems).split(u'\n');
    // Stops the test before lines[20] is read from a shorter list. The 22 lines are one heading,
    // twenty problems and one line for the rest: 22 - 20 = 2, hence "ほか2件". Index 20 is the
    // twentieth problem because the heading has index 0.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.front(), u"取り込めなかった写真があります。"_s);
    EXPECT_EQ(lines[20], u"写真20"_s);
    EXPECT_EQ(lines.back(), u"ほか2件"_s);
}

} // namespace
