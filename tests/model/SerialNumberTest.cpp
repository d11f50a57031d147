// Running numbers drawn from a real project's counter, alone and from two connections at once.
#include "MovementProject.h"

#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/SerialNumber.h"
#include "platform/dao/Database.h"
#include "tests/support/TransactionKey.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <set>
#include <thread>

using movement_testing::MovementProject;

namespace {

class SerialNumber : public MovementProject {
protected:
    QString Counter()
    {
        const auto rows = Rows(u"SELECT 番号 FROM 通し番号テーブル"_qs);
        QStringList values;
        for (const QStringList& row : rows)
            values << row.value(0);
        return values.join(u',');
    }
};

TEST_F(SerialNumber, ANewProjectHandsOutOneThenTwo)
{
    EXPECT_EQ(Counter(), u"1"_qs);
    EXPECT_EQ(Tavrel::GetSerialNumber(), 1);
    EXPECT_EQ(Tavrel::GetSerialNumber(), 2);
    EXPECT_EQ(Counter(), u"3"_qs);
}

TEST_F(SerialNumber, ANullCounterStartsAtZero)
{
    Exec(u"UPDATE 通し番号テーブル SET 番号 = NULL"_qs);
    EXPECT_EQ(Tavrel::GetSerialNumber(), 0);
    EXPECT_EQ(Counter(), u"1"_qs);
}

TEST_F(SerialNumber, ACounterTableWithoutExactlyOneRowGivesMinusOne)
{
    Exec(u"INSERT INTO 通し番号テーブル (ID, 番号) VALUES ('ID', 50)"_qs);
    EXPECT_EQ(Tavrel::GetSerialNumber(), -1);
    EXPECT_EQ(Counter(), u"1,50"_qs);

    Exec(u"DELETE FROM 通し番号テーブル"_qs);
    EXPECT_EQ(Tavrel::GetSerialNumber(), -1);
    EXPECT_EQ(Counter(), u""_qs);
}

TEST_F(SerialNumber, ACounterThatCannotBeRaisedIsReportedNotHandedOutAgain)
{
    ReopenReadOnly();
    EXPECT_EQ(Tavrel::GetSerialNumber(), -1);
    EXPECT_EQ(Tavrel::GetSerialNumber(), -1);
    EXPECT_EQ(Counter(), u"1"_qs);
    EXPECT_EQ(DB.GetDataBase()->TransactionDepth(), 0);
}

TEST_F(SerialNumber, TwoConnectionsDrawingAtOnceNeverShareANumber)
{
    constexpr int kDraws = 40;
    std::vector<int> drawn[2];
    auto draw = [this](std::vector<int>& numbers) {
        nsDAODataBase db;
        if (!db.Init() || !db.GetDataBaseFromPath(Mdb(), false, false, Tavrel::GetProjectDBPassword()))
            return;
        for (int i = 0; i < kDraws; ++i)
            numbers.push_back(Tavrel::GetSerialNumber(db));
        db.Close();
    };
    {
        std::jthread first(draw, std::ref(drawn[0]));
        std::jthread second(draw, std::ref(drawn[1]));
    }
    std::set<int> all;
    for (const auto& numbers : drawn) {
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kDraws));
        for (const int n : numbers) {
            EXPECT_GE(n, 1);
            all.insert(n);
        }
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(2 * kDraws));
    EXPECT_EQ(Counter(), QString::number(2 * kDraws + 1));
}

// Eight copies of the program draw at once while another connection holds the write lock for
// two seconds: every draw waits and succeeds, no number twice, none -1.
constexpr int kCopies = 8;
constexpr int kCopyDraws = 100;

TEST_F(SerialNumber, EightCopiesDrawingBehindAWriteLockHeldTwoSecondsAllSucceed)
{
    const QString go = QDir(QDir::tempPath()).filePath(u"draw-go"_qs);
    std::vector<std::unique_ptr<QProcess>> copies;
    std::vector<QByteArray> said(kCopies);
    for (int i = 0; i < kCopies; ++i) {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVREL_DRAW_PROJECT"_qs, Mdb());
        environment.insert(u"TAVREL_DRAW_GO"_qs, go);
        copy->setProcessEnvironment(environment);
        copy->setReadChannel(QProcess::StandardError);
        copy->start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_also_run_disabled_tests"_qs, u"--gtest_filter=SerialNumberCopy.DISABLED_Draws"_qs});
        ASSERT_TRUE(copy->waitForStarted());
        copies.push_back(std::move(copy));
    }
    // Every copy has its project open before the lock is taken: the draws are what waits.
    for (int i = 0; i < kCopies; ++i) {
        while (!said[static_cast<std::size_t>(i)].contains("opened\n") && copies[static_cast<std::size_t>(i)]->waitForReadyRead(60000))
            said[static_cast<std::size_t>(i)] += copies[static_cast<std::size_t>(i)]->readAllStandardError();
        ASSERT_TRUE(said[static_cast<std::size_t>(i)].contains("opened\n")) << said[static_cast<std::size_t>(i)].toStdString();
    }
    nsDAODataBase holder;
    ASSERT_TRUE(holder.Init());
    ASSERT_TRUE(holder.GetDataBaseFromPath(Mdb(), false, false, Tavrel::GetProjectDBPassword()));
    {
        nsDAOTransaction lock(holder, nsDAOTransactionTesting::Key());
        ASSERT_TRUE(lock.Started());
        ASSERT_TRUE(holder.Execute(QStringLiteral("UPDATE 通し番号テーブル SET 番号=番号")));
        QFile started(go);
        ASSERT_TRUE(started.open(QIODevice::WriteOnly));
        started.close();
        QThread::sleep(2);
    }
    holder.Close();
    std::set<int> all;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        ASSERT_TRUE(copies[i]->waitForFinished(240000));
        EXPECT_EQ(copies[i]->exitCode(), 0) << copies[i]->readAllStandardOutput().toStdString();
        said[i] += copies[i]->readAllStandardError();
        int drawn = 0;
        for (const QByteArray& line : said[i].split('\n')) {
            if (!line.startsWith("drawn "))
                continue;
            const int n = line.mid(6).toInt();
            EXPECT_GE(n, 1);
            all.insert(n);
            ++drawn;
        }
        EXPECT_EQ(drawn, kCopyDraws);
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kCopies * kCopyDraws));
    EXPECT_EQ(Counter(), QString::number(kCopies * kCopyDraws + 1));
}

// One copy of the case above, run by it in a process of its own (not a test of its own, so
// disabled): opens the project it is given, says so, waits for the word to begin and writes
// each number drawn to its error output.
TEST(SerialNumberCopy, DISABLED_Draws)
{
    const QString project = qEnvironmentVariable("TAVREL_DRAW_PROJECT");
    if (project.isEmpty())
        GTEST_SKIP() << "run by EightCopiesDrawingBehindAWriteLockHeldTwoSecondsAllSucceed";
    nsDAODataBase db;
    ASSERT_TRUE(db.Init());
    ASSERT_TRUE(db.GetDataBaseFromPath(project, false, false, Tavrel::GetProjectDBPassword()));
    // The engine's own wait runs out before the lock goes, as it does on a loaded machine where
    // the other copies' writes use it up.
    db.GetDataBase()->SetBusyTimeout(500);
    std::fprintf(stderr, "opened\n");
    std::fflush(stderr);
    const QString go = qEnvironmentVariable("TAVREL_DRAW_GO");
    for (int i = 0; i < 6000 && !QFile::exists(go); ++i)
        QThread::msleep(10);
    for (int i = 0; i < kCopyDraws; ++i)
        std::fprintf(stderr, "drawn %d\n", Tavrel::GetSerialNumber(db));
    db.Close();
}

} // namespace
