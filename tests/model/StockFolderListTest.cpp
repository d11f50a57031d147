// Folders of a project made from the template: loading and saving a set (also beside another
// copy of the program), new IDs, renames, deletes, child folders, moves and the trash box.
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/FolderSetData.h"
#include "model/SrchCondTable.h"
#include "model/StockData.h"
#include "model/StockFolderList.h"
#include "platform/dao/Engine.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "tests/model/SearchState.h"
#include "tests/model/StockProject.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using search_testing::Folder;

// The raw SQL in some tests spells this value out as 'STANDARD', so the two must change together.
const QString kSet = QStringLiteral("STANDARD");

// The helpers read and write the tables with plain SQL, past the folder functions being tested, so
// an expectation does not depend on the code it checks.
class StockFolders : public stock_testing::StockProject {
protected:
    // Writes the row straight to the table; StockFolderList does not show it until the set is
    // loaded again. The name goes into the quotes unescaped, so an apostrophe must come doubled.
    // An empty searchId stores NULL in VIRTUAL, which makes a real folder.
    void AddFolder(int id, const QString& name, int parent, int rank, const QString& searchId = {},
                   const QString& set = kSet) const
    {
        Exec(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,VIRTUAL,FSID) VALUES (%1,'%2',%3,%4,0,%5,'%6')")
                 .arg(id)
                 .arg(name)
                 .arg(parent)
                 .arg(rank)
                 .arg(searchId.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(searchId), set));
    }
    // Gives five texts a row, a NULL in VIRTUAL reading as "". Folders of equal RANK come in no
    // fixed order, so tests that compare the result give distinct ranks.
    std::vector<QStringList> Folders(const QString& set = kSet) const
    {
        return Rows(QStringLiteral("SELECT フォルダＩＤ,名称,PARENT,RANK,VIRTUAL FROM 在庫フォルダ WHERE FSID='%1' ORDER BY RANK").arg(set));
    }
    static QStringList ListIds()
    {
        QStringList ids;
        for (const ClsStockFolderData& f : StockFolderList)
            ids << f.ID.ToStr();
        return ids;
    }
    // Takes the goods number as it is stored and doubles its apostrophes for the query. The row
    // must exist, since the first row is taken unchecked.
    QString FolderOf(const QString& goods) const
    {
        return Rows(QStringLiteral("SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'").arg(QString(goods).replace(u'\'', u"''"_qs)))[0][0];
    }
    // The argument is what follows FROM: a table name, with a WHERE clause if wanted. COUNT yields
    // a row even when nothing matches, so the first cell is there, as text such as "0".
    QString Count(const QString& sql) const { return Rows(QStringLiteral("SELECT COUNT(*) FROM ") + sql)[0][0]; }

    // Lives as long as the fixture object, from before SetUp until after TearDown, and so encloses
    // the state the base class keeps between those two.
    search_testing::ScopedSearchState state_;
};

// The set has no rows, so the load itself supplies both entries. The trash's 999999 must not count
// as the highest ID in use, or the first new folder would get 1000000 instead of 1.
TEST_F(StockFolders, AnEmptySetListsRootAndTrashAndTheFirstNewFolderGetsOne)
{
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    ASSERT_EQ(StockFolderList.size(), 2u);
    EXPECT_EQ(StockFolderList[0].ID.value, 0);
    EXPECT_TRUE(StockFolderList[0].NAME.isEmpty());
    EXPECT_TRUE(StockFolderList[0].PARENT.IsNull());
    EXPECT_EQ(StockFolderList[1].ID.value, 999999);
    EXPECT_EQ(StockFolderList[1].NAME, QStringLiteral("ごみ箱"));
    EXPECT_EQ(Tavrel::MakeNewFolderID().value, 1);
}

// The rows are written against their rank order. Folder 40 of the other set is not listed but
// still counts for the new ID, 40 + 1 = 41, because a stock row names its folder by ID without the
// set.
TEST_F(StockFolders, LoadsInRankOrderAndNewIdsFollowTheHighestOfAllSets)
{
    AddFolder(7, QStringLiteral("後"), 0, 2);
    AddFolder(3, QStringLiteral("前"), 0, 1, QStringLiteral("{V3}"));
    AddFolder(40, QStringLiteral("他"), 0, 1, {}, QStringLiteral("{SET}"));
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    EXPECT_EQ(ListIds(), (QStringList{"0", "3", "7", "999999"}));
    EXPECT_EQ(StockFolderList[1].VIRTUAL, QStringLiteral("{V3}"));
    EXPECT_EQ(StockFolderList[1].FSID, kSet);
    EXPECT_EQ(Tavrel::MakeNewFolderID().value, 41);
}

// With the table renamed away both queries fail. The list is then left without even root and
// trash, and the new ID is null rather than the 1 an empty table would give.
TEST_F(StockFolders, UnreadableTablesGiveNoListAndNoNewId)
{
    Exec(QStringLiteral("ALTER TABLE 在庫フォルダ RENAME TO 旧フォルダ"));
    EXPECT_FALSE(Tavrel::GetStockFolderList(kSet));
    EXPECT_TRUE(StockFolderList.empty());
    EXPECT_TRUE(Tavrel::MakeNewFolderID().IsNull()) << "no ID that may be a folder already";
}

// The list goes from 0, 9, 999999 to 0, 999999, 10, 11. The save has to delete row 9, insert 10
// and 11, and write no row for root or trash wherever they stand in the list.
TEST_F(StockFolders, ASaveStoresTheListAndAListOfRootAndTrashEmptiesTheSet)
{
    AddFolder(9, QStringLiteral("消える"), 0, 1);
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    ClsStockFolderData added = Folder(10, 0, {}, QStringLiteral("Bob's 棚"));
    added.RANK = 1;
    ClsStockFolderData child = Folder(11, 10, QStringLiteral("{V11}"), QStringLiteral("子"));
    child.RANK = 2;
    // The set passed to the save decides the stored FSID, not the one the record carries.
    child.FSID = QStringLiteral("ignored");
    // Position 0 is the root, so this takes out folder 9.
    StockFolderList.erase(StockFolderList.begin() + 1);
    StockFolderList.push_back(added); // behind the trash, as the panel appends them
    StockFolderList.push_back(child);
    ASSERT_TRUE(Tavrel::SaveStockFolderList(kSet));
    EXPECT_EQ(Folders(), (std::vector<QStringList>{{"10", "Bob's 棚", "0", "1", ""}, {"11", "子", "10", "2", "{V11}"}}));
    EXPECT_EQ(Count(QStringLiteral("在庫フォルダ WHERE FSID='ignored'")), QStringLiteral("0"));

    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    // After the reload the trash is last again, so front and back are root and trash, and folders
    // 10 and 11 are what the save must delete.
    StockFolderList = {StockFolderList.front(), StockFolderList.back()};
    ASSERT_TRUE(Tavrel::SaveStockFolderList(kSet));
    EXPECT_TRUE(Folders().empty());
}

// Row 2 is in the table but not in this copy's list, just as a folder deleted here would be. The
// save must tell the two apart by what was loaded: 2 was never loaded, so it stays.
TEST_F(StockFolders, AFolderAnotherCopyStoredSurvivesASave)
{
    AddFolder(1, QStringLiteral("一"), 0, 1);
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    {
        // The other copy of the program, on its own connection to the file.
        const auto other = dao::DBEngine().OpenDatabase(project_.DataBasePath(), false, false,
                                                        ToNarrowString(Tavrel::GetProjectDBPassword()));
        other->Execute(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (2,'二',0,2,0,'STANDARD')"));
        other->Execute(QStringLiteral("INSERT INTO 在庫データ (品番,フォルダＩＤ) VALUES ('MOVED',2)"));
        // Closed before the save, so that what the save meets is the stored rows and not a
        // connection still open.
        other->Close();
    }
    // ID 3 is free in the table as well; a clash of IDs is tested separately. Its RANK equals that
    // of the other copy's folder, which the save must accept.
    ClsStockFolderData mine = Folder(3, 0, {}, QStringLiteral("三"));
    mine.RANK = 2;
    StockFolderList.push_back(mine);
    StockFolderList[1].NAME = QStringLiteral("一改");
    ASSERT_TRUE(Tavrel::SaveStockFolderList(kSet));
    EXPECT_EQ(Count(QStringLiteral("在庫フォルダ WHERE FSID='STANDARD'")), QStringLiteral("3"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT 名称 FROM 在庫フォルダ ORDER BY フォルダＩＤ")),
              (std::vector<QStringList>{{"一改"}, {"二"}, {"三"}}));
}

// Another copy of the program changes the set between this copy's load and its save (a move,
// an open flag, a new folder): the save writes only what this copy changed, onto the rows as
// they are stored then, and a new folder takes an ID no folder holds at the save. Control:
// this copy alone makes the same change.
TEST_F(StockFolders, ASaveWritesOnlyWhatThisCopyChanged)
{
    // The order of a run matters: load, thisCopy on the list, otherWrite in the table, then the
    // save. The list is thus out of date when it is saved.
    struct Case {
        const char* name;
        QString otherWrite;
        std::function<void()> thisCopy; // on StockFolderList
        std::vector<QStringList> withOther, alone; // ID,名称,PARENT,RANK in ID order
    };
    // OPEN is not among the columns compared, so these cases show whether saving a change to
    // folder 2 disturbs folder 1.
    const auto open2 = [] { Tavrel::GetStockFolderDataFromID(2)->OPEN = 1; };
    // A save that wrote the whole list back would fail the first three: it would restore the name
    // 一, put PARENT 2 and RANK 3 back to 0 and 1, or insert the deleted folder 1 again.
    const Case cases[] = {
        {"the other copy renames a folder, this copy moves another", u"UPDATE 在庫フォルダ SET 名称='一改' WHERE フォルダＩＤ=1"_qs,
         [] { Tavrel::GetStockFolderDataFromID(2)->PARENT = 1; },
         {{"1", "一改", "0", "1"}, {"2", "二", "1", "2"}}, {{"1", "一", "0", "1"}, {"2", "二", "1", "2"}}},
        {"the other copy moves a folder, this copy opens another",
         u"UPDATE 在庫フォルダ SET PARENT=2, RANK=3 WHERE フォルダＩＤ=1"_qs, open2,
         {{"1", "一", "2", "3"}, {"2", "二", "0", "2"}}, {{"1", "一", "0", "1"}, {"2", "二", "0", "2"}}},
        {"the other copy deletes a folder, this copy opens another", u"DELETE FROM 在庫フォルダ WHERE フォルダＩＤ=1"_qs, open2,
         {{"2", "二", "0", "2"}}, {{"1", "一", "0", "1"}, {"2", "二", "0", "2"}}},
        {"both copies make a folder, this one under the ID it drew before",
         u"INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (3,'他の新',0,3,0,'STANDARD')"_qs,
         [] {
             // Draws 3, as 2 is the highest ID so far. The other copy then stores its own folder
             // 3, so the save has to give this one 4.
             ClsStockFolderData mine = Folder(Tavrel::MakeNewFolderID().value, 0, {}, u"新"_qs);
             mine.RANK = 3;
             StockFolderList.push_back(mine);
         },
         {{"1", "一", "0", "1"}, {"2", "二", "0", "2"}, {"3", "他の新", "0", "3"}, {"4", "新", "0", "3"}},
         {{"1", "一", "0", "1"}, {"2", "二", "0", "2"}, {"3", "新", "0", "3"}}},
    };
    for (const Case& c : cases) {
        for (const bool other : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (other ? "" : ", this copy alone"));
            // Each case starts from a project that never had a folder past 2.
            Exec(u"DELETE FROM 在庫フォルダ"_qs);
            // Emptying the folder table is not enough, since deleted IDs stay used. The last case
            // stores ID 4 beside the other copy and right afterwards expects 3 alone, so the IDs
            // given before must be forgotten.
            Exec(u"DROP TABLE IF EXISTS フォルダＩＤ採番"_qs);
            AddFolder(1, u"一"_qs, 0, 1);
            AddFolder(2, u"二"_qs, 0, 2);
            ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
            c.thisCopy();
            if (other) {
                const auto db = dao::DBEngine().OpenDatabase(project_.DataBasePath(), false, false,
                                                             ToNarrowString(Tavrel::GetProjectDBPassword()));
                db->Execute(c.otherWrite);
                db->Close();
            }
            ASSERT_TRUE(Tavrel::SaveStockFolderList(kSet));
            // Ordered by ID because in the last case two folders share RANK 3.
            EXPECT_EQ(Rows(u"SELECT フォルダＩＤ,名称,PARENT,RANK FROM 在庫フォルダ ORDER BY フォルダＩＤ"_qs),
                      other ? c.withOther : c.alone);
            // The list holds the IDs as stored.
            for (const ClsStockFolderData& folder : StockFolderList) {
                // The last case alone has a folder of this name. Its record must change from 3 to
                // 4 together with the row, or later work on the list would reach the other copy's
                // folder.
                if (folder.NAME == u"新"_qs) {
                    EXPECT_EQ(folder.ID.value, other ? 4 : 3);
                }
            }
        }
    }
}

// Another copy may still show a deleted folder: its rename, delete or move into it must never
// land on a folder made later. Every road that deletes folders keeps their IDs from being
// given again, also after the project was closed and opened again.
TEST_F(StockFolders, ADeletedFolderIDIsNeverGivenAgain)
{
    // Each deleteTwo starts from a freshly loaded list 0, 1, 2, 999999 and must leave
    // StockFolderList in a state that can be saved, since the test adds a folder to it next.
    struct Case {
        const char* name;
        std::function<bool()> deleteTwo; // folder 2, the highest
    };
    const Case cases[] = {
        {"the folder's delete command", [] { return Tavrel::DeleteStockFolder(kSet, *Tavrel::GetStockFolderDataFromID(2)); }},
        {"a save of a list without it",
         [] {
             // Position 2 is folder 2, behind the root and folder 1.
             StockFolderList.erase(StockFolderList.begin() + 2);
             return Tavrel::SaveStockFolderList(kSet);
         }},
        {"its tab deleted",
         [] {
             ClsFolderSetData set{kSet, u"標準"_qs, 0};
             // Folder 1 goes with the set too. The set is loaded again because the test goes on to
             // save the list under the same ID.
             return Tavrel::DeleteFolderSet(&set) && Tavrel::GetStockFolderList(kSet);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫フォルダ"_qs);
        Exec(u"DROP TABLE IF EXISTS フォルダＩＤ採番"_qs);
        AddFolder(1, u"一"_qs, 0, 1);
        AddFolder(2, u"二"_qs, 0, 2);
        ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
        ASSERT_TRUE(c.deleteTwo());
        // The highest ID left in the table is at most 1, so counting from the rows would give 2
        // again. Asking does not use the ID up: the save below still gives 3.
        EXPECT_EQ(Tavrel::MakeNewFolderID().value, 3);
        // kNewFolderID leaves the choice of the ID to the save, which stores the folder as 3.
        ClsStockFolderData made = Folder(Tavrel::kNewFolderID, 0, {}, u"新"_qs);
        made.RANK = 9;
        StockFolderList.push_back(made);
        ASSERT_TRUE(Tavrel::SaveStockFolderList(kSet));
        EXPECT_EQ(Rows(u"SELECT フォルダＩＤ FROM 在庫フォルダ WHERE 名称='新'"_qs), (std::vector<QStringList>{{"3"}}));
        // A copy still showing folder 2 renames it: the new folder keeps its name.
        EXPECT_TRUE(Tavrel::ChangeStockFolderName(kSet, 2, u"旧二"_qs));
        EXPECT_EQ(Rows(u"SELECT 名称 FROM 在庫フォルダ WHERE フォルダＩＤ=3"_qs), (std::vector<QStringList>{{"新"}}));
    }
}

// A set whose reading failed is shown empty; a folder made then must not take every stored
// folder of the set for one this copy deleted (their stock would go to the root at the next
// opening).
TEST_F(StockFolders, AListThatFailedToReadSavesNothing)
{
    AddFolder(1, u"一"_qs, 0, 1);
    AddFolder(2, u"二"_qs, 0, 2);
    AddStock(u"IN2"_qs, {}, {}, 2);
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    Exec(u"ALTER TABLE 在庫フォルダ RENAME TO 読めない"_qs);
    EXPECT_FALSE(Tavrel::GetStockFolderList(kSet));
    Exec(u"ALTER TABLE 読めない RENAME TO 在庫フォルダ"_qs);
    StockFolderList.push_back(Folder(Tavrel::kNewFolderID, 0, {}, u"新"_qs));
    // Set up before the save, so that the reason it gives for refusing is caught.
    const vcl::FailureWatch failure;
    EXPECT_FALSE(Tavrel::SaveStockFolderList(kSet));
    EXPECT_FALSE(failure.Reason().isEmpty());
    EXPECT_EQ(Rows(u"SELECT フォルダＩＤ,名称 FROM 在庫フォルダ ORDER BY フォルダＩＤ"_qs),
              (std::vector<QStringList>{{"1", "一"}, {"2", "二"}}));
    // Shows what a wrong save would cost: had folder 2 been deleted, IN2 would count as stray and
    // move to folder 0.
    ASSERT_TRUE(Tavrel::MoveStrayStockToRoot());
    EXPECT_EQ(FolderOf(u"IN2"_qs), u"2"_qs);
    // Read again, the set saves as before.
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    // The new folder gets 3, so the refused save used up no ID.
    StockFolderList.push_back(Folder(Tavrel::kNewFolderID, 0, {}, u"新"_qs));
    ASSERT_TRUE(Tavrel::SaveStockFolderList(kSet));
    EXPECT_EQ(Rows(u"SELECT フォルダＩＤ,名称 FROM 在庫フォルダ ORDER BY フォルダＩＤ"_qs),
              (std::vector<QStringList>{{"1", "一"}, {"2", "二"}, {"3", "新"}}));
}

// The trigger lets the save start and fails it at the insert of folder 2. ABORT undoes just the
// refused statement, so keeping the old rows whole is up to the save.
TEST_F(StockFolders, ASaveTheDatabaseRefusesKeepsTheOldRows)
{
    AddFolder(1, QStringLiteral("一"), 0, 1);
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    StockFolderList.push_back(Folder(2, 0));
    Exec(QStringLiteral("CREATE TRIGGER NoTwo BEFORE INSERT ON 在庫フォルダ WHEN NEW.フォルダＩＤ=2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(Tavrel::SaveStockFolderList(kSet));
    EXPECT_EQ(Folders(), (std::vector<QStringList>{{"1", "一", "0", "1", ""}}));
}

TEST_F(StockFolders, RenamesRefuseNamesInUse)
{
    AddFolder(1, QStringLiteral("一"), 0, 1);
    AddFolder(2, QStringLiteral("二"), 0, 2);
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    // The three refusals differ: the name of another folder, the name of the trash box, which has
    // no row in the table, and an empty name.
    for (const QString& taken : {QStringLiteral("二"), QStringLiteral("ごみ箱"), QString()})
        EXPECT_FALSE(Tavrel::ChangeStockFolderName(kSet, 1, taken)) << taken.toStdString();
    EXPECT_EQ(Folders()[0][1], QStringLiteral("一"));
    // The apostrophes would end an SQL text early if the rename did not escape them.
    ASSERT_TRUE(Tavrel::ChangeStockFolderName(kSet, 1, QStringLiteral("O'Neil's")));
    EXPECT_EQ(Folders()[0][1], QStringLiteral("O'Neil's"));
    EXPECT_EQ(Folders()[1][1], QStringLiteral("二"));
}

// Only stock lying directly in folder 1 moves to 0. The child keeps its stock and still names 1 as
// its parent, though that folder is gone.
TEST_F(StockFolders, DeletingARealFolderMovesItsStockToTheRoot)
{
    AddFolder(1, QStringLiteral("一"), 0, 1);
    AddFolder(2, QStringLiteral("子"), 1, 2);
    AddStock(QStringLiteral("IN1"), {}, {}, 1);
    AddStock(QStringLiteral("IN2"), {}, {}, 2);
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    ASSERT_TRUE(Tavrel::DeleteStockFolder(kSet, StockFolderList[1]));
    EXPECT_EQ(Folders(), (std::vector<QStringList>{{"2", "子", "1", "2", ""}})) << "child folders stay";
    EXPECT_EQ(FolderOf(QStringLiteral("IN1")), QStringLiteral("0"));
    EXPECT_EQ(FolderOf(QStringLiteral("IN2")), QStringLiteral("2"));
}

TEST_F(StockFolders, DeletingAVirtualFolderDeletesItsConditionOnly)
{
    AddFolder(1, QStringLiteral("仮想"), 0, 1, QStringLiteral("{V1}"));
    AddStock(QStringLiteral("KEEP"), {}, {}, 0);
    Exec(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('{V1}','K')"));
    // This condition has an empty ID and must outlive the delete, so that one row is left in the
    // count below.
    Exec(QStringLiteral("INSERT INTO 検索条件マスタ (検索ID,品番) VALUES ('',"
                        "'an empty ID is no folder''s')"));
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    ClsStockFolderData folder = StockFolderList[1];
    // The blanks are put around the ID in a copy of the record; the delete must still find the
    // condition stored as {V1}.
    folder.VIRTUAL = QStringLiteral(" {V1} ");
    ASSERT_TRUE(Tavrel::DeleteStockFolder(kSet, folder));
    EXPECT_TRUE(Folders().empty());
    EXPECT_EQ(Count(QStringLiteral("検索条件マスタ WHERE 検索ID='{V1}'")), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("検索条件マスタ")), QStringLiteral("1"));
    EXPECT_EQ(FolderOf(QStringLiteral("KEEP")), QStringLiteral("0"));
}

// The list is built by hand and no table is read. Folder 1 gives itself, then 2 with its child 4,
// then 5. Folder 0 names itself as parent, which must not make the walk endless.
TEST_F(StockFolders, ChildFoldersDepthFirstInListOrder)
{
    StockFolderList = {Folder(0, 0), Folder(1, 0), Folder(2, 1), Folder(3, 0), Folder(4, 2), Folder(5, 1),
                       Folder(999999, 0)};
    // A folder with a null parent counts as a child of the root, so 999999 ends the result for 0.
    StockFolderList.back().PARENT = nsLong();
    const struct {
        int folder;
        std::vector<int32_t> ids;
    } cases[] = {{3, {3}}, {1, {1, 2, 4, 5}}, {0, {0, 1, 2, 4, 5, 3, 999999}}};
    for (const auto& c : cases) {
        // The 77 shows that the IDs are appended. If the vector were cleared first, the erase
        // below would remove the folder's own ID and the comparison would fail.
        std::vector<int32_t> ids{77};
        Tavrel::MakeChildFolders(c.folder, ids);
        ids.erase(ids.begin());
        EXPECT_EQ(ids, c.ids) << c.folder;
    }
    ASSERT_NE(Tavrel::GetStockFolderDataFromID(4), nullptr);
    EXPECT_EQ(Tavrel::GetStockFolderDataFromID(4)->PARENT.value, 2);
    EXPECT_EQ(Tavrel::GetStockFolderDataFromID(6), nullptr);
}

TEST_F(StockFolders, MovingStockIntoAFolder)
{
    AddFolder(5, QStringLiteral("棚"), 0, 1);
    AddStock(QStringLiteral("A''1")); // the helper writes it unquoted
    AddStock(QStringLiteral("B"));
    // GONE has no stock row; a goods number that matches nothing does not make the move fail. B is
    // not named and stays in 0.
    ASSERT_TRUE(Tavrel::UpdateStockFolderID({QStringLiteral("A'1"), QStringLiteral("GONE")}, 5));
    EXPECT_EQ(FolderOf(QStringLiteral("A'1")), QStringLiteral("5"));
    EXPECT_EQ(FolderOf(QStringLiteral("B")), QStringLiteral("0"));
    // With no goods numbers there is nothing to move, and that counts as success.
    EXPECT_TRUE(Tavrel::UpdateStockFolderID({}, 5));
}

// Covers both ways into a folder: a new record through the list, and a move of B. A refusal must
// leave table and list alike without the record.
TEST_F(StockFolders, AVirtualFolderTakesNoStockRowNewOrMoved)
{
    AddFolder(5, QStringLiteral("棚"), 0, 1);
    AddFolder(7, QStringLiteral("仮想"), 0, 2, QStringLiteral("{V7}"));
    ASSERT_TRUE(Tavrel::GetStockFolderList(kSet));
    AddStock(QStringLiteral("B"));
    ClsStockDataList list;
    // The virtual folder has to come first: the check after a refused move expects B in 0, which
    // holds only while no earlier case has moved it.
    const struct {
        int folder;
        bool taken;
    } cases[] = {{7, false}, {5, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString goods = QStringLiteral("N%1").arg(c.folder);
        // A new watch for each case, so the reason given for folder 7 is not still there when 5
        // and 0 expect none.
        const vcl::FailureWatch watch;
        ClsStockData item;
        item.品番 = goods;
        item.フォルダＩＤ = c.folder;
        EXPECT_EQ(list.AddStockDataList(&item, false, true, false), c.taken);
        EXPECT_EQ(Count(QStringLiteral("在庫データ WHERE 品番='%1'").arg(goods)), c.taken ? u"1"_qs : u"0"_qs);
        EXPECT_EQ(list.GetStockDataFromGoodsTurn(goods) != nullptr, c.taken);
        EXPECT_EQ(Tavrel::UpdateStockFolderID({QStringLiteral("B")}, c.folder), c.taken);
        EXPECT_EQ(FolderOf(QStringLiteral("B")), c.taken ? QString::number(c.folder) : u"0"_qs);
        EXPECT_EQ(watch.Reason(), c.taken ? QString() : u"仮想フォルダ[仮想]には在庫を置けません。"_qs);
    }
}

// Adds real files in the project's image folder, because emptying the trash has to remove photos
// as well as rows.
class FolderTrash : public StockFolders {
protected:
    // Makes two empty files, the photo and the one with SI before its name. It returns the path
    // with a backslash, the form the test stores in the stock row, while the files themselves are
    // reached with forward slashes.
    QString AddPhoto(const QString& name) const
    {
        QDir().mkpath(ImageFolder() + QStringLiteral("/000"));
        for (const QString& file : {name, QStringLiteral("SI") + name}) {
            QFile f(ImageFolder() + QStringLiteral("/000/") + file);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return QStringLiteral("000\\") + name;
    }
    bool PhotoExists(const QString& name) const { return QFile::exists(ImageFolder() + QStringLiteral("/000/") + name); }
    // A trashed set item with a photo, movements and components, and an item outside.
    void AddTrashAndKeeper()
    {
        const QString photo = AddPhoto(QStringLiteral("t.jpg"));
        // Written directly because AddStock has no photo column.
        Exec(QStringLiteral("INSERT INTO 在庫データ (品番,写真２,フォルダＩＤ) VALUES ('T','%1',999999)").arg(photo));
        AddStock(QStringLiteral("KEEP"));
        // Both items get one row in each table, so the counts start at 2,2,2,2 and a complete
        // emptying leaves 1,1,1,1.
        for (const char* goods : {"T", "KEEP"}) {
            AddShipment(QString::fromUtf8(goods), QStringLiteral("2024/01/01"), 1);
            AddWarehousing(QString::fromUtf8(goods), QStringLiteral("2024/01/01"), 1);
            Exec(QStringLiteral("INSERT INTO 群体マスタ (親品番,子品番,個数,順位) VALUES ('%1','C',1,1)").arg(QString::fromUtf8(goods)));
        }
    }
    // The counts stand in the order stock, shipments, warehousings, components.
    QString Left() const
    {
        return QStringList{Count(QStringLiteral("在庫データ")), Count(QStringLiteral("販売データ")),
                           Count(QStringLiteral("入庫履歴")), Count(QStringLiteral("群体マスタ"))}
            .join(u',');
    }
};

TEST_F(FolderTrash, EmptyingRemovesRowsMovementsComponentsAndPhotos)
{
    AddTrashAndKeeper();
    ASSERT_TRUE(Tavrel::DeleteDataFromFolderID(999999));
    EXPECT_EQ(Left(), QStringLiteral("1,1,1,1"));
    // The count alone would not show whose component row is left.
    EXPECT_EQ(Rows(QStringLiteral("SELECT 親品番 FROM 群体マスタ")), (std::vector<QStringList>{{"KEEP"}}));
    EXPECT_FALSE(PhotoExists(QStringLiteral("t.jpg")));
    EXPECT_FALSE(PhotoExists(QStringLiteral("SIt.jpg")));
}

// The refused stock delete must bring back the movement and component rows too. Deleted files
// cannot be rolled back, so the photos must not go before the rows are certain to.
TEST_F(FolderTrash, ARefusedEmptyingKeepsRowsAndPhotos)
{
    AddTrashAndKeeper();
    Exec(QStringLiteral("CREATE TRIGGER NoStockDelete BEFORE DELETE ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(Tavrel::DeleteDataFromFolderID(999999));
    EXPECT_EQ(Left(), QStringLiteral("2,2,2,2"));
    EXPECT_TRUE(PhotoExists(QStringLiteral("t.jpg")));
    EXPECT_TRUE(PhotoExists(QStringLiteral("SIt.jpg")));
}

// Finding nothing to delete is a success, also for folder 7, which does not exist. KEEP lies in
// folder 0 and must not be touched.
TEST_F(FolderTrash, EmptyingAnEmptyTrashSucceeds)
{
    AddStock(QStringLiteral("KEEP"));
    EXPECT_TRUE(Tavrel::DeleteDataFromFolderID(999999));
    EXPECT_TRUE(Tavrel::DeleteDataFromFolderID(nsLong(7)));
    EXPECT_EQ(Count(QStringLiteral("在庫データ")), QStringLiteral("1"));
}

} // namespace
