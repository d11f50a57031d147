// Folder sets of a project made from the template: added, renamed, reordered and deleted,
// the table and FolderSetList kept in step, and the records of a project and a folder.
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/AnkenData.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "model/StockFolderData.h"
#include "tests/support/EngineRefusals.h"
#include "tests/support/TemplateProject.h"

#include <QRegularExpression>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Gives each test a project of its own made from the template, with its sets loaded into
// FolderSetList. That list and SelectFolderSet are globals that outlive a test, so TearDown resets
// both; otherwise the next test could start with the sets or the selection of the last one.
class FolderSetData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may take an
        // open project and a loaded list for granted.
        ASSERT_TRUE(project_.IsOpen());
        ASSERT_TRUE(Tavrel::GetFolderSetList());
    }
    void TearDown() override
    {
        FolderSetList.clear();
        SelectFolderSet = nullptr;
    }
    // Reads the stored rows and not FolderSetList, so a test can tell what was written from what
    // is only in memory. Each row is FSID, NAME and RANK as text.
    std::vector<QStringList> Table() const
    {
        return project_.Rows(QStringLiteral("SELECT FSID,NAME,RANK FROM フォルダセット ORDER BY RANK"));
    }
    // Names in list order, which need not be the order of the ranks.
    static QStringList Names()
    {
        QStringList names;
        for (const ClsFolderSetData& set : FolderSetList)
            names << set.NAME;
        return names;
    }

    testing_support::TemplateProject project_;
};

TEST_F(FolderSetData, ANewProjectHoldsTheStandardSet)
{
    // Later tests build on this single entry: with the standard set at index 0 and rank 0, the
    // first set they add gets index 1 and rank 1.
    ASSERT_EQ(FolderSetList.size(), 1u);
    EXPECT_EQ(FolderSetList[0].FSID, QStringLiteral("STANDARD"));
    EXPECT_EQ(FolderSetList[0].NAME, QStringLiteral("標準"));
    EXPECT_EQ(FolderSetList[0].RANK.value, 0);
}

TEST_F(FolderSetData, AddedSetsGetAGuidAndTheNextRank)
{
    // The apostrophe would end an SQL string literal early if it went into a statement unescaped,
    // so this name also checks the quoting.
    const UnicodeString fsid = Tavrel::AddFolderSet(QStringLiteral("Bob's 棚"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(fsid).hasMatch())
        << fsid.toStdString();
    ASSERT_EQ(FolderSetList.size(), 2u);
    EXPECT_EQ(FolderSetList[1].FSID, fsid);
    const auto rows = Table();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (QStringList{fsid, QStringLiteral("Bob's 棚"), QStringLiteral("1")}));
}

TEST_F(FolderSetData, AnAddTheDatabaseRefusesChangesNothing)
{
    // RAISE(ABORT) makes the INSERT itself fail while the connection goes on working. The add must
    // then answer an empty id, and an entry put into the list before the failed insert would be
    // noticed below.
    project_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON フォルダセット BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_TRUE(Tavrel::AddFolderSet(QStringLiteral("倉庫")).isEmpty());
    EXPECT_EQ(FolderSetList.size(), 1u);
    EXPECT_EQ(Table().size(), 1u);
}

TEST_F(FolderSetData, RenamingRefusesANameInUseAndTakesAQuote)
{
    const UnicodeString fsid = Tavrel::AddFolderSet(QStringLiteral("季節"));
    EXPECT_FALSE(Tavrel::ChangeFolderSetName(fsid, QStringLiteral("季節"))) << "its own name";
    EXPECT_FALSE(Tavrel::ChangeFolderSetName(fsid, QStringLiteral("標準")));
    EXPECT_TRUE(Tavrel::ChangeFolderSetName(fsid, QStringLiteral("O'Neil")));
    // A successful rename writes the table alone, so the row and the list entry differ until the
    // caller sets NAME.
    EXPECT_EQ(Table()[1][1], QStringLiteral("O'Neil"));
    EXPECT_EQ(FolderSetList[1].NAME, QStringLiteral("季節")) << "the caller renames the entry";
}

TEST_F(FolderSetData, ReorderedSetsAreSavedInTheirNewOrder)
{
    const UnicodeString a = Tavrel::AddFolderSet(QStringLiteral("A"));
    const UnicodeString b = Tavrel::AddFolderSet(QStringLiteral("B"));
    // STANDARD, A, B becomes B, A, STANDARD with ranks 0, 1, 2. A then loses its rank and is saved
    // as 0, the same as B.
    std::swap(FolderSetList[0], FolderSetList[2]);
    for (size_t i = 0; i < FolderSetList.size(); ++i)
        FolderSetList[i].RANK = static_cast<int32_t>(i);
    FolderSetList[1].RANK = nsLong(); // an unset rank is stored as 0
    ASSERT_TRUE(Tavrel::SaveFolderSetList());
    // A and B tie at 0, so NAME has to settle their order. Table() sorts by rank alone, and SQL
    // leaves the order of equal ranks open.
    const auto rows = project_.Rows(QStringLiteral("SELECT FSID,RANK FROM フォルダセット ORDER BY RANK, NAME"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{a, QStringLiteral("0")}));
    EXPECT_EQ(rows[1], (QStringList{b, QStringLiteral("0")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("STANDARD"), QStringLiteral("2")}));
}

TEST_F(FolderSetData, ASaveWhoseSecondWriteFailsKeepsTheOldRows)
{
    ASSERT_FALSE(Tavrel::AddFolderSet(QStringLiteral("A")).isEmpty());
    const auto before = Table();
    // Two changes wait for one save: A goes from rank 1 to 5, and X is to be inserted. Only the
    // insert is refused, so finding A at rank 5 afterwards would mean that half of a failed save
    // was kept.
    FolderSetList[1].RANK = 5;
    FolderSetList.push_back({QStringLiteral("X"), QStringLiteral("拒否"), 2});
    project_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON フォルダセット WHEN NEW.NAME='拒否' "
                                    "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(Tavrel::SaveFolderSetList());
    EXPECT_EQ(Table(), before);
}

// Another copy of the program adds, renames or deletes a set between this copy's load and
// its save of a new order: the save writes the ranks this copy changed and nothing else.
// Control: no other copy.
TEST_F(FolderSetData, ASaveOfTheOrderKeepsWhatAnotherCopyStored)
{
    // The generated id is used again in every case: the row of A is put back with it, so the
    // expected rows can name it.
    const UnicodeString a = Tavrel::AddFolderSet(QStringLiteral("A"));
    const struct {
        const char* name;
        QString otherWrite;
        std::vector<QStringList> expected; // FSID,NAME,RANK in rank order
    } cases[] = {
        {"a set added", QStringLiteral("INSERT INTO フォルダセット (FSID,NAME,RANK) VALUES('{OTHER}','他',2)"),
         {{a, "A", "0"}, {"STANDARD", "標準", "1"}, {"{OTHER}", "他", "2"}}},
        {"a set renamed", QStringLiteral("UPDATE フォルダセット SET NAME='標準改' WHERE FSID='STANDARD'"),
         {{a, "A", "0"}, {"STANDARD", "標準改", "1"}}},
        {"a set deleted", QStringLiteral("DELETE FROM フォルダセット WHERE FSID='%1'").arg(a),
         {{"STANDARD", "標準", "1"}}},
        {"no other copy", {}, {{a, "A", "0"}, {"STANDARD", "標準", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project_.Execute(QStringLiteral("DELETE FROM フォルダセット"));
        project_.Execute(QStringLiteral("INSERT INTO フォルダセット (FSID,NAME,RANK) VALUES('STANDARD','標準',0)"));
        project_.Execute(QStringLiteral("INSERT INTO フォルダセット (FSID,NAME,RANK) VALUES('%1','A',1)").arg(a));
        // The load comes before the other copy's write, so the list knows only STANDARD at 0 and A
        // at 1, and the save has to work from an outdated picture.
        ASSERT_TRUE(Tavrel::GetFolderSetList());
        if (!c.otherWrite.isEmpty()) {
            // A second connection to the same database file plays the other copy. It is closed
            // before the save, which therefore meets changed rows and not a connection still in
            // use.
            nsDAODataBase other;
            ASSERT_TRUE(other.Init());
            ASSERT_TRUE(other.GetDataBaseFromPath(project_.DataBasePath(), false, false, Tavrel::GetProjectDBPassword()));
            EXPECT_TRUE(other.Execute(c.otherWrite));
            other.Close();
        }
        // The tabs swapped, as a drag on the tab strip does.
        std::swap(FolderSetList[0], FolderSetList[1]);
        FolderSetList[0].RANK = 0;
        FolderSetList[1].RANK = 1;
        // In the deleted case A is still in the list at rank 0, yet the save must succeed without
        // inserting it again. In the added case {OTHER} is not in the list and must still keep its
        // row.
        ASSERT_TRUE(Tavrel::SaveFolderSetList());
        EXPECT_EQ(Table(), c.expected);
    }
}

TEST_F(FolderSetData, DeletingASetMovesItsItemsToTheTrash)
{
    const UnicodeString fsid = Tavrel::AddFolderSet(QStringLiteral("展示会"));
    // Folder 1001 belongs to the set to be deleted and 1002 to the standard set. A-1 lies in the
    // first and A-2 in the second, while A-3 has folder 0, which is neither.
    project_.Execute(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (1001,'会場',0,1,0,'%1')").arg(fsid));
    project_.Execute(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (1002,'本店',0,1,0,'STANDARD')"));
    project_.Execute(QStringLiteral("INSERT INTO 在庫データ (品番,フォルダＩＤ) VALUES ('A-1',1001)"));
    project_.Execute(QStringLiteral("INSERT INTO 在庫データ (品番,フォルダＩＤ) VALUES ('A-2',1002)"));
    project_.Execute(QStringLiteral("INSERT INTO 在庫データ (品番,フォルダＩＤ) VALUES ('A-3',0)"));

    SelectFolderSet = Tavrel::GetFolderSetInfFromID(fsid);
    ASSERT_TRUE(Tavrel::DeleteFolderSet(SelectFolderSet));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("標準")});
    EXPECT_EQ(Table().size(), 1u);
    EXPECT_EQ(project_.Rows(QStringLiteral("SELECT フォルダＩＤ FROM 在庫フォルダ")), (std::vector<QStringList>{{"1002"}}));
    // Only A-1 loses its folder and goes to 999999; the items outside the deleted set keep their
    // numbers.
    EXPECT_EQ(project_.Rows(QStringLiteral("SELECT 品番,フォルダＩＤ FROM 在庫データ ORDER BY 品番")),
              (std::vector<QStringList>{{"A-1", "999999"}, {"A-2", "1002"}, {"A-3", "0"}}));
}

TEST_F(FolderSetData, ADeleteTheDatabaseRefusesKeepsSetFoldersAndItems)
{
    const UnicodeString fsid = Tavrel::AddFolderSet(QStringLiteral("展示会"));
    project_.Execute(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,FSID) VALUES (1001,'会場','%1')").arg(fsid));
    project_.Execute(QStringLiteral("INSERT INTO 在庫データ (品番,フォルダＩＤ) VALUES ('A-1',1001)"));
    // The refusal hits the folder table, just one of those a delete touches. The checks below
    // would notice a set row already removed or an item already moved to 999999: all of it changes
    // together or not at all.
    project_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON 在庫フォルダ BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(Tavrel::DeleteFolderSet(Tavrel::GetFolderSetInfFromID(fsid)));
    EXPECT_EQ(FolderSetList.size(), 2u);
    EXPECT_EQ(Table().size(), 2u);
    EXPECT_EQ(project_.Rows(QStringLiteral("SELECT フォルダＩＤ FROM 在庫データ")), (std::vector<QStringList>{{"1001"}}));
}

TEST_F(FolderSetData, LookUpsFallBackToTheStandardSet)
{
    const UnicodeString fsid = Tavrel::AddFolderSet(QStringLiteral("A"));
    EXPECT_EQ(Tavrel::GetFolderSetDataFromID(fsid), &FolderSetList[1]);
    // The two look-ups treat an unknown id differently: this one falls back to the STANDARD entry,
    // while GetFolderSetInfFromID answers null. A caller of this one must still expect null when
    // the list has no STANDARD entry, as the last check shows.
    EXPECT_EQ(Tavrel::GetFolderSetDataFromID(QStringLiteral("{NONE}")), &FolderSetList[0]);
    EXPECT_EQ(Tavrel::GetFolderSetInfFromID(QStringLiteral("{NONE}")), nullptr);
    FolderSetList.push_back({QStringLiteral("STANDARD"), QStringLiteral("二つ目"), 5});
    EXPECT_EQ(Tavrel::GetFolderSetDataFromID(QStringLiteral("{NONE}"))->NAME, QStringLiteral("二つ目")) << "the last one";
    // The list is STANDARD, A, STANDARD at this point. Taking off the front and the back leaves
    // only A, so there is nothing to fall back to.
    FolderSetList.erase(FolderSetList.begin());
    FolderSetList.pop_back();
    EXPECT_EQ(Tavrel::GetFolderSetDataFromID(QStringLiteral("{NONE}")), nullptr);
}

TEST_F(FolderSetData, ATableWithoutTheStandardRowListsItLastInMemoryOnly)
{
    project_.Execute(QStringLiteral("DELETE FROM フォルダセット"));
    project_.Execute(QStringLiteral("INSERT INTO フォルダセット (FSID,NAME,RANK) VALUES ('{B}','後',2)"));
    project_.Execute(QStringLiteral("INSERT INTO フォルダセット (FSID,NAME,RANK) VALUES ('{A}','前','1,000')"));
    ASSERT_TRUE(Tavrel::GetFolderSetList());
    // The missing standard entry is appended after the others although its rank is 0, so a
    // position in the list must not be taken for a rank.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("後"), QStringLiteral("前"), QStringLiteral("標準")}));
    // Read only up to the comma, the text '1,000' would give 1.
    EXPECT_EQ(FolderSetList[1].RANK.value, 1000) << "commas are skipped";
    EXPECT_EQ(FolderSetList[2].RANK.value, 0);
    EXPECT_EQ(Table().size(), 2u);

    project_.Execute(QStringLiteral("DROP TABLE フォルダセット"));
    // A failed load does not keep the three entries of the previous one: whoever goes on after
    // false finds an empty list.
    EXPECT_FALSE(Tavrel::GetFolderSetList());
    EXPECT_TRUE(FolderSetList.empty());
}

TEST(ProjectRecords, DefaultsAndCopies)
{
    ClsAnkenData anken;
    EXPECT_TRUE(anken.symbol.isEmpty() && anken.NAME.isEmpty() && anken.DIR.isEmpty());
    // The value is compared as unsigned because as a signed 32-bit number it is negative,
    // -2147483647.
    EXPECT_EQ(static_cast<uint32_t>(anken.SELECT_FOLDER.value), 0x80000001u);
    EXPECT_EQ(anken.LAST_BKTIME, 0.0);
    anken.symbol = QStringLiteral("ABC");
    anken.SELECT_FOLDER = 1001;
    anken.SELECT_FOLDERSET = QStringLiteral("STANDARD");
    anken.LAST_BKTIME = 46000.5;
    const ClsAnkenData copy(anken);
    EXPECT_EQ(copy.symbol, QStringLiteral("ABC"));
    EXPECT_EQ(copy.SELECT_FOLDER.value, 1001);
    EXPECT_EQ(copy.SELECT_FOLDERSET, QStringLiteral("STANDARD"));
    EXPECT_EQ(copy.LAST_BKTIME, 46000.5);

    const ClsStockFolderData folder;
    // IsNull is asked instead of comparing with 0, since 0 is a real value here: the standard set
    // has rank 0.
    for (const nsLong& n : {folder.ID, folder.PARENT, folder.RANK, folder.OPEN})
        EXPECT_TRUE(n.IsNull());
    EXPECT_TRUE(folder.VIRTUAL.isEmpty() && folder.FSID.isEmpty());
    const ClsFolderSetData set;
    EXPECT_TRUE(set.RANK.IsNull());
}

} // namespace

TEST_F(FolderSetData, WithoutItsTransactionNoChangeIsWritten)
{
    const UnicodeString fsid = Tavrel::AddFolderSet(QStringLiteral("季節"));
    ASSERT_FALSE(fsid.isEmpty());
    const auto table = Table();
    const QStringList names = Names();
    // The wrappers give the three changes one common answer. AddFolderSet reports failure by an
    // empty id, hence the negation.
    const struct {
        const char* what;
        std::function<bool()> change; // true when it answered success
    } cases[] = {
        {"add", [] { return !Tavrel::AddFolderSet(QStringLiteral("倉庫")).isEmpty(); }},
        {"rename", [&fsid] { return Tavrel::ChangeFolderSetName(fsid, QStringLiteral("通年")); }},
        {"delete", [&fsid] { return Tavrel::DeleteFolderSet(Tavrel::GetFolderSetInfFromID(fsid)); }},
    };
    for (const auto& c : cases) {
        {
            // The refusal lasts as long as this object, so the inner block ends it before the
            // table is read again.
            const testing_support::EngineRefusals refused({true, {}});
            EXPECT_FALSE(c.change()) << c.what;
        }
        // The comparison is with the state from before the loop, so a trace left by an earlier
        // case would show up here too.
        EXPECT_EQ(Table(), table) << c.what;
        EXPECT_EQ(Names(), names) << c.what;
    }
    // Once a transaction begins again, the same changes go through.
    EXPECT_TRUE(Tavrel::ChangeFolderSetName(fsid, QStringLiteral("通年")));
    // The rename that failed in the loop now succeeds with the same arguments, so it was the
    // refusal that stopped it and not the name.
    EXPECT_EQ(Table()[1][1], QStringLiteral("通年"));
}
