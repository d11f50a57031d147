// The one road of every write of more than one statement: a begin another copy refuses runs
// no write, and whatever ends a write short (its false, an exception) leaves nothing stored.
#include "tests/foundation/dao/DaoWrapperFixture.h"

#include "foundation/dao/WriteTransaction.h"
#include "platform/dao/Database.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::DaoWrapperTest;
using dao_wrapper_testing::kWidePassword;

namespace {

class WriteInTransaction : public DaoWrapperTest {
protected:
    void SetUp() override
    {
        DaoWrapperTest::SetUp();
        EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE w (a INTEGER)"_s).has_value());
    }
    QString Stored()
    {
        nsDAORecordset rs = db.Openrecordset(u"SELECT a FROM w ORDER BY a"_s);
        std::vector<Variant> row;
        QStringList values;
        while (rs.GetRow(row, 1))
            values << row[0].toString();
        return values.join(u',');
    }
    // Two statements: the road is for writes of more than one.
    bool WriteTwo()
    {
        return db.Execute(u"INSERT INTO w VALUES(1)"_s) && db.Execute(u"INSERT INTO w VALUES(2)"_s);
    }
};

} // namespace

TEST_F(WriteInTransaction, CommitsWhatTheWritesDid)
{
    EXPECT_TRUE(Tavrel::WriteInTransaction(db, [&] { return WriteTwo(); }));
    EXPECT_EQ(Stored(), u"1,2"_s);
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

// Another copy holds the file's write lock past this copy's busy wait: the begin is refused,
// the writes never run (not even as statements of their own once the other copy let go),
// and the answer is false with the refusal as the latest failure.
TEST_F(WriteInTransaction, RefusedBeginRunsNoWrite)
{
    db.GetDataBase()->SetBusyTimeout(100);
    bool ran = false;
    {
        nsDAODataBase other;
        ASSERT_TRUE(other.Init());
        ASSERT_TRUE(other.GetDataBaseFromPath(path, false, false, kWidePassword));
        ASSERT_TRUE(other.BeginTrans()); // claims the write lock at once
        EXPECT_FALSE(Tavrel::WriteInTransaction(db, [&] {
            ran = true;
            return WriteTwo();
        }));
        EXPECT_TRUE(other.RollBack());
        other.Close();
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(db.LastError().contains(u"BEGIN"_s)) << db.LastError().toStdString();
    EXPECT_EQ(Stored(), u""_s);
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

TEST_F(WriteInTransaction, WritesAnsweringFalseAreRolledBack)
{
    EXPECT_FALSE(Tavrel::WriteInTransaction(db, [&] { return WriteTwo() && false; }));
    EXPECT_EQ(Stored(), u""_s);
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

// The exception goes on to the caller once the writes are undone, and the database takes
// the next write as usual.
TEST_F(WriteInTransaction, AnExceptionRollsBackAndGoesOn)
{
    EXPECT_THROW(static_cast<void>(Tavrel::WriteInTransaction(db,
                                                               [&]() -> bool {
                                                                   EXPECT_TRUE(WriteTwo());
                                                                   throw std::runtime_error("half-way");
                                                               })),
                 std::runtime_error);
    EXPECT_EQ(Stored(), u""_s);
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
    EXPECT_TRUE(Tavrel::WriteInTransaction(db, [&] { return db.Execute(u"INSERT INTO w VALUES(3)"_s); }));
    EXPECT_EQ(Stored(), u"3"_s);
}

// Inside a caller's transaction the road is a savepoint: its failure undoes its own writes
// only, and the caller's commit stores the rest.
TEST_F(WriteInTransaction, NestedFailureUndoesItsOwnWritesOnly)
{
    EXPECT_TRUE(Tavrel::WriteInTransaction(db, [&] {
        EXPECT_TRUE(db.Execute(u"INSERT INTO w VALUES(7)"_s));
        EXPECT_FALSE(Tavrel::WriteInTransaction(db, [&] { return WriteTwo() && false; }));
        return true;
    }));
    EXPECT_EQ(Stored(), u"7"_s);
}
