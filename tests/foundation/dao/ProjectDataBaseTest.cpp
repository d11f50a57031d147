// Opening and closing the project database: the project password, protecting an
// unprotected file, refusing a foreign one, and the lock file beside it.
#include "tests/foundation/dao/ProjectFixture.h"

#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/HistoryRowForms.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace project_fixture;

namespace {

const QByteArray kPlainHeader("SQLite format 3", 16); // with its terminating zero

class ProjectDataBase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Tavrel::ConnectDAO()); }
    void TearDown() override { EXPECT_TRUE(Tavrel::CloseDataBase()); }

    QString Mdb() const { return folder.File(QStringLiteral("tvpro.mdb")); }
    QString Ldb() const { return folder.File(QStringLiteral("tvpro.ldb")); }

    testing_support::TempFolder folder;
    testing_support::ScriptedBoxes boxes; // any box fails the test
};

bool OpensWith(const QString& path, const std::optional<QString>& password)
{
    nsDAODataBase db;
    const bool opened = db.Init() && db.GetDataBaseFromPath(path, false, true, password);
    db.Close();
    return opened;
}

// How the open project's engine plans the statement: its steps, one a line.
QString QueryPlan(const QString& sql)
{
    QStringList steps;
    for (const QStringList& row : Rows(*DB.GetDataBase(), u"EXPLAIN QUERY PLAN "_qs + sql))
        steps << row.join(u' ');
    return steps.join(u'\n');
}

TEST_F(ProjectDataBase, ConnectAndCloseWithNothingOpen)
{
    EXPECT_TRUE(Tavrel::ConnectDAO());
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_FALSE(DB.getIsDBOpen());
}

TEST_F(ProjectDataBase, MissingFileIsRefusedWithoutALockFile)
{
    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_FALSE(QFileInfo::exists(Ldb()));
    EXPECT_FALSE(QFileInfo::exists(Mdb()));
}

TEST_F(ProjectDataBase, OpensWithTheProjectPasswordAndHoldsItsLockFile)
{
    MakeDataBase(Mdb(), 44, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_TRUE(DB.getIsDBOpen());
    EXPECT_TRUE(QFileInfo::exists(Ldb()));
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_FALSE(DB.getIsDBOpen());
}

TEST_F(ProjectDataBase, OpeningGivesTheGoodsNumberColumnsTheirIndexes)
{
    MakeDataBase(Mdb(), 0, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    const auto indexes = Rows(*DB.GetDataBase(), QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' "
                                                                "AND name LIKE '*_*品番' ORDER BY name"));
    QStringList tables;
    for (const QStringList& row : indexes)
        tables << row.value(0);
    EXPECT_EQ(tables, (QStringList{u"入庫履歴"_qs, u"在庫データ"_qs, u"群体マスタ"_qs, u"群体マスタ"_qs, u"販売データ"_qs}));
}

// The summaries' indexes are partial: a statement that does not name their condition is
// planned as without them, so its rows keep their order (a wider index on the goods number or
// the date would be taken for the item look-ups and the date sorts and reorder equal keys).
TEST_F(ProjectDataBase, OnlyStatementsNamingTheConditionReadTheSummaryIndexes)
{
    MakeDataBase(Mdb(), 0, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    const QString summed = u"SELECT SUM(販売データ.出庫数),SUM(在庫データ.原価*販売データ.出庫数) FROM 在庫データ,販売データ "
                           u"WHERE 在庫データ.品番=販売データ.品番 AND "_qs;
    const QString period = u" AND 販売データ.販売日 BETWEEN '2024/01/01' AND '2024/01/31'"_qs;
    const struct {
        QString sql;
        bool summaryIndex;
    } cases[] = {
        {u"SELECT * FROM 販売データ WHERE 品番='A'"_qs, false},
        {u"SELECT 品番 FROM 在庫データ WHERE フォルダＩＤ=3"_qs, false},
        {u"SELECT * FROM 入庫履歴 WHERE 日付 BETWEEN '2024/01/01' AND '2024/01/31' ORDER BY 日付, 時刻"_qs, false},
        {u"SELECT 販売データ.*, 在庫データ.商品名 FROM 在庫データ INNER JOIN 販売データ ON "
         u"在庫データ.品番=販売データ.品番 WHERE フォルダＩＤ=3 ORDER BY 販売データ.販売日"_qs,
         false},
        {summed + u"在庫データ.品番 IS NOT NULL"_qs + period, false},
        {u"SELECT * FROM 在庫データ ORDER BY 商品名"_qs, false},
        {u"SELECT * FROM 入庫履歴 WHERE 品番='A' ORDER BY 日付"_qs, false},
        {u"SELECT * FROM 入庫履歴 WHERE 種別=4 ORDER BY 日付"_qs, false},
        {u"SELECT 入庫履歴.日付 FROM 入庫履歴 WHERE "_qs + Tavrel::StocktakingIndexCondition(), true},
        {u"SELECT SUM(入庫履歴.入庫数) FROM 在庫データ CROSS JOIN 入庫履歴 WHERE 在庫データ.品番=入庫履歴.品番 AND "_qs
             + Tavrel::SummaryIndexCondition(u"在庫データ"_qs, u"品番"_qs) + u" AND "_qs
             + Tavrel::SummaryIndexCondition(u"入庫履歴"_qs, u"品番"_qs) + u" AND 入庫履歴.日付 < '2024/01/01'"_qs,
         true},
        {u"SELECT 商品名,SUM(在庫データ.原価 * 販売データ.出庫数) FROM 在庫データ,販売データ WHERE 在庫データ.品番 = "
         u"販売データ.品番 GROUP BY 商品名"_qs,
         false},
        {u"SELECT 商品名,SUM(在庫データ.原価 * 販売データ.出庫数) FROM 在庫データ,販売データ WHERE 在庫データ.品番 = "
         u"販売データ.品番 AND "_qs
             + Tavrel::SummaryIndexCondition(u"在庫データ"_qs, u"品番"_qs) + u" AND "_qs
             + Tavrel::SummaryIndexCondition(u"販売データ"_qs, u"品番"_qs) + u" GROUP BY 商品名"_qs,
         true},
        {summed + Tavrel::SummaryIndexCondition(u"在庫データ"_qs, u"品番"_qs) + u" AND "_qs
             + Tavrel::SummaryIndexCondition(u"販売データ"_qs, u"販売日"_qs) + period,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(QueryPlan(c.sql).contains(u"集計"_qs), c.summaryIndex);
    }
}

// The list of every movement names the condition of its own indexes and gets its rows in
// their order, the first at once, instead of after a sort of every row; a statement that does
// not name it (a form's date range) is planned as before.
TEST_F(ProjectDataBase, OnlyTheWholeMovementListsReadTheirRowsInTheOrderOfTheListIndexes)
{
    MakeDataBase(Mdb(), 0, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    const struct {
        QString sql;
        bool inIndexOrder;
    } cases[] = {
        {u"SELECT 販売データ.*, 在庫データ.商品名 FROM 在庫データ INNER JOIN 販売データ ON 在庫データ.品番=販売データ.品番 "
         u"WHERE "_qs + Tavrel::WholeListIndexCondition(u"販売データ"_qs, u"販売日"_qs) + u" ORDER BY 販売データ.販売日"_qs,
         true},
        {u"SELECT 入庫履歴.*, 在庫データ.商品名 FROM 在庫データ INNER JOIN 入庫履歴 ON 在庫データ.品番=入庫履歴.品番 "
         u"WHERE "_qs + Tavrel::WholeListIndexCondition(u"入庫履歴"_qs, u"日付"_qs) + u" ORDER BY 入庫履歴.日付, 入庫履歴.時刻"_qs,
         true},
        {u"SELECT 販売データ.*, 在庫データ.商品名 FROM 在庫データ INNER JOIN 販売データ ON 在庫データ.品番=販売データ.品番 "
         u"ORDER BY 販売データ.販売日"_qs,
         false},
        {u"SELECT * FROM 入庫履歴 WHERE 日付 BETWEEN '2024/01/01' AND '2024/01/31' ORDER BY 日付, 時刻"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString steps = QueryPlan(c.sql);
        EXPECT_EQ(steps.contains(u"一覧"_qs), c.inIndexOrder) << steps.toStdString();
        EXPECT_EQ(steps.contains(u"TEMP B-TREE"_qs), !c.inIndexOrder) << steps.toStdString();
    }
}

// The engine opens an existing lock file without emptying it, so a marker written into
// the file shows whether it was deleted before the opening.
const QByteArray kMarker("left by a program that ended abnormally");

TEST_F(ProjectDataBase, StaleLockFileIsRemovedBeforeOpening)
{
    MakeDataBase(Mdb(), 44, Tavrel::GetProjectDBPassword());
    folder.Write(QStringLiteral("tvpro.ldb"), kMarker);

    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_TRUE(QFileInfo::exists(Ldb()));
    EXPECT_NE(folder.Read(QStringLiteral("tvpro.ldb")), kMarker);
}

TEST_F(ProjectDataBase, LockFileHeldByAnotherCopyStays)
{
    MakeDataBase(Mdb(), 44, Tavrel::GetProjectDBPassword());
    const auto otherCopy = Connect(Mdb(), Tavrel::GetProjectDBPassword());
    folder.Write(QStringLiteral("tvpro.ldb"), kMarker);

    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_EQ(folder.Read(QStringLiteral("tvpro.ldb")), kMarker);
}

TEST_F(ProjectDataBase, UnprotectedFileGetsTheProjectPassword)
{
    MakeDataBase(Mdb(), 0, std::nullopt);
    ASSERT_TRUE(FileBytes(Mdb()).startsWith(kPlainHeader));

    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    ASSERT_TRUE(Tavrel::CloseDataBase());

    EXPECT_FALSE(FileBytes(Mdb()).startsWith(kPlainHeader));
    EXPECT_FALSE(OpensWith(Mdb(), std::nullopt));
    EXPECT_TRUE(OpensWith(Mdb(), Tavrel::GetProjectDBPassword()));
    EXPECT_EQ(Versions(*Connect(Mdb(), Tavrel::GetProjectDBPassword())), std::vector<int>{44});
    // Nothing of the old plain file is left beside it.
    QStringList left = QDir(folder.Path()).entryList(QDir::Files);
    left.removeAll(QStringLiteral("tvpro.ldb"));
    EXPECT_EQ(left, QStringList{QStringLiteral("tvpro.mdb")});

    EXPECT_TRUE(Tavrel::OpenDataBase(Mdb()));
}

TEST_F(ProjectDataBase, UnprotectedFileOpenElsewhereIsNotChanged)
{
    MakeDataBase(Mdb(), 0, std::nullopt);
    const auto otherCopy = Connect(Mdb(), std::nullopt);
    const QByteArray before = FileBytes(Mdb());

    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_EQ(FileBytes(Mdb()), before);
    EXPECT_TRUE(OpensWith(Mdb(), std::nullopt));
}

TEST_F(ProjectDataBase, FileWithAnotherPasswordIsRefusedAndUnchanged)
{
    MakeDataBase(Mdb(), 12, QStringLiteral("ANOTHERPASS1"));
    const QByteArray before = FileBytes(Mdb());

    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_EQ(FileBytes(Mdb()), before);
    EXPECT_TRUE(OpensWith(Mdb(), QStringLiteral("ANOTHERPASS1")));
}

TEST_F(ProjectDataBase, FileThatIsNoDataBaseIsRefused)
{
    folder.Write(QStringLiteral("tvpro.mdb"), QByteArray(4096, 'x'));
    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_EQ(FileBytes(Mdb()), QByteArray(4096, 'x'));
}

} // namespace

// A movement row found by its goods number and ID, or by its ID alone (a change, a cancel, a
// row read back), is found through the index of its ID, not among every row of its goods
// number; a statement naming the goods number alone keeps the goods number's index and its
// rows' order.
TEST_F(ProjectDataBase, AMovementRowIsFoundByItsIDThroughItsOwnIndex)
{
    MakeDataBase(Mdb(), 0, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    const struct {
        QString sql;
        QString index;
    } cases[] = {
        {u"SELECT 出庫数 FROM 販売データ WHERE 品番 = 'X' AND 販売データ.ID = '{A}'"_qs, u"販売データ_ID"_qs},
        {u"SELECT COUNT(*) FROM 販売データ WHERE 品番='X' AND ID='{A}'"_qs, u"販売データ_ID"_qs},
        {u"SELECT 入庫数 FROM 入庫履歴 WHERE ID='{A}'"_qs, u"入庫履歴_ID"_qs},
        {u"SELECT [入庫数] FROM 入庫履歴 WHERE [品番]='X' AND [ID]='{A}'"_qs, u"入庫履歴_ID"_qs},
        {u"SELECT * FROM 販売データ WHERE 品番 IN ('X')"_qs, u"販売データ_品番"_qs},
        {u"SELECT * FROM 入庫履歴 WHERE [品番] IN ('X')"_qs, u"入庫履歴_品番"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString steps = QueryPlan(c.sql);
        EXPECT_TRUE(steps.contains(u"INDEX "_qs + c.index + u' ') || steps.endsWith(u"INDEX "_qs + c.index))
            << steps.toStdString();
    }
}

// Whether an item has a movement row in another form than the program's own is one look-up in
// an index of such rows alone; a statement that does not name their condition never reads it.
TEST_F(ProjectDataBase, AnItemsRowsInAnotherFormAreFoundThroughTheirOwnIndex)
{
    MakeDataBase(Mdb(), 0, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    const struct {
        QString sql;
        bool otherFormIndex;
    } cases[] = {
        {u"SELECT 1 FROM 販売データ WHERE 品番=?1 AND "_qs + Tavrel::OtherFormCondition(true), true},
        {u"SELECT 1 FROM 入庫履歴 WHERE 品番=?1 AND "_qs + Tavrel::OtherFormCondition(false), true},
        {u"SELECT * FROM 販売データ WHERE 品番='X'"_qs, false},
        {u"SELECT * FROM 入庫履歴 WHERE 品番='X' AND 種別 IS NULL"_qs, false},
        {u"SELECT * FROM 販売データ WHERE 品番='X' AND 販売日 GLOB '*/*'"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(QueryPlan(c.sql).contains(u"他形式"_qs), c.otherFormIndex);
    }
}
