// The transaction object: begun by its constructor, rolled back unless committed.
#include "tests/foundation/dao/DaoWrapperFixture.h"

#include "foundation/dao/nsDAOTransaction.h"
#include "platform/dao/Database.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TransactionKey.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::DaoWrapperTest;
using dao_wrapper_testing::kWidePassword;

namespace {

class DAOTransaction : public DaoWrapperTest {
protected:
    void SetUp() override
    {
        DaoWrapperTest::SetUp();
        EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE t (a INTEGER)"_s).has_value()); // a schema statement changes no row
    }
    QString Values()
    {
        nsDAORecordset rs = db.Openrecordset(u"SELECT a FROM t ORDER BY a"_s);
        std::vector<Variant> row;
        QStringList values;
        while (rs.GetRow(row, 1))
            values << row[0].toString();
        return values.join(u',');
    }
    // Writes, then leaves early without committing.
    bool WriteAndGiveUp(int value)
    {
        nsDAOTransaction trans(db, nsDAOTransactionTesting::Key());
        EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(%1)"_s.arg(value)));
        if (value > 0)
            return false;
        return trans.Commit();
    }
};

} // namespace

TEST_F(DAOTransaction, EarlyReturnRollsBack)
{
    EXPECT_FALSE(WriteAndGiveUp(1));
    EXPECT_EQ(Values(), u""_s);
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

TEST_F(DAOTransaction, ExceptionRollsBack)
{
    try {
        nsDAOTransaction trans(db, nsDAOTransactionTesting::Key());
        EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
        throw std::runtime_error("half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Values(), u""_s);
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

TEST_F(DAOTransaction, CommitsOnce)
{
    nsDAOTransaction trans(db, nsDAOTransactionTesting::Key());
    EXPECT_TRUE(trans.Started());
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
    EXPECT_TRUE(trans.Commit());
    EXPECT_FALSE(trans.Commit());
    EXPECT_FALSE(trans.Rollback());
    EXPECT_EQ(Values(), u"1"_s);
}

TEST_F(DAOTransaction, InnerRollbackKeepsTheOuterWork)
{
    {
        nsDAOTransaction outer(db, nsDAOTransactionTesting::Key());
        EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
        {
            nsDAOTransaction inner(db, nsDAOTransactionTesting::Key());
            EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(2)"_s));
        }
        {
            nsDAOTransaction inner(db, nsDAOTransactionTesting::Key());
            EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(3)"_s));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Values(), u"1,3"_s);
}

TEST_F(DAOTransaction, ClosedDatabaseStartsNothing)
{
    db.Close();
    nsDAOTransaction trans(db, nsDAOTransactionTesting::Key());
    EXPECT_FALSE(trans.Started());
    EXPECT_FALSE(trans.Commit());
}

TEST_F(DAOTransaction, RefusedCommitIsReportedAndRolledBack)
{
    db.GetDataBase()->SetBusyTimeout(200);
    nsDAODataBase reader; // opened for reading: its transaction takes no write lock
    ASSERT_TRUE(reader.Init());
    ASSERT_TRUE(reader.GetDataBaseFromPath(path, false, true, kWidePassword));
    ASSERT_TRUE(reader.BeginTrans());
    reader.Openrecordset(u"SELECT * FROM t"_s); // its read lock blocks the commit
    {
        nsDAOTransaction trans(db, nsDAOTransactionTesting::Key());
        EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
        EXPECT_FALSE(trans.Commit());
    }
    EXPECT_TRUE(reader.CommitTrans());
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
    EXPECT_EQ(Values(), u""_s);
}

// The disk fills in the middle of an outer transaction's writes and the engine rolls it back
// by itself: a transaction begun inside it does not start, a level the wrapper's own
// BeginTrans could not begin ends with its rollback and not the outer one, every later write
// and the outer commit fail with the disk's reason, and the file holds none of it.
TEST_F(DAOTransaction, WritesAfterTheEngineUndidTheTransactionFailWithTheDisksReasonAndStoreNothing)
{
    testing_support::SmallDisk disk(u"1m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    const QString small = disk.File(u"tvpro.mdb"_s);
    dao::DBEngine().CreateDatabase(small, kWidePassword.toStdString());
    nsDAODataBase full;
    ASSERT_TRUE(full.Init());
    ASSERT_TRUE(full.GetDataBaseFromPath(small, false, false, kWidePassword));
    ASSERT_TRUE(full.ExecuteCount(u"CREATE TABLE t (a INTEGER, b TEXT)"_s).has_value());
    ASSERT_TRUE(full.ExecuteCount(u"PRAGMA cache_size=8"_s).has_value()); // pages go out before the commit
    const UnicodeString insert = u"INSERT INTO t VALUES(?, ?)"_s;
    const QString text(2000, u'長');
    const auto firstLine = [&full] { return full.LastError().section(u'\n', 0, 0); };
    {
        nsDAOTransaction outer(full, nsDAOTransactionTesting::Key());
        ASSERT_TRUE(outer.Started());
        disk.Fill();
        int written = 0;
        while (written < 5000 && full.ExecuteBound(insert, {Variant(written), Variant(text)}))
            ++written;
        ASSERT_LT(written, 5000) << "the disk never filled";
        const UnicodeString reason = firstLine();
        EXPECT_TRUE(reason.contains(u"full"_s)) << reason.toStdString();
        disk.Empty(); // room again: the steps below fail for the first reason alone
        {
            nsDAOTransaction inner(full, nsDAOTransactionTesting::Key());
            EXPECT_FALSE(inner.Started());
            EXPECT_EQ(firstLine(), reason);
        }
        // A caller of the wrapper's own calls ends the level it was told of: its failed
        // commit, then its rollback, leave the outer level as it was.
        EXPECT_TRUE(full.BeginTrans()) << "true when open, whatever the engine answered";
        EXPECT_FALSE(full.Execute(u"INSERT INTO t VALUES(-1, 'x')"_s));
        EXPECT_FALSE(full.CommitTrans());
        EXPECT_TRUE(full.RollBack());
        EXPECT_EQ(full.GetDataBase()->TransactionDepth(), 1);
        EXPECT_FALSE(full.ExecuteBound(insert, {Variant(-2), Variant(u"y"_s)}).has_value());
        EXPECT_EQ(firstLine(), reason);
        EXPECT_FALSE(outer.Commit());
        EXPECT_EQ(firstLine(), reason);
        EXPECT_TRUE(full.LastError().endsWith(u"COMMIT"_s)) << full.LastError().toStdString();
    }
    EXPECT_EQ(full.GetDataBase()->TransactionDepth(), 0);
    EXPECT_TRUE(full.Execute(u"INSERT INTO t VALUES(100, 'after')"_s));
    full.Close();
    ASSERT_TRUE(full.GetDataBaseFromPath(small, false, false, kWidePassword));
    nsDAORecordset rs = full.Openrecordset(u"SELECT a FROM t"_s);
    std::vector<Variant> row;
    QStringList stored;
    while (rs.GetRow(row, 1))
        stored << row[0].toString();
    EXPECT_EQ(stored, QStringList{u"100"_s});
    static_cast<void>(rs.Close());
    full.Close();
}
