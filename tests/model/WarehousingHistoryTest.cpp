// Warehousing-history rows on real project files: add, load, change and delete, kinds and
// costs as read, the date and scope filters, the latest day and the goods under stocktaking.
#include "MovementProject.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/WarehousingHistory.h"

#include <gtest/gtest.h>

using movement_testing::MovementProject;

namespace {

// The database tests store rows through ClsWarehousingHistoryList::Add, then check them either
// with raw SQL or by loading them into a second list, so that what is compared comes from the
// project file and not from memory. The fixture adds nothing to MovementProject; Warehousing
// builds a row and DatesOf turns a loaded list into text that can be compared in one step. The
// loads also depend on the globals Srchs, SummaryOption and SelectStockFolder, which must be set
// before the call. Tests declared with plain TEST open no project and work on lists in memory.
class WarehousingHistory : public MovementProject {};

ClsWarehousingHistory Warehousing(const QString& goods, const QString& date, double count, int kind = whWarehousing)
{
    ClsWarehousingHistory row;
    row.GoodsTurn = goods;
    row.Date = date;
    row.WarehousingCount = count;
    row.Kind = kind;
    return row;
}

// Joins goods number and date, as in "A 2024/01/01", so that one comparison checks which rows were
// loaded and in what order.
std::vector<QString> DatesOf(const ClsWarehousingHistoryList& list)
{
    std::vector<QString> dates;
    for (const ClsWarehousingHistory& row : list)
        dates.push_back(row.GoodsTurn + u' ' + row.Date);
    return dates;
}

TEST_F(WarehousingHistory, AddedRowLoadsBackAndACostlessRowShowsItsStockRowsCost)
{
    AddStock(u"A"_qs, u"りんご"_qs, u"80"_qs, 0, u"G1"_qs, u"棚1"_qs);
    ClsWarehousingHistoryList list;
    ClsWarehousingHistory own = Warehousing(u"A"_qs, u"2024/01/10"_qs, 5);
    own.Time = u"090000"_qs;
    own.Supplier = u"問屋"_qs;
    own.ChargePerson = u"佐藤"_qs;
    own.Purchase = 100;
    own.PurchaseTax = 10;
    own.Expense1 = 1.5;
    own.Expense2 = 2;
    own.Cost = 113.5;
    own.GrossProfit = -3;
    own.SerialNumber = 9;
    // Cost is left unset here. The raw query below shows the column stored empty, and the load
    // then shows 80 from the stock row, so the substitution happens while reading and not in Add.
    ClsWarehousingHistory costless = Warehousing(u"A"_qs, u"2024/01/11"_qs, 1, whTakeBack);
    ASSERT_TRUE(list.Add(&own, true));
    ASSERT_TRUE(list.Add(&costless, true));
    // Warehousing sets no ID; Add writes one into the caller's row. The later tests rely on this
    // when they pass first.ID or second.ID to Delete.
    EXPECT_EQ(own.ID.size(), 38);
    EXPECT_NE(own.ID, costless.ID);
    ASSERT_EQ(list.size(), 2u);

    // Reads the columns directly, past the list's own loading code. A serial number that was never
    // set is stored as 0, while a cost that was never set stays empty.
    EXPECT_EQ(Rows(u"SELECT 原価, 通し番号 FROM 入庫履歴 ORDER BY 日付"_qs),
              (std::vector<QStringList>{{u"113.5"_qs, u"9"_qs}, {{}, u"0"_qs}}));

    ClsWarehousingHistoryList loaded;
    ASSERT_TRUE(loaded.LoadWareHistFromGoodsTurn(u"A"_qs, false));
    ASSERT_EQ(loaded.size(), 2u);
    const ClsWarehousingHistory& back = loaded[0];
    EXPECT_EQ(back.ID, own.ID);
    EXPECT_EQ(back.Supplier, own.Supplier);
    EXPECT_EQ(back.Time, own.Time);
    EXPECT_EQ(back.ChargePerson, own.ChargePerson);
    EXPECT_EQ(back.WarehousingCount.value, 5);
    EXPECT_EQ(back.Expense1.value, 1.5);
    EXPECT_EQ(back.GrossProfit.value, -3);
    EXPECT_EQ(back.SerialNumber.value, 9);
    EXPECT_EQ(back.Cost.value, 113.5); // its own, not the stock row's 80
    EXPECT_EQ(back.TradeName, u"りんご"_qs);
    EXPECT_EQ(back.GoodsID, u"G1"_qs);
    EXPECT_TRUE(back.StockPlace.isEmpty()); // only the summary load reads it
    EXPECT_EQ(loaded[1].Kind, whTakeBack);
    EXPECT_EQ(loaded[1].Cost.value, 80);

    // With the second argument true the load also fills StockPlace, which the load above left
    // empty for the same row.
    ASSERT_TRUE(loaded.LoadWareHistFromGoodsTurn(u""_qs, true));
    EXPECT_EQ(loaded[0].StockPlace, u"棚1"_qs);
}

TEST(WarehousingHistoryCells, KindsOutsideTheTableReadAsWarehousing)
{
    // The whole cell has to match a known kind: "4" is stocktaking, but "4a" and "-4" fall back to
    // warehousing, so a conversion that stops at the first non-digit would fail here. Gaps in the
    // numbering, such as "7", and the empty cell fall back too.
    const std::pair<const char*, int> cases[] = {
        {"", whWarehousing}, {"1", whTakeBack},  {"2", whWarehousing}, {"3", whWarehousing},
        {"4", whStocktaking}, {"5", whComposition}, {"7", whWarehousing}, {"8", whReturnToStock},
        {"9", whWarehousing}, {"4a", whWarehousing}, {"-4", whWarehousing},
    };
    TSLtabCL table;
    // Only this column gets a title. The list must still be built when the others are absent from
    // the table.
    table.SetTitle(1, u"種別"_qs);
    uint32_t r = 1;
    for (const auto& [cell, kind] : cases)
        table.SetCell(r++, 1u, cell);
    ClsWarehousingHistoryList list;
    ASSERT_TRUE(list.MakeListFromLtab(table));
    // Stops the test on a wrong count, because the loop below pairs list[i] with cases[i] by
    // position.
    ASSERT_EQ(list.size(), std::size(cases));
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].Kind, cases[i].second) << cases[i].first;
}

TEST_F(WarehousingHistory, PurchaseDateBoundsAndGoodsNumberRestrictTheFormLoad)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    AddStock(u"B"_qs, u"b"_qs, {}, 5);
    ClsWarehousingHistoryList list;
    for (const char* goods : {"A", "B"})
        for (const char* date : {"2024/01/01", "2024/02/01", "2024/03/01"}) {
            ClsWarehousingHistory row = Warehousing(QString::fromLatin1(goods), QString::fromLatin1(date), 1);
            ASSERT_TRUE(list.Add(&row, true));
        }

    struct Case {
        QString lower, upper, goods;
        std::vector<QString> want;
    };
    // Both bounds are inclusive: from 2024/01/01 to 2024/02/01 keeps the rows of both days and
    // drops March. An empty bound or goods number restricts nothing. In the last case the whole
    // text is one value compared as a string; it begins with "2024/01/01" and is longer, so it
    // sorts after that date and only February and March remain. Read as a condition it would have
    // let January through.
    const Case cases[] = {
        {u"2024/01/01"_qs, u"2024/02/01"_qs, u"A"_qs, {u"A 2024/01/01"_qs, u"A 2024/02/01"_qs}},
        {u"2024/02/01"_qs, {}, u"B"_qs, {u"B 2024/02/01"_qs, u"B 2024/03/01"_qs}},
        {{}, u"2024/01/31"_qs, {}, {u"A 2024/01/01"_qs, u"B 2024/01/01"_qs}},
        {{}, {}, u"A"_qs, {u"A 2024/01/01"_qs, u"A 2024/02/01"_qs, u"A 2024/03/01"_qs}},
        {u"2024/01/01' OR '1'='1"_qs, {}, u"A"_qs, {u"A 2024/02/01"_qs, u"A 2024/03/01"_qs}},
    };
    for (const Case& c : cases) {
        Srchs.PurchaseDateMin = c.lower;
        Srchs.PurchaseDateMax = c.upper;
        ClsWarehousingHistoryList loaded;
        ASSERT_TRUE(loaded.LoadWareHistFromGoodsTurn(c.goods, false));
        EXPECT_EQ(DatesOf(loaded), c.want) << c.lower.toStdString() << ".." << c.upper.toStdString();
    }

    // Srchs is global and still holds the last case's lower bound. With both bounds cleared and no
    // goods number, all 2 × 3 = 6 rows come back.
    Srchs.PurchaseDateMin.clear();
    Srchs.PurchaseDateMax.clear();
    ClsWarehousingHistoryList all;
    ASSERT_TRUE(all.LoadWareHistFromGoodsTurn(u""_qs, false));
    EXPECT_EQ(all.size(), 6u);
}

TEST_F(WarehousingHistory, SummaryLoadIgnoresGoodsNumberAndBoundsAndFollowsTheScope)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    AddStock(u"B"_qs, u"b"_qs, {}, 5);
    ClsWarehousingHistoryList list;
    ClsWarehousingHistory a = Warehousing(u"A"_qs, u"2024/01/01"_qs, 1);
    ClsWarehousingHistory b = Warehousing(u"B"_qs, u"2024/02/01"_qs, 1);
    ASSERT_TRUE(list.Add(&a, true));
    ASSERT_TRUE(list.Add(&b, true));
    // This lower bound lies after both rows, so a summary load that applied it would come back
    // empty.
    Srchs.PurchaseDateMin = u"2030/01/01"_qs;

    SummaryOption.IsWSHWhole = true;
    ClsWarehousingHistoryList loaded;
    ASSERT_TRUE(loaded.LoadWareHistFromGoodsTurn(u"A"_qs, true));
    EXPECT_EQ(DatesOf(loaded), (std::vector<QString>{u"A 2024/01/01"_qs, u"B 2024/02/01"_qs}));

    // With the whole scope off, the selected folder decides: B was stocked in folder 5 and stays,
    // A in folder 0 drops out. The goods number "A" passed in is still ignored, otherwise nothing
    // would be left.
    SummaryOption.IsWSHWhole = false;
    ClsStockFolderData folder5;
    folder5.ID = 5;
    SelectStockFolder.Set(&folder5);
    ASSERT_TRUE(loaded.LoadWareHistFromGoodsTurn(u"A"_qs, true));
    EXPECT_EQ(DatesOf(loaded), (std::vector<QString>{u"B 2024/02/01"_qs}));
}

TEST_F(WarehousingHistory, UpdateAndDeleteReportWhatTheDatabaseDid)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    ClsWarehousingHistoryList list;
    ClsWarehousingHistory first = Warehousing(u"A"_qs, u"2024/01/01"_qs, 1);
    ClsWarehousingHistory second = Warehousing(u"A"_qs, u"2024/01/02"_qs, 2);
    ASSERT_TRUE(list.Add(&first, true));
    ASSERT_TRUE(list.Add(&second, true));

    // Copied after Add, so both the old and the new state carry the ID of the stored row.
    const ClsWarehousingHistory stored = second;
    second.WarehousingCount = 6;
    second.Kind = whStocktaking;
    ASSERT_TRUE(ClsWarehousingHistoryList::UpdateChanged(stored, second));
    // The first row still shows 1 and 0, so the update reached only the row with the matching ID.
    EXPECT_EQ(Rows(u"SELECT 入庫数, 種別 FROM 入庫履歴 ORDER BY 日付"_qs),
              (std::vector<QStringList>{{u"1"_qs, u"0"_qs}, {u"6"_qs, u"4"_qs}}));

    // A successful delete removes the row from the database and from the list in memory, which
    // leaves second at index 0.
    ASSERT_EQ(list.Delete(first.ID), Tavrel::RowDeletion::Deleted);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ID, second.ID);
    EXPECT_EQ(list.Delete(first.ID), Tavrel::RowDeletion::Gone); // nothing left to delete
    EXPECT_EQ(list.Delete(u"x' OR '1'='1"_qs), Tavrel::RowDeletion::Gone); // an ID is a value, never a condition
    // The local copy keeps its ID after the row is gone. An update that finds no row must report
    // false, not pass as a change of nothing.
    ClsWarehousingHistory changedFirst = first;
    changedFirst.WarehousingCount = 9;
    EXPECT_FALSE(ClsWarehousingHistoryList::UpdateChanged(first, changedFirst)); // deleted above
    EXPECT_EQ(list.size(), 1u);

    // From here the database refuses writes. Delete must answer Failed, which is distinct from
    // Gone, and the list must keep its one row, so memory changes only when the database did.
    ReopenReadOnly();
    ClsWarehousingHistory refused = Warehousing(u"A"_qs, u"2024/01/03"_qs, 1);
    EXPECT_FALSE(list.Add(&refused, true));
    EXPECT_EQ(list.Delete(second.ID), Tavrel::RowDeletion::Failed);
    EXPECT_EQ(list.size(), 1u);
    // A refused write must still close its transaction; one left open would enclose whatever is
    // written next.
    EXPECT_EQ(DB.GetDataBase()->TransactionDepth(), 0);
}

TEST(WarehousingHistoryList, LatestDayIsTheGreatestDate)
{
    ClsWarehousingHistoryList list;
    EXPECT_EQ(list.GetLatestDay(), u""_qs);
    // The greatest date is added first, so returning the last row's date would give 2019/12/31 and
    // fail.
    list.push_back(Warehousing(u"A"_qs, u"2020/01/05"_qs, 1));
    list.push_back(Warehousing(u"A"_qs, u"2019/12/31"_qs, 1));
    EXPECT_EQ(list.GetLatestDay(), u"2020/01/05"_qs);

    ClsWarehousingHistoryList copy;
    // Added only to be filtered out: the copy takes the two rows of A from the list in memory and
    // leaves B behind.
    list.push_back(Warehousing(u"B"_qs, u"2021/01/01"_qs, 1));
    EXPECT_TRUE(copy.GetWareHistFromGoodsTurn(list, u"A"_qs));
    EXPECT_EQ(copy.size(), 2u);
}

TEST_F(WarehousingHistory, GoodsUnderStocktakingAreThoseWithAStocktakingRow)
{
    // The entry put in beforehand shows that the set is emptied before it is filled. Finding no
    // goods is a success, not a failure.
    std::set<UnicodeString> goods{u"stale"_qs};
    EXPECT_TRUE(Tavrel::getInventoryGoodTurns(goods));
    EXPECT_TRUE(goods.empty());

    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    AddStock(u"B"_qs, u"b"_qs, {}, 0);
    ClsWarehousingHistoryList list;
    // A has two stocktaking rows but appears once in the set; B has a row of another kind and must
    // not appear.
    for (auto [g, kind] : {std::pair{"A", whStocktaking}, {"A", whStocktaking}, {"B", whWarehousing}}) {
        ClsWarehousingHistory row = Warehousing(QString::fromLatin1(g), u"2024/01/01"_qs, 1, kind);
        ASSERT_TRUE(list.Add(&row, true));
    }
    EXPECT_TRUE(Tavrel::getInventoryGoodTurns(InventoryList));
    EXPECT_EQ(InventoryList, (std::set<UnicodeString>{u"A"_qs}));
    // InventoryList is a global, so it is emptied again for the tests that follow in the same
    // process.
    InventoryList.clear();
}

} // namespace
