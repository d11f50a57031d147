// The column settings of the three grids against a project made from the template:
// reading over the defaults, rank compaction, layout, writing all or nothing, the resets
// and the loading's question when a table cannot be read.
#include "foundation/dao/nsDAO.h"
#include "model/ColumnOrder.h"
#include "model/ColumnSettings.h"
#include "model/ColumnSettingsLoad.h"
#include "model/DisplaySettingsReset.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Exercises the global column lists DSets, OSets and GSets, which are filled from defaults,
// overlaid with the rows of their settings tables and then laid out as grid columns. The fixture
// opens a template project and empties the three tables, so a test starts from the defaults and
// inserts the rows it needs. Reading changes the lists, writing replaces the rows of a table with
// the list, and the resets put the installation rows back. The ColumnOrder tests need no project:
// they merge column orders held in plain vectors.
class ColumnSettings : public ::testing::Test {
protected:
    // The assertion is fatal, so without an open project the test body does not run.
    void SetUp() override
    {
        ASSERT_TRUE(project_.IsOpen());
        for (const char* table : {"表示設定", "出庫表示設定", "商品マスタ表示設定"})
            project_.Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
    }

    // The texts go between single quotes as they stand, so they must hold no quote themselves. The
    // values follow the table's column order: item, shown name, shown flag, rank, width.
    void InsertRow(const QString& table, const QString& item, const QString& name, int disp, int rank, int width)
    {
        project_.Execute(QStringLiteral("INSERT INTO %1 VALUES('%2','%3',%4,%5,%6)")
                             .arg(table, item, name)
                             .arg(disp)
                             .arg(rank)
                             .arg(width));
    }
    // The column lists are the program's globals: the next test finds them as they were.
    testing_support::ScopedGlobal<std::vector<DFldStru>> dSets_{DSets}, oSets_{OSets}, gSets_{GSets};

    // The result is indexed by column id, not by place in the grid.
    static std::vector<int> Ranks(const std::vector<DFldStru>& sets)
    {
        std::vector<int> ranks;
        for (const DFldStru& e : sets)
            ranks.push_back(e.DispRank);
        return ranks;
    }
    static int ShownCount(const std::vector<DFldStru>& sets)
    {
        return static_cast<int>(std::count_if(sets.begin(), sets.end(), [](const DFldStru& e) { return e.IsDisp; }));
    }

    testing_support::TemplateProject project_;
};

TEST_F(ColumnSettings, EmptyTablesGiveTheDefaults)
{
    // The count includes the fixed column at 0: 19 shown columns make 20. The shipment list does
    // the same with 17 and 18, while the goods master has no such column and numbers its 19 from
    // 0.
    EXPECT_EQ(Tavrel::ReadDSets(false), 20);
    EXPECT_EQ(ShownCount(DSets), 19);
    EXPECT_EQ(Tavrel::ReadOSets(false), 18);
    EXPECT_EQ(ShownCount(OSets), 17);
    EXPECT_EQ(Tavrel::ReadGSets(false), 19);
    for (int id = 0; id < kGSetsCount; ++id)
        EXPECT_EQ(GSets[id].GridCol, id);
    ASSERT_EQ(DSets.size(), 40u);
    EXPECT_EQ(DSets[dfGoodsTurn].GridCol, 1) << "the first shown stock column follows the fixed column";
    // A hidden column has -1 in place of a grid column.
    EXPECT_EQ(DSets[dfSerialNumber].GridCol, -1);
}

TEST_F(ColumnSettings, ARankTakenTwiceIsClosedUpInIdOrder)
{
    // Rank 2 is already held by dfInventory. The lower id keeps it, dfTradeName gets 3 and the
    // columns behind move along.
    InsertRow(QStringLiteral("表示設定"), QStringLiteral("商品名"), QStringLiteral("品名"), 1, 2, 150);
    EXPECT_EQ(Tavrel::ReadDSets(false), 20);
    EXPECT_EQ(DSets[dfInventory].DispRank, 2) << "棚卸 stays second";
    EXPECT_EQ(DSets[dfTradeName].DispRank, 3);
    for (int id = dfGoodsTurn; id <= dfChargePerson; ++id)
        EXPECT_EQ(DSets[id].DispRank, id + 2) << id;
    EXPECT_EQ(DSets[dfTradeName].GetDispName(), QStringLiteral("品名"));
    EXPECT_EQ(DSets[dfTradeName].Width, 150);
    EXPECT_EQ(DSets[dfTradeName].DefWidth, 128) << "the default width comes from the defaults";
    std::vector<int> ranks = Ranks(DSets);
    std::sort(ranks.begin(), ranks.end());
    // Once sorted, place r - 1 must hold rank r, which fails for a gap as well as for a rank given
    // twice.
    for (int r = 1; r <= 40; ++r)
        EXPECT_EQ(ranks[r - 1], r);
}

TEST_F(ColumnSettings, ARankBeyondTheCompactionIsPlacedLast)
{
    // Rank 45 lies beyond the 40 stock columns. It is brought back to 40, so the list stays
    // without gaps and dfGoodsID moves up to the first shown place.
    InsertRow(QStringLiteral("表示設定"), QStringLiteral("品番"), QStringLiteral("品番"), 1, 45, 85);
    Tavrel::ReadDSets(false);
    EXPECT_EQ(DSets[dfGoodsTurn].DispRank, 40);
    EXPECT_EQ(DSets[dfGoodsTurn].GridCol, 19) << "the last of the 19 shown columns";
    EXPECT_EQ(DSets[dfGoodsID].GridCol, 1);
}

TEST_F(ColumnSettings, WrittenSettingsReadBackAndUnknownRowsDisappear)
{
    InsertRow(QStringLiteral("出庫表示設定"), QStringLiteral("旧項目"), QStringLiteral("旧"), 1, 3, 10);
    Tavrel::ReadOSets(false);
    OSets[ofRemarks].IsDisp = true;
    // The quote in the name checks that writing keeps it from ending the SQL text early.
    OSets[ofRemarks].SetDispName(QStringLiteral("客's メモ"));
    OSets[ofRemarks].Width = 222;
    OSets[ofKind].IsDisp = false;
    // The layout is not updated by changing IsDisp, so it is redone here; the count must match the
    // one a fresh read gives below.
    const int columns = Tavrel::SetColFromOSets();
    ASSERT_TRUE(Tavrel::WriteOSets());

    // Writing replaces the whole table with one row for each of the 28 list entries, which is why
    // the row with an unknown item is gone.
    EXPECT_EQ(project_.Rows(QStringLiteral("SELECT * FROM 出庫表示設定")).size(), 28u);
    EXPECT_TRUE(project_.Rows(QStringLiteral("SELECT * FROM 出庫表示設定 WHERE 項目='旧項目'")).empty());
    // Emptied so that the values checked next can come only from the table.
    OSets.clear();
    EXPECT_EQ(Tavrel::ReadOSets(false), columns);
    EXPECT_EQ(OSets[ofRemarks].GetDispName(), QStringLiteral("客's メモ"));
    EXPECT_EQ(OSets[ofRemarks].Width, 222);
    EXPECT_FALSE(OSets[ofKind].IsDisp);
    EXPECT_EQ(OSets[ofKind].GridCol, -1);
}

TEST_F(ColumnSettings, ARefusedRowRollsTheWholeRewriteBack)
{
    InsertRow(QStringLiteral("商品マスタ表示設定"), QStringLiteral("商品名"), QStringLiteral("名前"), 1, 1, 99);
    // RAISE(ABORT) undoes just the refused insert and leaves the transaction open. The deleted old
    // row and the rows inserted before this one come back only if the writing rolls back itself.
    project_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 商品マスタ表示設定 WHEN NEW.項目='単位' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Tavrel::ReadGSets(true);
    EXPECT_FALSE(Tavrel::WriteGSets());
    const auto rows = project_.Rows(QStringLiteral("SELECT 項目,表示名称,表示幅 FROM 商品マスタ表示設定"));
    ASSERT_EQ(rows.size(), 1u) << "the old rows stay";
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("商品名"), QStringLiteral("名前"), QStringLiteral("99")}));
}

TEST_F(ColumnSettings, DefaultsAloneAreLaidOut)
{
    InsertRow(QStringLiteral("商品マスタ表示設定"), QStringLiteral("商品名"), QStringLiteral("名前"), 0, 0, 99);
    // With true the table is left out: the stored row would hide the name column, yet the default
    // layout stands. The answer in this mode is 1, not a number of columns.
    EXPECT_EQ(Tavrel::ReadGSets(true), 1);
    for (int id = 0; id < kGSetsCount; ++id)
        EXPECT_EQ(GSets[id].GridCol, id);
}

TEST_F(ColumnSettings, AGoodsMasterGapKeepsTheColumnsAboveIt)
{
    Tavrel::ReadGSets(true);
    GSets[3].DispRank = 30; // ranks 0, 1, 2, then a gap
    // A wrong column planted below the gap shows that the entries there really are numbered again.
    GSets[0].GridCol = 7;
    // The layout goes up rank by rank from 0 and stops at the first one missing, here 3. Closing
    // the gap would have moved entry 4 to column 3.
    EXPECT_EQ(Tavrel::SetColFromGSets(), 19) << "entries above the gap keep their old column";
    EXPECT_EQ(GSets[0].GridCol, 0);
    EXPECT_EQ(GSets[2].GridCol, 2);
    EXPECT_EQ(GSets[4].GridCol, 4) << "not renumbered";
}

TEST_F(ColumnSettings, ResetsGiveTheInstallationRows)
{
    ASSERT_TRUE(Tavrel::ReinitShipmentTable());
    // One more than the 18 of the defaults: the installation rows also show the running number, so
    // a reset table and an empty one give different grids.
    EXPECT_EQ(Tavrel::ReadOSets(false), 19);
    EXPECT_EQ(OSets[ofSerialNumber].GridCol, 1) << "the running number is shown first";
    EXPECT_EQ(OSets[ofGrossProfit].GridCol, 18);

    ASSERT_TRUE(Tavrel::ReinitWarehousingTable());
    // Again one more than the defaults give, 21 against 20.
    EXPECT_EQ(Tavrel::ReadDSets(false), 21);
    // The added text and photo columns take the last seven ranks, partly alternating, so their
    // order cannot be told from the names.
    const struct {
        int id;
        int rank;
    } extra[] = {{dfAddition1, 34}, {dfAddition2, 35}, {dfPhoto1, 36}, {dfAddition3, 37},
                 {dfPhoto2, 38},    {dfAddition4, 39}, {dfPhoto3, 40}};
    for (const auto& e : extra)
        EXPECT_EQ(DSets[e.id].DispRank, e.rank) << e.id;

    // A row in the goods master itself, to show that resetting its display settings leaves the
    // goods alone.
    project_.Execute(QStringLiteral("INSERT INTO 商品マスタ (商品ID,商品名) VALUES ('G-1','鉛筆')"));
    const auto master = project_.Rows(QStringLiteral("SELECT * FROM 商品マスタ"));
    ASSERT_TRUE(Tavrel::ReinitGoodsMasterTable());
    const auto once = project_.Rows(QStringLiteral("SELECT * FROM 商品マスタ表示設定 ORDER BY 表示順位"));
    // A second reset must give the same 19 rows, neither doubled nor changed.
    ASSERT_TRUE(Tavrel::ReinitGoodsMasterTable());
    EXPECT_EQ(project_.Rows(QStringLiteral("SELECT * FROM 商品マスタ表示設定 ORDER BY 表示順位")), once);
    EXPECT_EQ(once.size(), 19u);
    EXPECT_EQ(project_.Rows(QStringLiteral("SELECT * FROM 商品マスタ")), master);
    EXPECT_EQ(Tavrel::ReadGSets(false), 19);
}

// A move of columns one copy made (from -> to) applied onto the order another copy stored
// meanwhile (onto): the moved columns stand where the move put them, among the others as the
// other copy left them, each in a place of its own.
TEST(ColumnOrder, AMoveIsAppliedOntoTheStoredOrder)
{
    // A moved column is placed by its neighbours, not by its number. In the third case 2 went up
    // past 1, and the stored order is 3, 0, 1, 2: 2 is put between 0 and 1, giving 3, 0, 2, 1. In
    // the fourth, 3 was placed between 1 and 2, but 1 now stands last, so 3 goes before 2. Where
    // both copies moved column 0, it returns to its place right behind 1.
    const struct {
        const char* name;
        std::vector<int> from, to, onto, order;
    } cases[] = {
        {"up past one, nothing else moved", {0, 1, 2, 3}, {0, 2, 1, 3}, {0, 1, 2, 3}, {0, 2, 1, 3}},
        {"down past two, nothing else moved", {0, 1, 2, 3}, {0, 2, 3, 1}, {0, 1, 2, 3}, {0, 2, 3, 1}},
        {"up past one, the other moved 3 first", {0, 1, 2, 3}, {0, 2, 1, 3}, {3, 0, 1, 2}, {3, 0, 2, 1}},
        {"up past one whose neighbour the other moved last", {0, 1, 2, 3, 4}, {0, 1, 3, 2, 4}, {0, 2, 3, 4, 1},
         {0, 3, 2, 4, 1}},
        {"last to first, the other moved 1 last", {0, 1, 2, 3}, {3, 0, 1, 2}, {0, 2, 3, 1}, {3, 0, 2, 1}},
        {"two far apart swapped", {0, 1, 2, 3}, {3, 1, 2, 0}, {0, 1, 2, 3}, {3, 1, 2, 0}},
        {"both moved the same column: this move holds", {0, 1, 2, 3}, {1, 0, 2, 3}, {1, 2, 3, 0}, {1, 0, 2, 3}},
        {"no move keeps the stored order", {0, 1, 2, 3}, {0, 1, 2, 3}, {2, 0, 1, 3}, {2, 0, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tavrel::ApplyColumnMove(c.from, c.to, c.onto), c.order);
    }
    // The index is the column id and the value its rank: ids 1 and 3 share rank 1, id 2 has rank 2
    // and id 0 rank 3.
    EXPECT_EQ(Tavrel::ColumnsInRankOrder({3, 1, 2, 1}), (std::vector<int>{1, 3, 2, 0})) << "equal ranks in id order";
}

// Several moves one after another in a settings dialog, nobody else writing: the store gets
// exactly the order the dialog shows. Onto an order another copy changed, every column still
// stands once.
TEST(ColumnOrder, SeveralMovesStoreTheOrderTheDialogShows)
{
    // A fixed seed gives the same rounds on each run, so the round number in a failure is enough
    // to find the case again.
    std::mt19937 random(20261217);
    for (int round = 0; round < 2000; ++round) {
        // Between 3 and 12 columns, with 1 to 5 moves below.
        const int columns = 3 + static_cast<int>(random() % 10);
        std::vector<int> from(static_cast<std::size_t>(columns));
        std::iota(from.begin(), from.end(), 0);
        std::vector<int> to = from;
        const int moves = 1 + static_cast<int>(random() % 5);
        for (int m = 0; m < moves; ++m) {
            const auto a = static_cast<std::size_t>(random() % to.size());
            // Drawn before the erase, so it can equal the shortened size; inserting there appends,
            // which is how a column gets to the last place.
            const auto b = static_cast<std::size_t>(random() % to.size());
            const int moved = to[a];
            to.erase(to.begin() + static_cast<std::ptrdiff_t>(a));
            to.insert(to.begin() + static_cast<std::ptrdiff_t>(b), moved);
        }
        SCOPED_TRACE(round);
        // With the stored order unchanged the result must be exactly the dialog's order, even when
        // several moves overlap.
        ASSERT_EQ(Tavrel::ApplyColumnMove(from, to, from), to);
        std::vector<int> onto = from;
        std::rotate(onto.begin(), onto.begin() + 1, onto.end()); // another copy moved the first last
        std::vector<int> merged = Tavrel::ApplyColumnMove(from, to, onto);
        // Sorting drops the order, which is not checked here; what remains must be 0 to columns -
        // 1, so a lost or doubled column is caught.
        std::sort(merged.begin(), merged.end());
        ASSERT_EQ(merged, from);
    }
}

TEST_F(ColumnSettings, AnUnreadableTableGivesMinusOneAndLeavesTheDefaults)
{
    project_.Execute(QStringLiteral("DROP TABLE 表示設定"));
    // Emptied so that the 40 entries found afterwards must have been put there by the failing
    // read.
    DSets.clear();
    EXPECT_EQ(Tavrel::ReadDSets(false), -1);
    ASSERT_EQ(DSets.size(), 40u);
    // The laid-out defaults have this column at 1, so 0 shows that the layout step was not
    // reached.
    EXPECT_EQ(DSets[dfGoodsTurn].GridCol, 0) << "not laid out";
    EXPECT_FALSE(Tavrel::WriteDSets());
}

TEST_F(ColumnSettings, LoadingAsksBeforeResettingAnUnreadableTable)
{
    UnicodeString reason;
    {
        testing_support::ScriptedBoxes boxes;
        EXPECT_EQ(Tavrel::LoadColumnSettings(Tavrel::ColumnSettingsTable::Stock, reason), 20);
        EXPECT_TRUE(boxes.Shown().empty()) << "a readable table asks nothing";
    }

    // A table whose rows can no longer be read.
    InsertRow(QStringLiteral("出庫表示設定"), QStringLiteral("種別"), QStringLiteral("種別"), 1, 1, 45);
    project_.Execute(QStringLiteral("ALTER TABLE 出庫表示設定 RENAME TO 出庫表示設定_old"));
    // The view takes the table's name but fails when read: in SQLite abs() of the smallest 64-bit
    // integer is an overflow error. That number is written as a subtraction because its digits
    // alone exceed the integer range and would be read as a floating-point value.
    project_.Execute(QStringLiteral("CREATE VIEW 出庫表示設定 AS SELECT * FROM 出庫表示設定_old WHERE abs(-9223372036854775807 - 1)"));
    {
        testing_support::ScriptedBoxes boxes;
        boxes.Answer(vcl::IDNO);
        // No value tells the caller to end the program, as the question announces; the reason is
        // filled in along with it.
        EXPECT_EQ(Tavrel::LoadColumnSettings(Tavrel::ColumnSettingsTable::Shipment, reason), std::nullopt);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("「出庫表示設定」のデータに不整合があります。\nインストール時の設定に戻しますか(出庫データは保持されます)\nいいえの場合はTavrelを終了します。"));
        EXPECT_EQ(boxes.Last().buttons, vcl::MB_YESNO);
        EXPECT_EQ(reason, QStringLiteral("DBテーブル読み込み失敗(出庫表示設定)"));
    }

    // Yes: the reset cannot write through the view, so the defaults stand in.
    {
        testing_support::ScriptedBoxes boxes;
        boxes.Answer(vcl::IDYES);
        // SQLite refuses writes to a plain view, so the reset fails. Loading then falls back to
        // the defaults alone and gives their answer of 1, the same as a read with true.
        EXPECT_EQ(Tavrel::LoadColumnSettings(Tavrel::ColumnSettingsTable::Shipment, reason), 1);
        ASSERT_EQ(OSets.size(), 28u);
        EXPECT_EQ(OSets[ofKind].GridCol, 1) << "the defaults, laid out";
    }
}

} // namespace
