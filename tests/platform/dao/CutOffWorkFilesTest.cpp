// What killed work leaves beside a database: which names are a compaction's new files, their
// removal while no copy has the database open, and a hot journal played back.
#include "EngineFixture.h"

#include "platform/dao/Connection.h"
#include "platform/dao/CutOffWork.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"
#include "tests/support/KilledWrite.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;
using dao_testing::kPassword;

namespace {

// Covers the cleaning up after work that was cut off: telling leftover files by name and state,
// removing them, and playing a journal back. The name test comes first because removal must never
// take a file the user put beside the database. Removal is then tried with the database open and
// closed, and recovery is judged by the rows a read-only connection finds afterwards.
TEST(FilesMadeBeside, OnlyNewDatabaseFilesAndTheirJournalsCountNeverAFileOfTheUsers)
{
    // Behind "tavrel-new-" six ASCII letters or digits are needed: "a1B2c" is one short, and the
    // six characters of 写真写真写真 are not ASCII. The shorter form proves less, since "backup" and
    // "bak001" have six such characters too. A file named like that counts only if it is empty or
    // has a journal beside it.
    const struct {
        const char16_t* name;
        QByteArray bytes;
        bool journalBeside;
        bool made;
    } cases[] = {
        {u"tvpro.mdb.tavrel-new-a1B2c3", "data", false, true},
        {u"tvpro.mdb.tavrel-new-a1B2c3-journal", "data", false, true},
        {u"tvpro.mdb.tavrel-new-a1B2c", "data", false, false},
        {u"tvpro.mdb.tavrel-new-写真写真写真", "data", false, false},
        // An earlier version's name: only what a killed write shows.
        {u"tvpro.mdb.a1B2c3", "data", true, true},
        {u"tvpro.mdb.a1B2c3", "", false, true},
        {u"tvpro.mdb.a1B2c3-journal", "data", false, true},
        {u"tvpro.mdb.backup", "the user's copy", false, false},
        {u"tvpro.mdb.bak001", "the user's copy", false, false},
        {u"tvpro.mdb", "data", true, false},
        {u"tvpro.mdb-journal", "data", false, false},
        {u"tvpro.mdb.a1B2c3d", "", false, false},
        {u"tvpro.mdb.a1-2c3", "", false, false},
        {u"xtvpro.mdb.a1B2c3", "", false, false},
        {u"tvpro.ldb.a1B2c3", "", false, false},
        {u"tvpro.mdb.a1B2c3-wal", "", false, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        // A new folder for each case keeps the journal of one from counting for the next.
        const testing_support::TempFolder folder;
        folder.Write(name, c.bytes);
        if (c.journalBeside)
            folder.Write(name + u"-journal"_s, "journal");
        EXPECT_EQ(dao::IsFileMadeBeside(QFileInfo(folder.File(name)), u"tvpro.mdb"_s), c.made);
    }
    const testing_support::TempFolder folder;
    // The maker of such names and their recogniser must agree, or new leftovers would stay for
    // good.
    const auto made = dao::NewFileBeside(folder.File(u"tvpro.mdb"_s));
    EXPECT_TRUE(dao::IsFileMadeBeside(QFileInfo(made->fileName()), u"tvpro.mdb"_s));
}

class FilesLeftBeside : public EngineTest {};

TEST_F(FilesLeftBeside, GoOnlyWhileNoCopyHasTheDatabaseOpenAndNoFileOfTheUsersGoesWithThem)
{
    const QStringList left{u"tvpro.mdb.tavrel-new-a1B2c3"_s, u"tvpro.mdb.tavrel-new-a1B2c3-journal"_s};
    const QStringList users{u"tvpro.mdb.backup"_s, u"tvpro.mdb.notes.txt"_s};
    for (const QString& name : left + users)
        folder.Write(name, "x");
    EXPECT_EQ(dao::RemoveFilesLeftBeside(path), QStringList{}) << "open here: a compaction may be writing them";
    db->Close();
    QStringList removed = dao::RemoveFilesLeftBeside(path);
    // The order of removal does not matter; sorted, the file stands before its journal as in left.
    removed.sort();
    EXPECT_EQ(removed, left);
    for (const QString& name : users)
        EXPECT_TRUE(QFileInfo::exists(folder.File(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(FilesLeftBeside, AHotJournalIsPlayedBackSoThatAReadOnlyConnectionReadsTheLastCommit)
{
    db->Execute(u"CREATE TABLE t (a INTEGER, b BLOB)"_s);
    // Some 600,000 bytes of random blobs spread the rows over many pages, so the UPDATE below has
    // many to rewrite.
    db->Execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                u"INSERT INTO t SELECT i, randomblob(300) FROM n"_s);
    db->Close();
    ASSERT_NO_THROW(dao::RecoverJournal(path, kPassword)) << "no journal: nothing to do";
    ASSERT_TRUE(testing_support::KillInsideAWrite(path, kPassword, "UPDATE t SET a = -a, b = randomblob(300)"));
    // Playing a journal back means writing to the database, which a read-only connection cannot
    // do, so opening fails until RecoverJournal has run.
    EXPECT_THROW(dao::OpenConnection(path, true, kPassword), Exception);

    ASSERT_NO_THROW(dao::RecoverJournal(path, kPassword));
    EXPECT_FALSE(dao::HasJournal(path));
    const dao::ConnectionPtr read = dao::OpenConnection(path, true, kPassword);
    // The killed UPDATE turned a into -a. A row still changed would drop out of a > 0, so the
    // count of 2000 and the sum 2,001,000 show that all of them came back.
    const dao::StatementPtr sum = dao::PrepareSingle(read.get(), u"SELECT count(*), sum(a) FROM t WHERE a > 0"_s);
    ASSERT_EQ(sqlite3_step(sum.get()), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(sum.get(), 0), 2000);
    EXPECT_EQ(sqlite3_column_int64(sum.get(), 1), 2000LL * 2001 / 2);
}

} // namespace
