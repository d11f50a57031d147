// A query's keys and values held in memory and read back by the two functions of the
// connection's statements, against a real encrypted file.
#include "EngineFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/HeldValues.h"
#include "platform/vcl/Exception.h"

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;

namespace {

class HeldValuesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db->Execute(u"CREATE TABLE 在庫 (品番 VarChar(20), 原価 DOUBLE)"_s);
        db->Execute(u"CREATE TABLE 動き (品番 VarChar(20))"_s);
    }
};

} // namespace

TEST_F(HeldValuesTest, EveryKeyFindsItsOwnValueCaseBlind)
{
    // Enough keys that the table grows several times; every value different.
    constexpr int kKeys = 1000;
    db->Execute(u"BEGIN"_s);
    for (int i = 0; i < kKeys; ++i)
        db->Execute(u"INSERT INTO 在庫 VALUES('g%1', %2)"_s.arg(i).arg(i * 1.5));
    db->Execute(u"INSERT INTO 在庫 VALUES('ｇ全角', NULL)"_s);
    db->Execute(u"COMMIT"_s);
    const auto held = db->HoldValues(u"SELECT 品番, 原価 FROM 在庫"_s, "tv_cost");
    EXPECT_TRUE(held->UniqueKeys());
    EXPECT_EQ(Column(u"SELECT tv_cost('G999')"_s), QStringList{u"1498.5"_s});
    EXPECT_EQ(Column(u"SELECT tv_cost('g0')"_s), QStringList{u"0"_s});
    EXPECT_EQ(Column(u"SELECT tv_cost_held('Ｇ全角') || '/' || ifnull(tv_cost('Ｇ全角'), 'null')"_s),
              QStringList{u"1/null"_s}); // held, its value null
    const struct {
        const char16_t* key;
        const char16_t* held;
    } absent[] = {{u"'g1000'", u"0"}, {u"'g'", u"0"}, {u"''", u"0"}, {u"NULL", u"0"}, {u"5", u"0"}};
    for (const auto& a : absent) {
        SCOPED_TRACE(QString::fromUtf16(a.key).toStdString());
        EXPECT_EQ(Column(u"SELECT tv_cost_held(%1) || '/' || ifnull(tv_cost(%1), 'null')"_s.arg(QString::fromUtf16(a.key))),
                  QStringList{QString::fromUtf16(a.held) + u"/null"_s});
    }
    // Every key read back through a statement, as the summaries read them.
    EXPECT_EQ(Column(u"SELECT count(*) FROM 在庫 WHERE tv_cost(upper(品番)) IS 原価"_s),
              QStringList{QString::number(kKeys + 1)});
}

TEST_F(HeldValuesTest, AKeyOfTwoRowsIsNoUniqueKey)
{
    db->Execute(u"INSERT INTO 在庫 VALUES('A1', 1)"_s);
    db->Execute(u"INSERT INTO 在庫 VALUES('a1', 2)"_s); // the same key, case-blind
    const auto held = db->HoldValues(u"SELECT 品番, 原価 FROM 在庫"_s, "tv_cost");
    EXPECT_FALSE(held->UniqueKeys());
    EXPECT_EQ(Column(u"SELECT tv_cost('A1')"_s), QStringList{u"1"_s}); // the first row's
}

TEST_F(HeldValuesTest, TheFunctionsGoWithTheHolder)
{
    db->Execute(u"INSERT INTO 在庫 VALUES('A1', 1)"_s);
    db->HoldValues(u"SELECT 品番, 原価 FROM 在庫"_s, "tv_cost").reset();
    EXPECT_THROW(Column(u"SELECT tv_cost('A1')"_s), Exception);
}
