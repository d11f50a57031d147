// Compaction: a new file replaces the original by rename, or nothing changes.
#include "EngineFixture.h"

#include "platform/vcl/Exception.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;
using dao_testing::kPassword;

namespace {

// Gives each test a closed database file with much free space in it, and its bytes as they were
// before compaction. Of 400 rows with 500 characters each only 10 are left, and SQLite keeps the
// emptied pages in the file, so a compacted copy has to be smaller. The tests then compare the
// folder's file names and the file's bytes with this start.
class CompactTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db->Execute(u"CREATE TABLE t (a INTEGER, b Memo)"_s);
        // One transaction for all rows spares a commit to disk for each of the 400.
        db->BeginTrans();
        for (int i = 0; i < 400; ++i)
            db->Execute(u"INSERT INTO t VALUES(%1, '%2')"_s.arg(i).arg(QString(500, u'x')));
        db->CommitTrans();
        db->Execute(u"DELETE FROM t WHERE a >= 10"_s);
        db->Close();
        original = folder.Read(u"tvpro.mdb"_s);
    }
    QStringList Files() const { return QDir(folder.Path()).entryList(QDir::Files); }

    QByteArray original;
};

} // namespace

TEST_F(CompactTest, CompactsInPlaceWithItsPassword)
{
    engine.CompactDatabase(path, path, kPassword, kPassword);
    EXPECT_LT(QFileInfo(path).size(), original.size());
    EXPECT_EQ(Files(), QStringList{u"tvpro.mdb"_s});
    db = engine.OpenDatabase(path, false, false, kPassword);
    EXPECT_EQ(Column(u"SELECT count(*) FROM t"_s), QStringList{u"10"_s});
    EXPECT_EQ(Column(u"SELECT b FROM t WHERE a = 3"_s), QStringList{QString(500, u'x')});
}

TEST_F(CompactTest, FailuresLeaveTheOriginalAndNoTemporaryFile)
{
    // The last password is that of the existing file, the one before it that of the new file.
    EXPECT_THROW(engine.CompactDatabase(path, path, kPassword, "WRONG"), Exception);
    EXPECT_EQ(folder.Read(u"tvpro.mdb"_s), original);
    EXPECT_EQ(Files(), QStringList{u"tvpro.mdb"_s});

    // Held open by another copy: it would go on writing the replaced file.
    db = engine.OpenDatabase(path, false, false, kPassword);
    EXPECT_THROW(engine.CompactDatabase(path, path, kPassword, kPassword), Exception);
    // Closed before the bytes are compared, so that they are read with no connection on the file.
    db->Close();
    EXPECT_EQ(folder.Read(u"tvpro.mdb"_s), original);
    EXPECT_EQ(Files(), QStringList{u"tvpro.mdb"_s});

    EXPECT_THROW(engine.CompactDatabase(folder.File(u"none.mdb"_s), folder.File(u"none.mdb"_s), kPassword, kPassword),
                 Exception);
    EXPECT_EQ(Files(), QStringList{u"tvpro.mdb"_s});
}
