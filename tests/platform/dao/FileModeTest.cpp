// A database file rewritten into a new file keeps the permissions and group of the file it
// replaces: a project folder shared by a group stays readable to the group.
#include "EngineFixture.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;
using dao_testing::kPassword;

namespace {

// Runs four ways of rewriting a database file, two compactions and two password changes, through
// one test that compares mode and group before and after. Each entry of kRewrites does its work on
// a file without a password and answers the path to look at, which is a new one when compaction
// goes to another name. StatOf reads both states; if stat fails it reports that and answers a
// zeroed struct, so the test goes on.
struct stat StatOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

struct Rewrite {
    const char* name;
    // Rewrites the plain file `plain` of the folder; answers the file that must hold the mode.
    QString (*run)(dao::DBEngine& engine, const QString& plain, const QString& folder);
};

const Rewrite kRewrites[] = {
    {"CompactInPlace",
     [](dao::DBEngine& engine, const QString& plain, const QString&) {
         engine.CompactDatabase(plain, plain, "", "");
         return plain;
     }},
    {"CompactIntoANewName",
     [](dao::DBEngine& engine, const QString& plain, const QString& folder) {
         const QString target = folder + u"/compacted.mdb"_s;
         // The source has no password, so the last argument is empty; the one before it protects
         // the new file.
         engine.CompactDatabase(plain, target, kPassword, "");
         return target;
     }},
    {"ProtectAPlainFile",
     [](dao::DBEngine& engine, const QString& plain, const QString&) {
         engine.OpenDatabase(plain, false, false, std::nullopt)->NewPassword("", kPassword);
         return plain;
     }},
    {"UnprotectAFile",
     [](dao::DBEngine& engine, const QString& plain, const QString&) {
         engine.OpenDatabase(plain, false, false, std::nullopt)->NewPassword("", kPassword);
         // The file has to be protected first, so this entry rewrites it twice, and the mode must
         // survive both.
         engine.OpenDatabase(plain, false, false, kPassword)->NewPassword(kPassword, "");
         return plain;
     }},
};

class FileModeTest : public EngineTest, public ::testing::WithParamInterface<Rewrite> {};

} // namespace

TEST_P(FileModeTest, TheNewFileKeepsTheModeAndGroupOfTheOld)
{
    db->Close();
    // The two modes differ in group writing and in reading by others, so one fixed mode given to
    // new files could not pass for both.
    for (const mode_t mode : {mode_t{0664}, mode_t{0640}}) {
        // Base 8 names the folders "664" and "640" and keeps the files of the two rounds apart.
        const QString sub = folder.Path() + u"/%1"_s.arg(mode, 0, 8);
        ASSERT_TRUE(QDir().mkpath(sub));
        const QString plain = sub + u"/tvpro.mdb"_s;
        engine.CreateDatabase(plain, "");
        engine.OpenDatabase(plain, false, false, std::nullopt)->Execute(u"CREATE TABLE t (a INTEGER)"_s);
        // Set after the file is complete, and by chmod, which the umask does not narrow as it does
        // the mode of a file being created.
        ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), mode), 0);
        const struct stat before = StatOf(plain);

        const QString result = GetParam().run(engine, plain, sub);

        const struct stat after = StatOf(result);
        // The mask drops the file type bits that st_mode also holds and keeps the permission bits
        // with setuid, setgid and sticky.
        EXPECT_EQ(after.st_mode & 07777, mode) << GetParam().name;
        EXPECT_EQ(after.st_gid, before.st_gid) << GetParam().name;
    }
}

// The entry's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rewrites, FileModeTest, ::testing::ValuesIn(kRewrites),
                         [](const ::testing::TestParamInfo<Rewrite>& info) { return std::string(info.param.name); });
