// Nested transactions, a second copy on the same file, failed commits.
#include "EngineFixture.h"

#include "platform/vcl/Exception.h"
#include "tests/support/SmallDisk.h"

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;
using dao_testing::kPassword;

namespace {

class TwoCopiesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db->Execute(u"CREATE TABLE t (a INTEGER)"_s);
        other = engine.OpenDatabase(path, false, false, kPassword);
    }
    std::shared_ptr<dao::Database> other;
};

} // namespace

TEST_F(EngineTest, NestedTransactionsAreSavepoints)
{
    db->Execute(u"CREATE TABLE t (a INTEGER)"_s);
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(2)"_s);
    EXPECT_EQ(db->TransactionDepth(), 2);
    db->Rollback(); // only the inner level
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(3)"_s);
    db->CommitTrans();
    db->CommitTrans();
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_EQ(Column(u"SELECT a FROM t ORDER BY a"_s), (QStringList{u"1"_s, u"3"_s}));

    db->BeginTrans();
    db->Execute(u"DELETE FROM t"_s);
    db->Rollback();
    EXPECT_EQ(Column(u"SELECT count(*) FROM t"_s), QStringList{u"2"_s});
}

TEST_F(EngineTest, CommitOrRollbackWithoutTransactionFails)
{
    EXPECT_THROW(db->CommitTrans(), Exception);
    EXPECT_THROW(db->Rollback(), Exception);
}

TEST_F(EngineTest, CloseRollsBackAnOpenTransaction)
{
    db->Execute(u"CREATE TABLE t (a INTEGER)"_s);
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    db->Close();
    db = engine.OpenDatabase(path, false, false, kPassword);
    EXPECT_EQ(Column(u"SELECT count(*) FROM t"_s), QStringList{u"0"_s});
}

// The disk fills in the middle of a transaction's writes and the engine, writing pages out
// before the commit, rolls the whole transaction back by itself: every later begin, statement
// and commit at the levels still open fails with that first reason until they are rolled back,
// so that nothing written after it reaches the file as a transaction of its own.
TEST_F(EngineTest, LevelsTheEngineUndidFailEveryLaterStepWithTheFirstReasonUntilUnwound)
{
    testing_support::SmallDisk disk(u"1m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    const QString small = disk.File(u"tvpro.mdb"_s);
    engine.CreateDatabase(small, kPassword);
    std::shared_ptr<dao::Database> full = engine.OpenDatabase(small, false, false, kPassword);
    full->Execute(u"CREATE TABLE t (a INTEGER, b TEXT)"_s);
    full->Execute(u"PRAGMA cache_size=8"_s); // changed pages go out to the file before the commit
    const UnicodeString insert = u"INSERT INTO t VALUES(?, ?)"_s;
    const QString text(2000, u'長');
    full->BeginTrans();
    EXPECT_EQ(full->ExecuteBound(insert, {Variant(0), Variant(text)}), 1);
    full->BeginTrans();
    disk.Fill();
    UnicodeString first;
    for (int i = 1; i < 5000 && first.isEmpty(); ++i) {
        try {
            full->ExecuteBound(insert, {Variant(i), Variant(text)});
        } catch (const Exception& e) {
            first = e.Message;
        }
    }
    ASSERT_FALSE(first.isEmpty()) << "the disk never filled";
    EXPECT_TRUE(first.contains(u"full"_s)) << first.toStdString();
    EXPECT_EQ(full->TransactionDepth(), 2);
    disk.Empty(); // room again: what fails now fails for the first reason alone

    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"begin", [&] { full->BeginTrans(); }},
        {"statement", [&] { full->Execute(u"INSERT INTO t VALUES(-1, 'x')"_s); }},
        {"bound statement", [&] { full->ExecuteBound(insert, {Variant(-2), Variant(u"y"_s)}); }},
        {"query", [&] { full->OpenRecordset(u"SELECT count(*) FROM t"_s); }},
        {"rows read",
         [&] { static_cast<void>(full->ReadRows(u"SELECT a FROM t"_s, {[](const auto&) {}, [](const auto&) {}})); }},
        {"table fields", [&] { full->TableFields(u"t"_s); }},
        {"row insert", [&] { full->InsertRow(u"t"_s, {u"a"_s}, {Variant(-3)}); }},
        {"commit", [&] { full->CommitTrans(); }},
    };
    for (const int depth : {2, 1}) {
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(::testing::Message() << what << " at level " << depth);
            try {
                step();
                ADD_FAILURE() << "went through";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, first);
            }
            EXPECT_EQ(full->TransactionDepth(), depth);
        }
        full->Rollback();
    }
    EXPECT_EQ(full->TransactionDepth(), 0);

    // Unwound: the file holds nothing of the lost levels, and work goes on as usual.
    full->BeginTrans();
    EXPECT_EQ(full->Execute(u"INSERT INTO t VALUES(100, 'after')"_s), 1);
    full->CommitTrans();
    full->Close();
    full = engine.OpenDatabase(small, false, false, kPassword);
    const std::shared_ptr<dao::Recordset> rows = full->OpenRecordset(u"SELECT a FROM t"_s);
    QStringList stored;
    for (const std::vector<Variant>& row : rows->GetRows(1000))
        stored << row.at(0).toString();
    EXPECT_EQ(stored, QStringList{u"100"_s});
    full->Close();
}

TEST_F(TwoCopiesTest, SecondCopyWaitsForTheFirstTransaction)
{
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    std::thread first([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        db->CommitTrans();
    });
    const auto started = std::chrono::steady_clock::now();
    // Waits for the lock instead of failing at once, then writes.
    EXPECT_EQ(other->Execute(u"INSERT INTO t VALUES(2)"_s), 1);
    first.join();
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_EQ(Column(u"SELECT a FROM t ORDER BY a"_s), (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(TwoCopiesTest, SecondCopyGivesUpAfterItsTimeoutAndLosesNothing)
{
    other->SetBusyTimeout(200);
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    EXPECT_THROW(other->Execute(u"INSERT INTO t VALUES(2)"_s), Exception);
    db->CommitTrans();
    EXPECT_EQ(other->Execute(u"INSERT INTO t VALUES(3)"_s), 1);
    EXPECT_EQ(Column(u"SELECT a FROM t ORDER BY a"_s), (QStringList{u"1"_s, u"3"_s}));
}

TEST_F(TwoCopiesTest, CommitBlockedByAReaderIsReportedAndCanBeRetried)
{
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    db->SetBusyTimeout(200);
    // A file opened for reading only begins its transactions without the write lock.
    const std::shared_ptr<dao::Database> reader = engine.OpenDatabase(path, false, true, kPassword);
    reader->BeginTrans();
    reader->OpenRecordset(u"SELECT * FROM t"_s); // holds its read lock until its transaction ends
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(2)"_s);
    EXPECT_THROW(db->CommitTrans(), Exception);
    EXPECT_EQ(db->TransactionDepth(), 1); // still open, nothing lost
    reader->CommitTrans();
    EXPECT_NO_THROW(db->CommitTrans());
    EXPECT_EQ(Column(u"SELECT count(*) FROM t"_s), QStringList{u"2"_s});
}

// A query read with bound values is kept prepared for its next reading: each reading takes its
// own values, one given the wrong count of values or stopped by its reader's failure leaves the
// next whole, and none leaves a read of the file open that would hold up the other copy's commit.
TEST_F(TwoCopiesTest, AKeptBoundQueryReadsEachRunsValuesAndLeavesNoReadOpen)
{
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    db->Execute(u"INSERT INTO t VALUES(2)"_s);
    const UnicodeString query = u"SELECT a FROM t WHERE a >= ?1 ORDER BY a"_s;
    const auto read = [&](int from) {
        QStringList got;
        std::string text;
        EXPECT_TRUE(other->ReadRowsBound(query, {Variant(from)}, {[](const auto&) {}, [&](const dao::QueryRow& row) {
                                               row.Narrow(0, text);
                                               got << QString::fromStdString(text);
                                           }}));
        return got;
    };
    EXPECT_EQ(read(1), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(read(2), QStringList{u"2"_s});
    EXPECT_THROW(static_cast<void>(other->ReadRowsBound(query, {}, {[](const auto&) {}, [](const auto&) {}})), Exception);
    EXPECT_THROW(static_cast<void>(other->ReadRowsBound(query, {Variant(1)},
                                                        {[](const auto&) {}, [](const auto&) { throw Exception(u"stop"_s); }})),
                 Exception);
    db->SetBusyTimeout(200);
    db->BeginTrans();
    db->Execute(u"INSERT INTO t VALUES(3)"_s);
    EXPECT_NO_THROW(db->CommitTrans());
    EXPECT_EQ(read(3), QStringList{u"3"_s});
}

// The outermost level holds the write lock from its beginning, before any statement: another
// copy's write waits for it and gives up after its timeout.
TEST_F(TwoCopiesTest, ATransactionClaimsTheWriteLockAsItBegins)
{
    other->SetBusyTimeout(200);
    db->BeginTrans();
    EXPECT_THROW(other->Execute(u"INSERT INTO t VALUES(2)"_s), Exception);
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    db->CommitTrans();
    EXPECT_EQ(Column(u"SELECT a FROM t ORDER BY a"_s), QStringList{u"1"_s});
}

// A transaction that reads before it writes waits for the other copy's commit as it begins,
// reads what that commit stored, and writes: it is not refused at its first write.
TEST_F(TwoCopiesTest, ATransactionThatReadsFirstWaitsForTheOtherCopysCommitAndReadsIt)
{
    other->BeginTrans();
    other->Execute(u"INSERT INTO t VALUES(1)"_s);
    std::thread first([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_NO_THROW(other->CommitTrans());
    });
    const auto started = std::chrono::steady_clock::now();
    QStringList seen;
    try {
        db->BeginTrans();
        seen = Column(u"SELECT count(*) FROM t"_s);
        db->Execute(u"INSERT INTO t VALUES(2)"_s);
        db->CommitTrans();
    } catch (const Exception& e) {
        ADD_FAILURE() << e.Message.toStdString();
    }
    first.join();
    if (db->TransactionDepth() > 0)
        db->Rollback();
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_EQ(seen, QStringList{u"1"_s}) << "read after the other copy's commit";
    EXPECT_EQ(Column(u"SELECT a FROM t ORDER BY a"_s), (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(EngineTest, RefusalsDenyOnlyWhatTheyName)
{
    db->Execute(u"CREATE TABLE t (a INTEGER)"_s);
    db->Execute(u"CREATE TABLE u (a INTEGER)"_s);
    db->SetRefusals({true, u"T"_s});
    EXPECT_THROW(db->BeginTrans(), Exception);
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_THROW(db->OpenRecordset(u"SELECT a FROM t"_s), Exception);
    EXPECT_EQ(db->Execute(u"INSERT INTO t VALUES(1)"_s), 1) << "a write that reads nothing still runs";
    EXPECT_EQ(Column(u"SELECT count(*) FROM u"_s), QStringList{u"0"_s});

    db->SetRefusals({});
    db->BeginTrans();
    db->Rollback();
    EXPECT_EQ(Column(u"SELECT a FROM t"_s), QStringList{u"1"_s});
}

// A bound statement is prepared once and kept: each run takes its own values, a failed run
// leaves the next one whole, a rolled-back level takes its rows with it, a refusal made
// after the statement was kept still applies, and a changed table is seen.
TEST_F(EngineTest, KeptBoundStatementsRunWithEachRunsValues)
{
    db->Execute(u"CREATE TABLE t (a INTEGER UNIQUE, b TEXT)"_s);
    db->Execute(u"CREATE TABLE u (a INTEGER)"_s);
    const UnicodeString insert = u"INSERT INTO t VALUES(?, ?)"_s;
    EXPECT_EQ(db->ExecuteBound(insert, {Variant(1), Variant(u"一"_s)}), 1);
    EXPECT_THROW(db->ExecuteBound(insert, {Variant(1), Variant(u"重複"_s)}), Exception);
    EXPECT_THROW(db->ExecuteBound(insert, {Variant(2)}), Exception) << "one value short";
    EXPECT_EQ(db->ExecuteBound(insert, {Variant(2), dao::NullValue()}), 1);
    db->BeginTrans();
    db->BeginTrans();
    EXPECT_EQ(db->ExecuteBound(insert, {Variant(3), Variant(u"戻す"_s)}), 1);
    db->Rollback();
    EXPECT_EQ(db->ExecuteBound(insert, {Variant(4), Variant(u"四"_s)}), 1);
    db->CommitTrans();
    EXPECT_EQ(Column(u"SELECT a || ':' || coalesce(b, 'null') FROM t ORDER BY a"_s),
              (QStringList{u"1:一"_s, u"2:null"_s, u"4:四"_s}));

    const UnicodeString copy = u"INSERT INTO u SELECT a FROM t WHERE a = ?"_s;
    EXPECT_EQ(db->ExecuteBound(copy, {Variant(1)}), 1);
    db->SetRefusals({false, u"t"_s});
    EXPECT_THROW(db->ExecuteBound(copy, {Variant(2)}), Exception);
    db->SetRefusals({});
    EXPECT_EQ(db->ExecuteBound(copy, {Variant(4)}), 1);
    EXPECT_EQ(Column(u"SELECT a FROM u ORDER BY a"_s), (QStringList{u"1"_s, u"4"_s}));

    db->Execute(u"ALTER TABLE t ADD COLUMN c TEXT"_s);
    EXPECT_THROW(db->ExecuteBound(insert, {Variant(5), Variant(u"五"_s)}), Exception) << "t has three columns now";
    EXPECT_EQ(Column(u"SELECT count(*) FROM t"_s), QStringList{u"3"_s});
}

// Texts are bound as the bytes QString::toUtf8 gives, read where the statement keeps them:
// each run's own texts, however long the ones before were; an empty text stays a text.
TEST_F(EngineTest, BoundTextsAreStoredAsTheirUtf8)
{
    db->Execute(u"CREATE TABLE t (n INTEGER, b TEXT, c TEXT)"_s);
    const UnicodeString insert = u"INSERT INTO t VALUES(?, ?, ?)"_s;
    const QString lone = QString(QChar(u'\xD800'));
    const std::vector<std::pair<QString, QString>> texts{
        {u"abc"_s, u"商品Ａ説明"_s},
        {QString(5000, u'長'), u"x"_s},
        {QString(), u""_s},
        {u"a"_s + lone, lone + u"b"_s},
        {u"𠀋"_s, u"end"_s + lone},
        {QString(QChar(u'\xDC00')) + u"é"_s, lone + lone + u"𠀋"_s},
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(db->ExecuteBound(insert, {Variant(static_cast<int>(i)), Variant(texts[i].first), Variant(texts[i].second)}), 1);
    QStringList expected;
    for (std::size_t i = 0; i < texts.size(); ++i)
        expected << QString::fromLatin1(texts[i].first.toUtf8().toHex().toUpper() + ':' + texts[i].second.toUtf8().toHex().toUpper());
    EXPECT_EQ(Column(u"SELECT hex(b) || ':' || hex(c) FROM t ORDER BY n"_s), expected);
    EXPECT_EQ(Column(u"SELECT count(*) FROM t WHERE b IS NULL OR c IS NULL"_s), QStringList{u"0"_s});
}
