// Running numbers drawn from a real project's counter, alone and from two connections at once.
#include "MovementProject.h"

#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/SerialNumber.h"

#include <gtest/gtest.h>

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

} // namespace
