// The transaction object: begun by its constructor, rolled back unless committed.
#include "tests/foundation/dao/DaoWrapperFixture.h"

#include "foundation/dao/nsDAOTransaction.h"
#include "platform/dao/Database.h"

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
        nsDAOTransaction trans(db);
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
        nsDAOTransaction trans(db);
        EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
        throw std::runtime_error("half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Values(), u""_s);
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

TEST_F(DAOTransaction, CommitsOnce)
{
    nsDAOTransaction trans(db);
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
        nsDAOTransaction outer(db);
        EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
        {
            nsDAOTransaction inner(db);
            EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(2)"_s));
        }
        {
            nsDAOTransaction inner(db);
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
    nsDAOTransaction trans(db);
    EXPECT_FALSE(trans.Started());
    EXPECT_FALSE(trans.Commit());
}

TEST_F(DAOTransaction, RefusedCommitIsReportedAndRolledBack)
{
    db.GetDataBase()->SetBusyTimeout(200);
    nsDAODataBase reader;
    ASSERT_TRUE(reader.Init());
    ASSERT_TRUE(reader.GetDataBaseFromPath(path, false, false, kWidePassword));
    ASSERT_TRUE(reader.BeginTrans());
    reader.Openrecordset(u"SELECT * FROM t"_s); // its read lock blocks the commit
    {
        nsDAOTransaction trans(db);
        EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
        EXPECT_FALSE(trans.Commit());
    }
    EXPECT_TRUE(reader.CommitTrans());
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
    EXPECT_EQ(Values(), u""_s);
}
