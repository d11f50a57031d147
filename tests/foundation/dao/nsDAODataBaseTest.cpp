// The database wrapper: opening, statements, transactions, field definitions, compaction.
#include "tests/foundation/dao/DaoWrapperFixture.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ScopedSeam.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::DaoWrapperTest;
using dao_wrapper_testing::kWidePassword;

// DB has had neither Init nor an open here, so there is no database behind it, and each call must
// answer false instead of reaching through the null pointer. The test holds only while no earlier
// test in the same process leaves DB open.
TEST(DaoWrapper, GlobalDatabaseStartsClosed)
{
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_EQ(DB.GetDataBase(), nullptr);
    EXPECT_FALSE(DB.BeginTrans());
    EXPECT_FALSE(DB.Execute(u"CREATE TABLE t (a INTEGER)"_s));
}

// Opening does not create a missing file. The .ldb beside it must not appear either, since a
// leftover lock file would suggest that somebody has the database open.
TEST_F(DaoWrapperTest, MissingFileGivesFalseAndLeavesClosed)
{
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    EXPECT_FALSE(other.GetDataBaseFromPath(folder.File(u"none.mdb"_s), false, false, kWidePassword));
    EXPECT_FALSE(other.getIsDBOpen());
    EXPECT_FALSE(QFileInfo::exists(folder.File(u"none.ldb"_s)));
}

// A wrong password, none at all (nullopt) and an empty one are separate inputs, and each is
// refused without leaving a half-open wrapper.
TEST_F(DaoWrapperTest, RefusedOpenLeavesTheWrapperAsItWas)
{
    db.Close();
    EXPECT_FALSE(db.GetDataBaseFromPath(path, false, false, u"WRONG"_s));
    EXPECT_FALSE(db.GetDataBaseFromPath(path, false, false, std::nullopt));
    EXPECT_FALSE(db.GetDataBaseFromPath(path, false, false, u""_s));
    EXPECT_FALSE(db.getIsDBOpen());
    EXPECT_EQ(db.GetDataBase(), nullptr);

    // An open wrapper stays open on its database when another open is refused.
    ASSERT_TRUE(db.GetDataBaseFromPath(path, false, false, kWidePassword));
    const QString garbage = folder.Write(u"garbage.mdb"_s, QByteArray(2048, 'z'));
    // The new file has to prove itself before the old database is let go; otherwise a failed
    // switch would leave the wrapper with nothing open.
    EXPECT_FALSE(db.GetDataBaseFromPath(garbage, false, false, kWidePassword));
    EXPECT_TRUE(db.getIsDBOpen());
    // False is the normal answer to a CREATE, which changes no row. The INSERT after it succeeds
    // only if the table was made, so the pair shows that the old database still works.
    EXPECT_FALSE(db.Execute(u"CREATE TABLE t (a INTEGER)"_s));
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
}

// The second argument of the holder's open claims the file for itself. db is closed beforehand so
// that it does not stand in the way, and it can open the file again as soon as the holder closes.
TEST_F(DaoWrapperTest, LockedFileIsRefused)
{
    db.Close();
    nsDAODataBase holder;
    ASSERT_TRUE(holder.Init());
    ASSERT_TRUE(holder.GetDataBaseFromPath(path, true, false, kWidePassword));
    EXPECT_FALSE(db.GetDataBaseFromPath(path, false, false, kWidePassword));
    holder.Close();
    EXPECT_TRUE(db.GetDataBaseFromPath(path, false, false, kWidePassword));
}

// Init must get its new engine before it gives up the one it has. The factory's exception is
// turned into false, and the earlier engine still opens the file afterwards.
TEST_F(DaoWrapperTest, InitFailureKeepsTheEngineHeldBefore)
{
    db.Close();
    {
        // The replaced factory is confined to this block, so the tests that follow get the usual
        // one back.
        testing_support::ScopedSeam factory(
            dao::SetEngineFactory, []() -> std::shared_ptr<dao::DBEngine> { throw Exception(u"no engine"_s); });
        EXPECT_FALSE(db.Init());
    }
    EXPECT_TRUE(db.GetDataBaseFromPath(path, false, false, kWidePassword)); // the old engine still works

    // Init is never called on this wrapper, so it has no engine and the open answers false
    // although path and password are right.
    nsDAODataBase fresh;
    EXPECT_FALSE(fresh.GetDataBaseFromPath(path, false, false, kWidePassword)); // no engine at all
}

// False has two meanings here: the statement failed (VALUE for VALUES) or it worked without
// changing a row (CREATE, ALTER, an UPDATE that matches nothing). Code that has to tell these
// apart uses ExecuteCount.
TEST_F(DaoWrapperTest, ExecuteIsTrueOnlyWhenARowChanged)
{
    // The steps build on each other and must keep their order: the second DELETE is false because
    // the first has already emptied the table.
    struct Step {
        const char16_t* sql;
        bool result;
    } steps[] = {
        {u"CREATE TABLE t (a INTEGER, b VarChar(10))", false},
        {u"INSERT INTO t VALUES(1, 'x')", true},
        {u"CREATE TABLE u (a INTEGER)", false},
        {u"UPDATE t SET b = 'y' WHERE a = 99", false},
        {u"UPDATE t SET b = 'y' WHERE a = 1", true},
        {u"ALTER TABLE t ALTER COLUMN a MONEY", false},
        {u"INSERT INTO t VALUE(2)", false},
        {u"DELETE * FROM t", true},
        {u"DELETE * FROM t", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QString::fromUtf16(s.sql).toStdString());
        EXPECT_EQ(db.Execute(QString::fromUtf16(s.sql)), s.result);
    }
    std::vector<nsDaoDef::FieldInf> fields;
    EXPECT_TRUE(db.GetTableFieldDef(u"u"_s, fields)); // created although false
}

// A count of 0 means that the statement ran and changed nothing; nullopt means that it failed.
// Adding 10 to a touches both rows and gives 2, while two statements in one text are refused as a
// whole.
TEST_F(DaoWrapperTest, ExecuteCountTellsAFailureFromNoChangedRow)
{
    struct Step {
        const char16_t* sql;
        std::optional<long long> changed;
    } steps[] = {
        {u"CREATE TABLE t (a INTEGER)", 0},
        {u"INSERT INTO t VALUES(1)", 1},
        {u"INSERT INTO t VALUES(2)", 1},
        {u"UPDATE t SET a = 3 WHERE a = 99", 0},
        {u"UPDATE t SET a = a + 10", 2},
        {u"DELETE * FROM t", 2},
        {u"DELETE * FROM t", 0},
        {u"INSERT INTO missing VALUES(1)", std::nullopt},
        {u"UPDATE t SET a = 1; DROP TABLE t", std::nullopt},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QString::fromUtf16(s.sql).toStdString());
        EXPECT_EQ(db.ExecuteCount(QString::fromUtf16(s.sql)), s.changed);
    }
    // A wrapper that was never opened counts as a failure too, not as zero changed rows.
    nsDAODataBase closed;
    EXPECT_EQ(closed.ExecuteCount(u"SELECT 1"_s), std::nullopt);
}

// char pointers and narrow strings are read as CP932, both as statements and as field names. The
// table is made and filled through narrow text and the value read by the narrow and the wide name,
// so a wrong code page on any of these paths breaks the test.
TEST_F(DaoWrapperTest, NarrowTextIsCodePage932)
{
    const AnsiString create = ToNarrowString(u"CREATE TABLE 在庫データ (品番 VarChar(32))"_s);
    const AnsiString insert = ToNarrowString(u"INSERT INTO 在庫データ VALUES('ＡＢ－１')"_s);
    // False because a CREATE changes no row; that it worked is shown by the INSERT into the new
    // table.
    EXPECT_FALSE(db.Execute(create));
    EXPECT_TRUE(db.Execute(insert.c_str()));
    nsDAORecordset rs = db.Openrecordset(ToNarrowString(u"SELECT 品番 FROM 在庫データ"_s));
    EXPECT_EQ(rs.GetItem(ToNarrowString(u"品番"_s)), Variant(u"ＡＢ－１"_s));
    EXPECT_EQ(rs.GetItem(u"品番"_s), Variant(u"ＡＢ－１"_s));
}

// The text holds an UPDATE followed by a DROP. The whole text is refused before its first
// statement runs, so the table is still there and its value is still A, not x.
TEST_F(DaoWrapperTest, TypedTextCannotAppendAStatement)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE 在庫データ (品番 VarChar(32))"_s).has_value());
    EXPECT_TRUE(db.Execute(u"INSERT INTO 在庫データ VALUES('A')"_s));
    EXPECT_FALSE(db.Execute(u"UPDATE 在庫データ SET 品番 = 'x'; DROP TABLE 在庫データ; --'"_s));
    std::vector<nsDaoDef::FieldInf> fields;
    EXPECT_TRUE(db.GetTableFieldDef(u"在庫データ"_s, fields));
    // A freshly opened recordset already stands on its first record, so GetItem needs no GetRow
    // before it.
    EXPECT_EQ(db.Openrecordset(u"SELECT 品番 FROM 在庫データ"_s).GetItem(0), Variant(u"A"_s));
}

// The inner begin opens a level inside the outer transaction. Rolling it back removes the 2 alone,
// and the outer commit stores the 1, hence a count of 1 and a maximum of 1. With no level left,
// both commit and rollback answer false.
TEST_F(DaoWrapperTest, TransactionsNestAndReportTheirResult)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE t (a INTEGER)"_s).has_value());
    EXPECT_TRUE(db.BeginTrans());
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
    EXPECT_TRUE(db.BeginTrans());
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(2)"_s));
    EXPECT_TRUE(db.RollBack());
    EXPECT_TRUE(db.CommitTrans());
    EXPECT_FALSE(db.CommitTrans()); // nothing left to commit
    EXPECT_FALSE(db.RollBack());
    nsDAORecordset rs = db.Openrecordset(u"SELECT count(*), max(a) FROM t"_s);
    EXPECT_EQ(rs.GetItem(0), Variant(qlonglong(1)));
    EXPECT_EQ(rs.GetItem(1), Variant(qlonglong(1)));
}

// The refused begin must not be remembered and applied to the database opened next, where a depth
// of 1 would hold back later writes until a commit that nobody makes.
TEST_F(DaoWrapperTest, BeginTransOnAClosedWrapperStartsNothing)
{
    db.Close();
    EXPECT_FALSE(db.BeginTrans());
    ASSERT_TRUE(db.GetDataBaseFromPath(path, false, false, kWidePassword));
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

// Two wrappers on one file stand for two running copies. A write by the second waits for the
// first's transaction up to its busy timeout, and then either goes through or fails without
// disturbing the first.
TEST_F(DaoWrapperTest, SecondCopyWritesTheSameFileWhileTheFirstHoldsATransaction)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE t (a INTEGER)"_s).has_value());
    nsDAODataBase second;
    ASSERT_TRUE(second.Init());
    ASSERT_TRUE(second.GetDataBaseFromPath(path, false, false, kWidePassword));
    // The timeout is in milliseconds and kept short, because the next write of this copy is meant
    // to use it up.
    second.GetDataBase()->SetBusyTimeout(200);

    ASSERT_TRUE(db.BeginTrans());
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
    // The second copy waits its time and then reports failure; the first loses nothing.
    EXPECT_FALSE(second.Execute(u"INSERT INTO t VALUES(2)"_s));
    EXPECT_TRUE(db.CommitTrans());
    EXPECT_TRUE(second.Execute(u"INSERT INTO t VALUES(3)"_s));

    // When the first commits within the wait, the second's write goes through.
    second.GetDataBase()->SetBusyTimeout(5000);
    ASSERT_TRUE(db.BeginTrans());
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(4)"_s));
    // The commit needs a thread of its own, because the second copy's write blocks this one while
    // it waits.
    std::thread first([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(db.CommitTrans());
    });
    EXPECT_TRUE(second.Execute(u"INSERT INTO t VALUES(5)"_s));
    // The join comes before db is used again, so the two threads never work on it at the same
    // time.
    first.join();

    nsDAORecordset rs = db.Openrecordset(u"SELECT a FROM t ORDER BY a"_s);
    std::vector<Variant> row;
    QStringList values;
    while (rs.GetRow(row, 1))
        values << row[0].toString();
    // 2 is missing because its INSERT timed out; a refused write is not kept for later.
    EXPECT_EQ(values, (QStringList{u"1"_s, u"3"_s, u"4"_s, u"5"_s}));
}

// A commit cannot finish while another copy is still reading. It answers false but keeps the
// transaction open with its writes, so the caller can commit again once the reader is done,
// without repeating the INSERT.
TEST_F(DaoWrapperTest, FailedCommitIsReported)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE t (a INTEGER)"_s).has_value());
    db.GetDataBase()->SetBusyTimeout(200);
    nsDAODataBase reader; // opened for reading: its transaction takes no write lock
    ASSERT_TRUE(reader.Init());
    ASSERT_TRUE(reader.GetDataBaseFromPath(path, false, true, kWidePassword));
    ASSERT_TRUE(reader.BeginTrans());
    reader.Openrecordset(u"SELECT * FROM t"_s); // its read lock lasts until its transaction ends

    ASSERT_TRUE(db.BeginTrans());
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(1)"_s));
    EXPECT_FALSE(db.CommitTrans());
    EXPECT_TRUE(reader.CommitTrans());
    EXPECT_TRUE(db.CommitTrans()); // the same transaction, nothing lost
    // A count of 1 shows that the row was stored once, neither lost with the failed commit nor
    // written twice by the second.
    EXPECT_EQ(reader.Openrecordset(u"SELECT count(*) FROM t"_s).GetItem(0), Variant(qlonglong(1)));
}

// The type numbers follow the declared types in order: VarChar gives 10, Memo 12, INTEGER 4 and
// MONEY 5. Positions count from 0.
TEST_F(DaoWrapperTest, TableFieldDefinitions)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE 商品マスタ (商品ID VarChar(64), 商品説明 Memo, 仕入 INTEGER, 原価 MONEY)"_s).has_value());
    // The vector starts with three blank entries to show that the call replaces its content: four
    // fields must give 4 entries, not 7.
    std::vector<nsDaoDef::FieldInf> fields(3);
    ASSERT_TRUE(db.GetTableFieldDef(u"商品マスタ"_s, fields));
    ASSERT_EQ(fields.size(), 4u);
    const int types[] = {10, 12, 4, 5};
    const QString names[] = {u"商品ID"_s, u"商品説明"_s, u"仕入"_s, u"原価"_s};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fields[i].Position, i);
        EXPECT_EQ(fields[i].Name, names[i]);
        EXPECT_EQ(fields[i].Type, types[i]);
    }
    EXPECT_FALSE(db.GetTableFieldDef("missing", fields));
    // A failure empties the list, so the fields of the table asked for before cannot be taken for
    // those of the missing one.
    EXPECT_TRUE(fields.empty());
}

// The first Close also removes the lock file, and the second finds nothing open and must change
// nothing.
TEST_F(DaoWrapperTest, CloseTwiceIsHarmless)
{
    db.Close();
    EXPECT_FALSE(db.getIsDBOpen());
    EXPECT_FALSE(QFileInfo::exists(folder.File(u"tvpro.ldb"_s)));
    db.Close();
    EXPECT_FALSE(db.getIsDBOpen());
}

// Compaction works on a path, with db closed. A wrong password must leave the file byte for byte
// as it was, and whether it works or fails, no working copy or lock file may stay in the folder.
TEST_F(DaoWrapperTest, CompactDataBase)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE t (a INTEGER)"_s).has_value());
    EXPECT_TRUE(db.Execute(u"INSERT INTO t VALUES(42)"_s));
    db.Close();
    // Read after Close, so that the bytes are final and a difference can come only from the
    // refused compaction.
    const QByteArray before = folder.Read(u"tvpro.mdb"_s);

    EXPECT_FALSE(db.CompactDataBase(path, u"OTHER"_s));
    EXPECT_EQ(folder.Read(u"tvpro.mdb"_s), before);
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{u"tvpro.mdb"_s});

    EXPECT_TRUE(db.CompactDataBase(path, kWidePassword));
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{u"tvpro.mdb"_s});
    ASSERT_TRUE(db.GetDataBaseFromPath(path, false, false, kWidePassword));
    EXPECT_EQ(db.Openrecordset(u"SELECT a FROM t"_s).GetItem(0), Variant(qlonglong(42)));
}

// The file starts without a password. GetDataBase gives direct access to the engine's database,
// where the old password (empty) is replaced by the new one; after that the file no longer opens
// without it.
TEST_F(DaoWrapperTest, NewPasswordThroughTheDatabaseReference)
{
    db.Close();
    const QString plainPath = folder.File(u"plain.mdb"_s);
    dao::DBEngine().CreateDatabase(plainPath, "");
    // Opened for this wrapper alone, as the second argument asks, before the password is changed.
    ASSERT_TRUE(db.GetDataBaseFromPath(plainPath, true, false, std::nullopt));
    db.GetDataBase()->NewPassword("", kWidePassword.toStdString());
    db.Close();
    EXPECT_FALSE(db.GetDataBaseFromPath(plainPath, false, false, std::nullopt));
    EXPECT_TRUE(db.GetDataBaseFromPath(plainPath, false, false, kWidePassword));
}

// A wrapper can work on an entry that belongs to an nsDAO instead of one it opened itself. Closing
// or destroying such a wrapper leaves the entry with its holder; DeleteDataBase is what removes
// the entry and closes its database.
TEST(DaoWrapper, SharedEntryOfAHolder)
{
    testing_support::TempFolder folder;
    const QString path = folder.File(u"shared.mdb"_s);
    dao::DBEngine engine;
    engine.CreateDatabase(path, "");
    nsDAO holder;
    for (int i = 0; i < 3; ++i) {
        auto entry = std::make_unique<nsDaoDef::DataBaseCtrl>();
        entry->Name = QString::number(i);
        entry->DataBase = engine.OpenDatabase(path, false, false, std::nullopt);
        entry->IsOpen = true;
        holder.DataBases.push_back(std::move(entry));
    }
    // This plain pointer stays valid while the list changes around it, because the entries live on
    // the heap behind unique_ptr. It ends with the removal of its own entry.
    nsDaoDef::DataBaseCtrl* middle = holder.DataBases[1].get();
    {
        nsDAODataBase onEntry(&holder, middle);
        EXPECT_EQ(onEntry.GetDataBaseControl(), middle);
        EXPECT_EQ(onEntry.GetDataBase(), middle->DataBase.get());
        EXPECT_FALSE(onEntry.Execute(u"CREATE TABLE t (a INTEGER)"_s));
        EXPECT_TRUE(onEntry.Execute(u"INSERT INTO t VALUES(1)"_s));
        onEntry.Close(); // never opened by path: nothing to do
        EXPECT_EQ(holder.DataBases.size(), 3u);
    }
    // A share of the database is kept because middle must not be used after the removal; through
    // it the closed state can still be asked for.
    const std::shared_ptr<dao::Database> kept = middle->DataBase;
    holder.DeleteDataBase(middle);
    ASSERT_EQ(holder.DataBases.size(), 2u);
    EXPECT_EQ(holder.DataBases[0]->Name, u"0"_s);
    EXPECT_EQ(holder.DataBases[1]->Name, u"2"_s);
    EXPECT_FALSE(kept->IsOpen()); // the removed entry closed its database
    // This entry lives on the stack and is not in the list. The holder has to ignore it, because
    // deleting it would free memory it does not own.
    nsDaoDef::DataBaseCtrl stranger;
    holder.DeleteDataBase(&stranger);
    EXPECT_EQ(holder.DataBases.size(), 2u);
}
