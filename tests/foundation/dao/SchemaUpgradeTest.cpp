// The schema upgrade on real project database files: every earlier version reaches the
// current schema, a finished database is left alone, and a step that cannot finish is
// run again whole at the next opening.
#include "tests/foundation/dao/ProjectFixture.h"

#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/SchemaUpgrade.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Exception.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <utility>

#include <gtest/gtest.h>

using namespace project_fixture;

namespace {

// The same text is expected whether a row, a column or a version write was refused.
const QString kUpgradeFailed = QStringLiteral("案件データのバージョンアップに失敗しました。\n"
                                              "案件データベースファイルへの書き込みが許可されていません。");

// Connects the DAO before each test and closes the global database after it, so a test that stops
// halfway leaves nothing open for the next. MakeProject protects its file with the password the
// program itself uses, so opening it goes straight to the schema and not through the protecting of
// a plain file.
class SchemaUpgrade : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Tavrel::ConnectDAO()); }
    void TearDown() override { EXPECT_TRUE(Tavrel::CloseDataBase()); }

    QString MakeProject(int version)
    {
        const QString path = folder.File(QStringLiteral("tvpro.mdb"));
        MakeDataBase(path, version, Tavrel::GetProjectDBPassword());
        return path;
    }
    // Each call opens a connection that lives as long as the returned pointer. Used as a temporary
    // it ends with its statement; kept in a variable it belongs in an inner block, so that it is
    // gone before the program opens the file.
    std::shared_ptr<dao::Database> Look(const QString& path) { return Connect(path, Tavrel::GetProjectDBPassword()); }
    // Opens through the program and closes again.
    bool OpenAndClose(const QString& path)
    {
        const bool opened = Tavrel::OpenDataBase(path);
        // The closing is checked even after a failed opening, and the opening's result is what the
        // caller gets.
        EXPECT_TRUE(Tavrel::CloseDataBase());
        return opened;
    }

    testing_support::TempFolder folder;
};

// The tables must match exactly, so a helper table added by a test would fail here, while columns
// beyond the listed ones are let through. VERSION must hold exactly one row; a file with two
// version rows needs a check of its own.
void ExpectCurrentSchema(dao::Database& db)
{
    QStringList expected;
    for (const ProjectSchema::Table* table : ProjectSchema::TablesAt(ProjectSchema::kCurrentVersion)) {
        const QString name = QString::fromUtf16(table->Name);
        expected << name;
        const QStringList columns = ColumnNames(db, name);
        for (const UnicodeString& column : ProjectSchema::ColumnNamesAt(*table, ProjectSchema::kCurrentVersion))
            EXPECT_TRUE(columns.contains(column)) << name.toStdString() << "." << column.toStdString();
    }
    expected.sort();
    EXPECT_EQ(TableNames(db), expected);
    EXPECT_EQ(Versions(db), std::vector<int>{ProjectSchema::kCurrentVersion});
}

// Versions a database may carry when it is opened: none, the first, skipped numbers,
// the middle of the write-first steps, the middle of the write-last steps, the last.
class EveryEarlierVersion : public SchemaUpgrade, public ::testing::WithParamInterface<int> {};

TEST_P(EveryEarlierVersion, ReachesTheCurrentSchemaAndAgainChangesNothing)
{
    const QString path = MakeProject(GetParam());
    testing_support::ScriptedBoxes boxes;

    ASSERT_TRUE(OpenAndClose(path));
    ExpectCurrentSchema(*Look(path));
    EXPECT_TRUE(boxes.Shown().empty());

    // The bytes are compared, not the schema: a step run again could leave the same tables and
    // columns and still have written to the file.
    const QByteArray upgraded = FileBytes(path);
    ASSERT_TRUE(OpenAndClose(path));
    EXPECT_EQ(FileBytes(path), upgraded);
}

INSTANTIATE_TEST_SUITE_P(Versions, EveryEarlierVersion, ::testing::Values(0, 1, 2, 8, 12, 13, 20, 24, 29, 30, 35, 39, 43),
                         [](const auto& info) { return info.param == 0 ? std::string("NoVersion") : "V" + std::to_string(info.param); });

// The versions the steps record, in their order; 8, 15, 16, 21, 22, 23, 25, 27, 31 and
// 40 have no step.
const std::vector<int> kStepVersions = {2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 17, 18, 19, 20, 24,
                                        26, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44};

// The parameter is the version the file carries when it is opened. Numbers without a step are
// among them, to show that the upgrade goes on with the next one that has a step.
class EntryPoint : public SchemaUpgrade, public ::testing::WithParamInterface<int> {};

// A trigger stored in the file notes each version as it is written, so the path of the upgrade can
// be read back afterwards. Read 39, for example, must give 41, 42, 43, 44, since 40 has no step,
// and read 43 must give 44 alone.
TEST_P(EntryPoint, RunsEveryStepAboveTheVersionReadAndWritesNoSkippedNumber)
{
    const int read = GetParam();
    const QString path = MakeProject(read);
    {
        const auto db = Look(path);
        db->Execute(QStringLiteral("CREATE TABLE written (v INTEGER)"));
        // Fires once for each updated row; the file has one VERSION row, so there is one note for
        // each version write.
        db->Execute(QStringLiteral("CREATE TRIGGER note_version AFTER UPDATE ON VERSION "
                                   "BEGIN INSERT INTO written (v) VALUES (NEW.VERSION); END"));
    }

    ASSERT_TRUE(OpenAndClose(path));
    std::vector<int> expected;
    std::copy_if(kStepVersions.begin(), kStepVersions.end(), std::back_inserter(expected),
                 [read](int v) { return v > read; });
    std::vector<int> written;
    // The rowid grows with each insert, so a version written twice or out of order shows as a
    // difference.
    for (const QStringList& row : Rows(*Look(path), QStringLiteral("SELECT v FROM written ORDER BY rowid")))
        written.push_back(row.value(0).toInt());
    EXPECT_EQ(written, expected);
}

// Version 0 is left out, because such a file has no VERSION table to carry the trigger.
INSTANTIATE_TEST_SUITE_P(VersionsRead, EntryPoint,
                         ::testing::Values(1, 6, 7, 8, 13, 14, 15, 16, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                           38, 39, 40, 43),
                         [](const auto& info) { return "V" + std::to_string(info.param); });

// The tables are those of version 1 and just the number is changed, so reaching the current schema
// shows that -3 counts as lower than every step.
TEST_F(SchemaUpgrade, NegativeVersionStartsAtStepTwo)
{
    const QString path = MakeProject(1);
    Look(path)->Execute(QStringLiteral("UPDATE VERSION SET VERSION=-3"));
    ASSERT_TRUE(OpenAndClose(path));
    ExpectCurrentSchema(*Look(path));
}

// With 45 no step is due, as the last one is 44. The opening still succeeds, and the number must
// not be written back to 44.
TEST_F(SchemaUpgrade, NewerVersionIsLeftAsItIs)
{
    const QString path = MakeProject(44);
    Look(path)->Execute(QStringLiteral("UPDATE VERSION SET VERSION=45"));
    const QByteArray before = FileBytes(path);
    ASSERT_TRUE(OpenAndClose(path));
    EXPECT_EQ(FileBytes(path), before);
}

// Full-width letters and digits are not folded into ASCII ones in column names. Statements must
// spell ＩＤ and １ in full width; the half-width spelling names no column and throws.
TEST_F(SchemaUpgrade, FullWidthNamesDifferFromTheirHalfWidthLookAlikes)
{
    const QString path = MakeProject(0);
    ASSERT_TRUE(OpenAndClose(path));
    const auto db = Look(path);
    EXPECT_NO_THROW(db->OpenRecordset(QStringLiteral("SELECT フォルダＩＤ, 追加１ FROM 在庫データ")));
    EXPECT_THROW(db->OpenRecordset(QStringLiteral("SELECT フォルダID FROM 在庫データ")), Exception);
    EXPECT_THROW(db->OpenRecordset(QStringLiteral("SELECT 追加1 FROM 在庫データ")), Exception);
}

// Whole row lists are compared, so a first row inserted twice would fail as well. The empty PASS
// does not tell null from empty text, since Rows gives both as the empty text.
TEST_F(SchemaUpgrade, TablesMadeByTheUpgradeGetTheirFirstRows)
{
    const QString path = MakeProject(0);
    ASSERT_TRUE(OpenAndClose(path));
    const auto db = Look(path);
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT USER, PASS FROM ユーザ")), (std::vector<QStringList>{{"ADMIN", ""}}));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT FSID, RANK, NAME, FOLDERID FROM フォルダセット")),
              (std::vector<QStringList>{{"STANDARD", "0", "標準", "0"}}));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT ID, 番号 FROM 通し番号テーブル")), (std::vector<QStringList>{{"ID", "1"}}));
}

// The ranks follow the order of insertion and not the folder ID: 7 was inserted first and gets
// rank 1, 3 gets rank 2. The IDs themselves are kept, 999999 included.
TEST_F(SchemaUpgrade, FoldersAreNumberedAndJoinTheDefaultSet)
{
    const QString path = MakeProject(0);
    {
        const auto db = Look(path);
        // The argument fills both places in the statement, so folder 7 is named 'f7'.
        for (const char* id : {"7", "3", "999999"})
            db->Execute(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ, 名称) VALUES (%1, 'f%1')").arg(id));
    }
    ASSERT_TRUE(OpenAndClose(path));
    EXPECT_EQ(Rows(*Look(path), QStringLiteral("SELECT フォルダＩＤ, PARENT, RANK, FSID FROM 在庫フォルダ ORDER BY RANK")),
              (std::vector<QStringList>{{"7", "0", "1", "STANDARD"},
                                        {"3", "0", "2", "STANDARD"},
                                        {"999999", "0", "3", "STANDARD"}}));
}

// One plain row, and one with an apostrophe in the item number and in the person and no quantity.
// The doubled quotes are SQL escapes, so Tom's and O'Brien are stored; an upgrade step that put
// these values unescaped into a statement would break on them.
void AddStock(dao::Database& db)
{
    db.Execute(QStringLiteral("INSERT INTO 在庫データ (品番, 仕入個数, 仕入日, 担当者) VALUES ('A-1', 3, '2024/01/02', '佐藤')"));
    db.Execute(QStringLiteral("INSERT INTO 在庫データ (品番, 仕入個数, 仕入日, 担当者) VALUES ('Tom''s', NULL, '2024/02/03', 'O''Brien')"));
}

// What the rebuild makes of the two rows of AddStock, in the column order of History: the supplier
// and the time are empty, and the missing quantity of Tom's becomes 0.
const std::vector<QStringList> kRebuiltHistory = {
    {"A-1", "", "3", "2024/01/02", "佐藤", ""},
    {"Tom's", "", "0", "2024/02/03", "O'Brien", ""},
};

// The ID is left out because its value cannot be foretold. The order is by date alone, so rows
// compared through this function need different dates.
std::vector<QStringList> History(dao::Database& db)
{
    return Rows(db, QStringLiteral("SELECT 品番, 入庫先, 入庫数, 日付, 担当者, 時刻 FROM 入庫履歴 ORDER BY 日付"));
}

// The row {OLD} with its quantity 9 must be gone afterwards: the step to 13 replaces the history
// by rows made from the stock, where A-1 has 3.
TEST_F(SchemaUpgrade, HistoryIsRebuiltOneRowPerStockItem)
{
    const QString path = MakeProject(12);
    {
        const auto db = Look(path);
        AddStock(*db);
        db->Execute(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付) VALUES ('{OLD}', 'A-1', 9, '2020/01/01')"));
    }
    ASSERT_TRUE(OpenAndClose(path));
    const auto db = Look(path);
    EXPECT_EQ(History(*db), kRebuiltHistory);
    // Upper-case hexadecimal digits in braces, grouped 8-4-4-4-12; a leftover {OLD} would not
    // match either.
    static const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    for (const QStringList& row : Rows(*db, QStringLiteral("SELECT ID FROM 入庫履歴")))
        EXPECT_TRUE(guid.match(row.value(0)).hasMatch()) << row.value(0).toStdString();
}

// The fractional quantity 2.5 arrives in the history as 2, so a half is not rounded up. No person
// is given for these rows, and the rebuilt ones read back an empty one.
TEST_F(SchemaUpgrade, HistoryOfADatabaseWithoutVersionComesFromItsStock)
{
    const QString path = MakeProject(0);
    {
        const auto db = Look(path);
        db->Execute(QStringLiteral("INSERT INTO 在庫データ (品番, 仕入個数, 仕入日) VALUES ('A-1', 3, '2024/01/02')"));
        db->Execute(QStringLiteral("INSERT INTO 在庫データ (品番, 仕入個数, 仕入日) VALUES ('Tom''s', 2.5, '2024/02/03')"));
    }
    ASSERT_TRUE(OpenAndClose(path));
    EXPECT_EQ(History(*Look(path)), (std::vector<QStringList>{{"A-1", "", "3", "2024/01/02", "", ""},
                                                              {"Tom's", "", "2", "2024/02/03", "", ""}}));
}

// Two copies open an old project at once: this one has read the version and chosen its
// steps when the other copy upgrades the file and its person records a warehousing. This
// copy then runs no step again: the history keeps one made-up row per stock row and the
// other copy's row, and the tables made with a first row keep that one row.
TEST_F(SchemaUpgrade, StepsAnotherCopyDidMeanwhileAreNotRunAgain)
{
    const QString path = MakeProject(12);
    AddStock(*Look(path));
    bool otherCopyRan = false;
    // The function is called before a step of either copy. The exchange sets the flag and returns
    // its old value, so the upgrade of the other copy, which comes through here too, returns at
    // once instead of starting a third one.
    testing_support::ScopedSeam otherCopy(Tavrel::SetBeforeUpgradeStep, [&] {
        if (std::exchange(otherCopyRan, true))
            return; // the other copy's own steps, and this copy's after the first
        // A wrapper of its own stands for the other copy, since the global DB is busy with the
        // upgrade being tested. A failed ASSERT in here leaves just this function, and the test
        // itself goes on.
        nsDAODataBase other;
        ASSERT_TRUE(other.Init());
        ASSERT_TRUE(other.GetDataBaseFromPath(path, false, false, Tavrel::GetProjectDBPassword()));
        ASSERT_TRUE(Tavrel::UpgradeDataBase(other));
        // B-9 has no stock row, so a history rebuilt a second time would lose this row.
        ASSERT_TRUE(other.Execute(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫先, 入庫数, 日付, 担当者, 時刻) "
                                                 "VALUES ('{OTHER}', 'B-9', '倉庫', 5, '2024/03/04', '田中', '10:00')")));
        other.Close();
    });
    testing_support::ScriptedBoxes boxes;

    ASSERT_TRUE(OpenAndClose(path));
    EXPECT_TRUE(otherCopyRan);
    EXPECT_TRUE(boxes.Shown().empty());
    const auto db = Look(path);
    ExpectCurrentSchema(*db);
    std::vector<QStringList> history = kRebuiltHistory;
    // Its date is the latest of the three, so it belongs at the end in the order of History.
    history.push_back({"B-9", "倉庫", "5", "2024/03/04", "田中", "10:00"});
    EXPECT_EQ(History(*db), history);
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT USER, PASS FROM ユーザ")), (std::vector<QStringList>{{"ADMIN", ""}}));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT ID, 番号 FROM 通し番号テーブル")), (std::vector<QStringList>{{"ID", "1"}}));
}

// A statement or a version write that the database refuses stops the upgrade with its
// message; what the step had done is rolled back, and the next opening finishes it.
struct Interruption {
    const char* name;
    // Run one by one on the version 12 file before its first opening.
    std::vector<const char*> breakIt;
    // Undoes breakIt, so that the next opening can get past the refused step.
    std::vector<const char*> repair;
    // The version of the last step that was finished: 19 when the step to 20 is refused.
    int versionLeft;
};

// GoogleTest finds this through the namespace of the type and prints the name of the case instead
// of the bytes of the struct.
void PrintTo(const Interruption& interruption, std::ostream* os)
{
    *os << interruption.name;
}

class InterruptedUpgrade : public SchemaUpgrade, public ::testing::WithParamInterface<Interruption> {};

// The file is broken by hand, refused at the first opening, then repaired and opened again. The
// history must end up equal to that of an uninterrupted upgrade, with no row lost or doubled.
TEST_P(InterruptedUpgrade, FinishesOnTheNextOpening)
{
    const QString path = MakeProject(12);
    {
        const auto db = Look(path);
        AddStock(*db);
        db->Execute(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付) VALUES ('{OLD}', 'A-1', 9, '2020/01/01')"));
        for (const char* sql : GetParam().breakIt)
            db->Execute(QString::fromUtf8(sql));
    }
    {
        testing_support::ScriptedBoxes boxes;
        // One answer for one box: the upgrade must stop at the refused step and not report each
        // later one.
        boxes.Answer(vcl::IDOK);
        EXPECT_FALSE(Tavrel::OpenDataBase(path));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, kUpgradeFailed);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        EXPECT_TRUE(Tavrel::CloseDataBase());
    }
    {
        const auto db = Look(path);
        EXPECT_EQ(Versions(*db), std::vector<int>{GetParam().versionLeft});
        // The old history survives an interrupted rebuild.
        if (GetParam().versionLeft == 12) {
            EXPECT_EQ(Rows(*db, QStringLiteral("SELECT ID FROM 入庫履歴")), (std::vector<QStringList>{{"{OLD}"}}));
        }
        for (const char* sql : GetParam().repair)
            db->Execute(QString::fromUtf8(sql));
    }
    ASSERT_TRUE(OpenAndClose(path));
    const auto db = Look(path);
    ExpectCurrentSchema(*db);
    EXPECT_EQ(History(*db), kRebuiltHistory);
}

// The cases break the upgrade at different depths. A refused history row stops the step to 13, so
// 12 is left. A view in the place of 商品マスタ cannot take a new column, which stops the step to 18
// with 17 already recorded. The last trigger refuses just the number 20, so the steps up to 19
// stay. Each repair must restore what the remaining steps need, which is why the dropped table is
// created again with its columns.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedUpgrade,
    ::testing::Values(
        Interruption{"HistoryRowRefused",
                     {"CREATE TRIGGER refuse BEFORE INSERT ON 入庫履歴 BEGIN SELECT RAISE(ABORT, 'refused'); END"},
                     {"DROP TRIGGER refuse"},
                     12},
        // A column that cannot be added keeps its step from being recorded.
        Interruption{"ColumnRefused",
                     {"DROP TABLE 商品マスタ", "CREATE VIEW 商品マスタ AS SELECT 商品ID FROM 在庫データ"},
                     {"DROP VIEW 商品マスタ",
                      "CREATE TABLE 商品マスタ (商品ID VarChar(64),商品名 VarChar(255),商品説明 Memo,URL VarChar(255),"
                      "備考 VarChar(255),仕入 MONEY,仕入税 MONEY,写真１ VarChar(255),写真２ VarChar(255),"
                      "写真３ VarChar(255),予定価格 MONEY)"},
                     17},
        Interruption{"VersionWriteRefused",
                     {"CREATE TRIGGER refuse BEFORE UPDATE ON VERSION WHEN NEW.VERSION = 20 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
                     {"DROP TRIGGER refuse"},
                     19}),
    [](const auto& info) { return std::string(info.param.name); });

// A VERSION that can be read but not written stands for a file the engine cannot write.
TEST_F(SchemaUpgrade, UnwritableVersionFailsOnceAndChangesNothing)
{
    const QString path = MakeProject(0);
    // The view yields no row, so the version reads as none and the upgrade sets out from the
    // beginning; SQLite refuses to write to a view, so recording a version fails.
    Look(path)->Execute(QStringLiteral("CREATE VIEW VERSION AS SELECT 1 AS VERSION WHERE 0"));
    nsLib::SetMsgBoxTitle(u"在庫管理");
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);

    EXPECT_FALSE(Tavrel::OpenDataBase(path));
    EXPECT_TRUE(Tavrel::CloseDataBase());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, kUpgradeFailed);
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("在庫管理")); // the application's title
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Last().buttons, unsigned(vcl::MB_OK));
    const auto db = Look(path);
    // Both names come with the upgrade, so their absence shows that no schema change outlived the
    // failure.
    EXPECT_FALSE(db->TableFields(QStringLiteral("商品マスタ")).has_value());
    EXPECT_FALSE(ColumnNames(*db, QStringLiteral("在庫データ")).contains(QStringLiteral("商品ID")));
}

// An exception from a service does not leave OpenDataBase: it returns false with the database
// already closed. Starting from 28, the step to 29 is the first one due, so 28 must still be
// recorded and the folder set table must be absent.
TEST_F(SchemaUpgrade, ExceptionDuringTheUpgradeClosesTheDataBase)
{
    const QString path = MakeProject(28);
    Tavrel::SchemaUpgradeServices throwing;
    throwing.GetFolderSetList = []() -> bool { throw Exception(QStringLiteral("engine failure")); };
    {
        // Ends with the block, so the second opening runs with the usual services and can finish.
        testing_support::ScopedSeam services(Tavrel::SetSchemaUpgradeServices, throwing);
        EXPECT_FALSE(Tavrel::OpenDataBase(path));
        EXPECT_FALSE(DB.getIsDBOpen());
        EXPECT_EQ(Versions(*Look(path)), std::vector<int>{28});
        EXPECT_FALSE(Look(path)->TableFields(QStringLiteral("フォルダセット")).has_value());
    }
    ASSERT_TRUE(OpenAndClose(path));
    const auto db = Look(path);
    ExpectCurrentSchema(*db);
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT FSID FROM フォルダセット")), (std::vector<QStringList>{{"STANDARD"}}));
}

// The first row says 41 and the added one 3, so the steps to 42, 43 and 44 are due, and each
// version write reaches both rows. ExpectCurrentSchema is not used, as it wants a single version
// row.
TEST_F(SchemaUpgrade, FirstVersionRowDecidesAndEveryRowIsUpdated)
{
    const QString path = MakeProject(41);
    Look(path)->Execute(QStringLiteral("INSERT INTO VERSION (VERSION) VALUES (3)"));
    ASSERT_TRUE(OpenAndClose(path));
    EXPECT_EQ(Versions(*Look(path)), (std::vector<int>{44, 44}));
}

// Needs no database file, as just the text of the statement is checked. The beginning and the end
// pin the order of the outer columns, and the count of the type pins their number at 59.
TEST(SearchConditionTable, DefaultStatementListsTheConditionColumns)
{
    const QString sql = Tavrel::DefaultCreateSrchTableSQL();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("CREATE TABLE 検索条件マスタ (検索ID VarChar(255),棚卸 VarChar(255),品番 VarChar(255),")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(",発注量上限 VarChar(255),仕入先 VarChar(255))")));
    EXPECT_EQ(sql.count(QStringLiteral(" VarChar(255)")), 59);
}

} // namespace
