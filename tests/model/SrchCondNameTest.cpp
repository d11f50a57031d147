// Names of saved search conditions on a project made from the template: a new row, a
// renamed row keeping its criteria, duplicate rows replaced by one of ID and name, names and IDs
// with quotes, and failures reported.
#include "model/SrchCond.h"
#include "model/SrchCondName.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

namespace {

// Shared key of the cases below. It is put into SQL text by arg() without escaping, which works
// because it holds no apostrophe.
const QString kButtonId = QStringLiteral("{E26731B6-6672-48BF-A333-24A286655420}");

class SrchCondName : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no case runs its SQL on a
    // project that is not open.
    void SetUp() override { ASSERT_TRUE(project_.IsOpen()); }
    // 検索ID, 品番, 商品名 and the name of every row, in the table's order.
    std::vector<QStringList> Rows() const
    {
        // The order by rowid makes the comparison stable: in these tests a row that was deleted
        // and inserted anew comes after the rows that stayed. A null and an empty QString are
        // equal in Qt, so the tests do not tell NULL from empty text.
        return project_.Rows(QStringLiteral("SELECT 検索ID,品番,商品名,検索名称１５２１ FROM 検索条件マスタ ORDER BY rowid"));
    }
    testing_support::TemplateProject project_;
};

TEST_F(SrchCondName, AMissingIdGetsARowOfIdAndNameOnly)
{
    EXPECT_TRUE(Tavrel::GetSrchCondName(kButtonId).isEmpty());
    ASSERT_TRUE(Tavrel::SetSrchCondName(kButtonId, QStringLiteral("売れ筋")));
    EXPECT_EQ(Tavrel::GetSrchCondName(kButtonId), QStringLiteral("売れ筋"));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{kButtonId, QString(), QString(), QStringLiteral("売れ筋")}));
}

TEST_F(SrchCondName, RenamingKeepsTheCriteriaAndBlanksAreStoredButReadTrimmed)
{
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番,商品名,検索名称１５２１) VALUES ('%1','A-1','時計','旧')")
                         .arg(kButtonId));
    ASSERT_TRUE(Tavrel::SetSrchCondName(kButtonId, QStringLiteral("  新しい名前 ")));
    EXPECT_EQ(Rows(), (std::vector<QStringList>{{kButtonId, QStringLiteral("A-1"), QStringLiteral("時計"),
                                                 QStringLiteral("  新しい名前 ")}}));
    EXPECT_EQ(Tavrel::GetSrchCondName(kButtonId), QStringLiteral("新しい名前"));
}

TEST_F(SrchCondName, DuplicatesReadAsNoNameAndAreReplacedByARowOfIdAndNameOnly)
{
    // The copies carry the same name 'x', so the empty answer below shows that their number
    // decides, not a difference between their names.
    for (const char* goods : {"FIRST", "SECOND", "THIRD"})
        project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番,検索名称１５２１) VALUES ('%1','%2','x')")
                             .arg(kButtonId, QString::fromUtf8(goods)));
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('OTHER','KEEP')"));
    EXPECT_TRUE(Tavrel::GetSrchCondName(kButtonId).isEmpty());

    ASSERT_TRUE(Tavrel::SetSrchCondName(kButtonId, QStringLiteral("まとめ")));
    // OTHER had the fourth rowid; the three copies before it are deleted and the new row is added
    // behind it. That it survives shows that the deletion keeps to the ID given.
    EXPECT_EQ(Rows(), (std::vector<QStringList>{{QStringLiteral("OTHER"), QStringLiteral("KEEP"), QString(), QString()},
                                                {kButtonId, QString(), QString(), QStringLiteral("まとめ")}}));
    EXPECT_EQ(Tavrel::GetSrchCondName(kButtonId), QStringLiteral("まとめ"));
}

TEST_F(SrchCondName, QuotesInIdsAndNamesAreTextNotSql)
{
    // Pasted unescaped into a WHERE clause, this ID would end the literal after a and add a
    // condition that is true for every row, so the read would find the name of OTHER.
    const QString id = QStringLiteral("a' OR '1'='1");
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,検索名称１５２１) VALUES ('OTHER','他')"));
    EXPECT_TRUE(Tavrel::GetSrchCondName(id).isEmpty());
    ASSERT_TRUE(Tavrel::SetSrchCondName(id, QStringLiteral("It's \"mine\"")));
    EXPECT_EQ(Tavrel::GetSrchCondName(id), QStringLiteral("It's \"mine\""));
    // The row exists since the first save, so this call has to find it again by an ID with
    // apostrophes and change its name in place.
    ASSERT_TRUE(Tavrel::SetSrchCondName(id, QStringLiteral("O'Neil")));
    EXPECT_EQ(Tavrel::GetSrchCondName(id), QStringLiteral("O'Neil"));
    EXPECT_EQ(Tavrel::GetSrchCondName(QStringLiteral("OTHER")), QStringLiteral("他"));
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(SrchCondName, ARefusedStatementGivesFalseAndChangesNothing)
{
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('%1','A')").arg(kButtonId));
    project_.Execute(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('%1','B')").arg(kButtonId));
    project_.Execute(QStringLiteral("CREATE TRIGGER NoRename BEFORE UPDATE ON 検索条件マスタ "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Created after the two copies are inserted, since it would refuse them as well. Deletion has
    // no trigger, so it can succeed before the insert fails; RAISE(ABORT) undoes just the failing
    // statement, and the earlier deletion comes back only if both share a transaction.
    project_.Execute(QStringLiteral("CREATE TRIGGER NoNewRow BEFORE INSERT ON 検索条件マスタ "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(Tavrel::SetSrchCondName(kButtonId, QStringLiteral("名前")));
    EXPECT_EQ(Rows().size(), 2u) << "the deletion of the copies is rolled back too";
}

TEST(SrchCondCopy, CopiesEveryConditionButKeepsTheTargetsSearchId)
{
    ClsSrchCond source;
    source.SrchID = QStringLiteral("SOURCE");
    source.GoodsTurn = QStringLiteral("A-1");
    source.Inventory = nsLong(1);
    source.CostMax = nsDouble(12.5);
    source.Unit = QStringLiteral("個");
    source.OrderQuantityMax = nsLong(9);
    ClsSrchCond target;
    target.SrchID = QStringLiteral("KEPT");
    // Set here and empty in the source, so the check for empty below tells a full overwrite from a
    // merge of the fields that are set.
    target.TradeName = QStringLiteral("gone");
    target._CopyMe(source);
    EXPECT_EQ(target.SrchID, QStringLiteral("KEPT"));
    EXPECT_EQ(target.GoodsTurn, QStringLiteral("A-1"));
    EXPECT_TRUE(target.TradeName.isEmpty());
    EXPECT_EQ(target.Inventory.value, 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(target.CostMax), 12.5);
    EXPECT_EQ(target.Unit, QStringLiteral("個"));
    EXPECT_EQ(target.OrderQuantityMax.value, 9);
}

} // namespace
