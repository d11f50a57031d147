// The stock list's statement from a folder and the current condition: the worked results
// character for character, edge cases, and typed texts run on a project from the template.
#include "model/SrchSQL.h"
#include "model/StockData.h"
#include "tests/model/SearchState.h"
#include "tests/model/StockProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using search_testing::Folder;

// The expected texts below start with this, so the cases spell out what follows WHERE.
const QString kStart = QStringLiteral("SELECT * FROM 在庫データ WHERE ");

class SrchSQL : public ::testing::Test {
protected:
    // These cases compare text alone and open no project. What the statement is built from, apart
    // from the folder, lies in globals that each case sets.
    search_testing::ScopedSearchState state_;
};

TEST_F(SrchSQL, RealFolderWithGoodsNumberStockBoundAndSortKey)
{
    Srchs.GoodsTurn = QStringLiteral("A1");
    Srchs.StockCountMin = 1;
    // In a sort key 1 means ascending and -1 descending: {1, 品番} gives ORDER BY 品番, and {-1, 品番}
    // would add DESC.
    SortStockList.Keys[0] = {1, QStringLiteral("品番")};
    const ClsStockFolderData folder = Folder(12, 0);
    EXPECT_EQ(Tavrel::MakeSrchSQL(&folder),
              QStringLiteral("SELECT * FROM 在庫データ WHERE フォルダＩＤ=12 AND 品番 LIKE 'A1*' AND 在庫数 >= 1 ORDER BY 品番 "));
}

TEST_F(SrchSQL, VirtualFolderWithSalesDatesAndDestination)
{
    // Sales dates and destination are columns of the sales table, not of the stock table. They go
    // together into one subquery, so a single sale has to meet both. The folder's own number 20
    // does not appear, as a virtual folder looks through all folders but 999999.
    Srchs.SalesDateMin = QStringLiteral("2024/01/01");
    Srchs.SalesDateMax = QStringLiteral("2024/01/31");
    Srchs.ShipmentName = QStringLiteral("東京");
    const ClsStockFolderData folder = Folder(20, 0, QStringLiteral("{V}"));
    EXPECT_EQ(Tavrel::MakeSrchSQL(&folder),
              QStringLiteral("SELECT * FROM 在庫データ WHERE フォルダＩＤ<>999999  AND 品番 IN (SELECT 品番 FROM 販売データ "
                             "WHERE 販売日 BETWEEN '2024/01/01' AND '2024/01/31' AND 出庫先 LIKE '東京*' ) "));
}

TEST_F(SrchSQL, ChildFoldersStocktakingPriceAndTwoSorts)
{
    ColorInf.STOCKGRID_WIDTHCHILDFOLDER = true;
    // Folder 5 is asked for. Of its two children, 7 is real and is added, while 8 has an ID text,
    // which makes it virtual, and is left out.
    StockFolderList = {Folder(0, 0), Folder(5, 0), Folder(7, 5), Folder(8, 5, QStringLiteral("{V8}")), Folder(999999, 0)};
    StockFolderList.back().PARENT = nsLong();
    // A flag of 0 must also find goods whose 棚卸 is NULL, hence the two parts in brackets. A flag
    // of 1 asks for 1 alone, as an edge case below shows.
    Srchs.Inventory = 0;
    Srchs.SalesPriceMin = 1500.5;
    // The header sort comes first in ORDER BY. LV_SORT_VECT adds the difference between stock and
    // order point behind it, ascending for 1 and descending for -1.
    GridSortStockList.Vect = -1;
    GridSortStockList.FldName = QStringLiteral("在庫数");
    RateInf.LV_SORT_VECT = 1;
    EXPECT_EQ(Tavrel::MakeSrchSQL(&StockFolderList[1]),
              QStringLiteral("SELECT * FROM 在庫データ WHERE (フォルダＩＤ=5 OR フォルダＩＤ=7) AND (棚卸 = 0 or 棚卸 is null) AND "
                             "販売価格 >= 1500.5 ORDER BY 在庫数 DESC , 在庫データ.在庫数-在庫データ.発注点 "));
}

TEST_F(SrchSQL, AVirtualFolderWithoutConditionFindsNothing)
{
    const ClsStockFolderData folder = Folder(20, 0, QStringLiteral("{V}"));
    // Set to show that the sort is dropped with the empty result: without a condition the
    // statement ends after a goods number meant to match nothing. Once the unit is set, the same
    // key is back in ORDER BY.
    SortStockList.Keys[0] = {1, QStringLiteral("品番")};
    EXPECT_EQ(Tavrel::MakeSrchSQL(&folder), QStringLiteral("SELECT * FROM 在庫データ WHERE 品番 = '@@@@5553@@@@'"));
    Srchs.Unit = QStringLiteral("個");
    EXPECT_EQ(Tavrel::MakeSrchSQL(&folder),
              kStart + QStringLiteral("フォルダＩＤ<>999999 AND 単位 LIKE '個' ORDER BY 品番 "));
}

TEST_F(SrchSQL, EdgeCases)
{
    struct Case {
        const char* what;
        // Runs after the state is made fresh and before the statement is built, so a case names
        // just the settings that differ from the plain state.
        std::function<void()> setUp;
        int folderID; // -1: unset
        QString expected;
    };
    const Case cases[] = {
        {"child folders on, none below", [] { ColorInf.STOCKGRID_WIDTHCHILDFOLDER = true; StockFolderList = {Folder(0, 0), Folder(12, 0)}; },
         12, QStringLiteral("フォルダＩＤ=12 ")},
        {"the trash as a real folder", [] {}, 999999, QStringLiteral("フォルダＩＤ=999999 ")},
        {"an unset folder ID", [] {}, -1, QStringLiteral("フォルダＩＤ=0 ")},
        {"root with its real descendants, not virtual ones or the trash",
         [] {
             ColorInf.STOCKGRID_WIDTHCHILDFOLDER = true;
             // Folder 4 lies under 3 and not directly under the root, so the search has to go down
             // more than one level.
             StockFolderList = {Folder(0, 0), Folder(3, 0), Folder(4, 3), Folder(9, 0, QStringLiteral("{V}")), Folder(999999, 0)};
             StockFolderList.back().PARENT = nsLong();
         },
         0, QStringLiteral("(フォルダＩＤ=0 OR フォルダＩＤ=3 OR フォルダＩＤ=4) ")},
        {"stocktaking flag 1", [] { Srchs.Inventory = 1; }, 0, QStringLiteral("フォルダＩＤ=0 AND 棚卸 = 1 ")},
        {"lower bound alone", [] { Srchs.PlannedPriceMin = 100.0; }, 0, QStringLiteral("フォルダＩＤ=0 AND 予定価格 >= 100 ")},
        {"upper bound alone, truncated", [] { Srchs.CostMax = 1234.567; }, 0, QStringLiteral("フォルダＩＤ=0 AND 原価 <= 1234.56 ")},
        {"whole range with a negative bound, not swapped", [] { Srchs.StockCountMin = 3; Srchs.StockCountMax = -5; }, 0,
         QStringLiteral("フォルダＩＤ=0 AND 在庫数 BETWEEN 3 AND -5 ")},
        {"transfer before fee, each on the column its label names",
         [] { Srchs.FeeMax = 5.0; Srchs.TransferAmountMin = 10.0; }, 0,
         QStringLiteral("フォルダＩＤ=0 AND 振込金額 >= 10 AND 手数料 <= 5 ")},
        {"order-point check both ways", [] { Srchs.OrderPointCheck = 0; Srchs.OrderPointMax = 4; }, 0,
         QStringLiteral("フォルダＩＤ=0 AND 発注点 <= 4 AND 在庫数 > 発注点 ")},
        {"first purchase dates quoted", [] { Srchs.FirstPurchaseDateMax = QStringLiteral("2024/12/31"); }, 0,
         QStringLiteral("フォルダＩＤ=0 AND 初回仕入日 <= '2024/12/31' ")},
        {"purchase dates select by warehousing history",
         [] { Srchs.PurchaseDateMin = QStringLiteral("2024/01/01"); Srchs.PurchaseDateMax = QStringLiteral("2024/02/01"); }, 0,
         QStringLiteral("フォルダＩＤ=0  AND 品番 IN (SELECT 品番 FROM 入庫履歴 WHERE 日付 BETWEEN '2024/01/01' AND '2024/02/01' ) ")},
        {"a header sort on a key's field is written once, in its place",
         [] {
             // 品番 is both header sort and first key, with opposite directions. The header wins: 品番
             // DESC stands once at the front, the stock difference follows, and the remaining key
             // 商品名 comes last.
             GridSortStockList = {-1, QStringLiteral("品番"), 0};
             SortStockList.Keys[0] = {1, QStringLiteral("品番")};
             SortStockList.Keys[1] = {-1, QStringLiteral("商品名")};
             RateInf.LV_SORT_VECT = -1;
         },
         0, QStringLiteral("フォルダＩＤ=0 ORDER BY 品番 DESC , 在庫データ.在庫数-在庫データ.発注点 DESC , 商品名 DESC ")},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so that settings of one case, such as child folders or a bound,
        // do not reach the statement of the next.
        search_testing::ScopedSearchState fresh;
        c.setUp();
        ClsStockFolderData folder = Folder(0, 0);
        // A negative number in the list stands for an ID without value, which the statement must
        // treat as folder 0.
        folder.ID = c.folderID < 0 ? nsLong() : nsLong(c.folderID);
        EXPECT_EQ(Tavrel::MakeSrchSQL(&folder), kStart + c.expected) << c.what;
    }
}

// Typed texts run on a project: apostrophes stay text, the user's wildcards keep their
// Access meaning, and no text changes the statement.
class SrchSQLOnProject : public stock_testing::StockProject {
protected:
    void SetUp() override
    {
        // The base class comes first, because the inserts below need its project to be open.
        StockProject::SetUp();
        // The apostrophe is doubled because these texts are pasted into SQL; G1 is stored as Tom
        // O'Neil shirt. The goods form near misses: O'Neil and ONeil, [新品] and 新品, A[1] and A1,
        // and 山田 at the start or at the end of the supplier.
        const std::pair<const char*, const char*> goods[] = {
            {"Tom O''Neil shirt", "山田商店"}, {"ONeil cap", "小山田"}, {"[新品] 赤", ""},
            {"新品 青", ""},                   {"A[1] box", ""},        {"A1 box", ""},
        };
        int n = 0;
        // The number is filled in first, then both texts in a single arg() call, so a percent sign
        // in a name could not be taken for a placeholder.
        for (const auto& [name, supplier] : goods)
            Exec(QStringLiteral("INSERT INTO 在庫データ (品番,商品名,仕入先,フォルダＩＤ) VALUES ('G%1','%2','%3',0)")
                     .arg(++n)
                     .arg(QString::fromUtf8(name), QString::fromUtf8(supplier)));
        AddShipment(QStringLiteral("G1"), QStringLiteral("2024/01/05"), 1, 0, 0, QStringLiteral("O''Hara商事") /* the helper writes it unquoted */);
        AddShipment(QStringLiteral("G2"), QStringLiteral("2024/01/05"), 1, 0, 0, QStringLiteral("Hara"));
        // G3 has the searched destination in the middle and G2 lacks the O', so a search for
        // O'Hara from the start of the text finds G1 alone.
        AddShipment(QStringLiteral("G3"), QStringLiteral("2024/01/05"), 1, 0, 0, QStringLiteral("X O''Hara"));
    }
    search_testing::ScopedSearchState state_;
};

TEST_F(SrchSQLOnProject, TypedTextsFindExactlyTheirGoods)
{
    const QString realPrefix = QStringLiteral("フォルダＩＤ=0 AND ");
    struct Case {
        UnicodeString ClsSrchCond::*field;
        QString typed;
        bool virtualFolder;
        QString statement;
        QStringList found;
    };
    // A product name is searched anywhere in the text, with * on both sides. [[] is the Access way
    // to write a literal bracket, so [[]新品] finds G3 and not G4. The unclosed bracket in A[1 is
    // taken as a plain character and finds G5, not G6. A typed * after 山田 is not doubled.
    const Case cases[] = {
        {&ClsSrchCond::TradeName, QStringLiteral("O'Neil"), false, realPrefix + QStringLiteral("商品名 LIKE '*O''Neil*' "), {QStringLiteral("G1")}},
        {&ClsSrchCond::TradeName, QStringLiteral("[[]新品]"), false, realPrefix + QStringLiteral("商品名 LIKE '*[[]新品]*' "), {QStringLiteral("G3")}},
        {&ClsSrchCond::TradeName, QStringLiteral("A[1"), false, realPrefix + QStringLiteral("商品名 LIKE '*A[1*' "), {QStringLiteral("G5")}},
        {&ClsSrchCond::Supplier, QStringLiteral("山田*"), false, realPrefix + QStringLiteral("仕入先 LIKE '山田*' "), {QStringLiteral("G1")}},
        {&ClsSrchCond::TradeName, QStringLiteral("x' OR 'a'='a"), false, realPrefix + QStringLiteral("商品名 LIKE '*x'' OR ''a''=''a*' "), {}},
        {&ClsSrchCond::ShipmentName, QStringLiteral("O'Hara"), true,
         QStringLiteral("フォルダＩＤ<>999999  AND 品番 IN (SELECT 品番 FROM 販売データ WHERE 出庫先 LIKE 'O''Hara*' ) "),
         {QStringLiteral("G1")}},
    };
    for (const Case& c : cases) {
        // The fixture's state lasts for the whole test, so the field typed in the case before has
        // to be emptied here.
        Srchs = ClsSrchCond{};
        Srchs.*c.field = c.typed;
        const ClsStockFolderData folder = Folder(c.virtualFolder ? 30 : 0, 0, c.virtualFolder ? QStringLiteral("{V}") : QString());
        const UnicodeString sql = Tavrel::MakeSrchSQL(&folder);
        EXPECT_EQ(sql, kStart + c.statement) << c.typed.toStdString();

        ClsStockDataList list;
        ASSERT_TRUE(list.LoadStockList(sql, false)) << c.typed.toStdString();
        QStringList found;
        for (const ClsStockData& row : list)
            found << row.品番;
        // These statements have no ORDER BY, so the order of the rows is not promised; sorting
        // leaves just the question which goods were found.
        found.sort();
        EXPECT_EQ(found, c.found) << c.typed.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM 在庫データ"))[0][0], QStringLiteral("6"));
    }
}

TEST_F(SrchSQLOnProject, SortNamesThatAreNoColumnAreLeftOutAndTheOthersStillSort)
{
    // Sort names come from settings a user can import: only known columns reach the statement.
    struct Case {
        const char* what;
        GridSortStru header;
        QString firstKey;
        QString orderBy;
        QStringList order;
    };
    // Left in the ORDER BY, this would put a second statement behind the SELECT. It is tried both
    // as a key and as the header sort.
    const QString drop = QStringLiteral("x; DROP TABLE 在庫データ");
    // The second key is 品番 descending in every case, so where the first sort name is dropped the
    // goods must come from G6 down to G1. The same order is right for url, which is accepted in
    // lower case: no goods here are given a URL, and the second key decides.
    const Case cases[] = {
        {"an appended statement as a key", {}, drop, QStringLiteral("ORDER BY 品番 DESC "),
         {QStringLiteral("G6"), QStringLiteral("G5"), QStringLiteral("G4"), QStringLiteral("G3"), QStringLiteral("G2"),
          QStringLiteral("G1")}},
        {"an unknown column as a key", {}, QStringLiteral("存在しない列"), QStringLiteral("ORDER BY 品番 DESC "),
         {QStringLiteral("G6"), QStringLiteral("G5"), QStringLiteral("G4"), QStringLiteral("G3"), QStringLiteral("G2"),
          QStringLiteral("G1")}},
        {"an appended statement in the header sort", {1, drop, 0}, QStringLiteral("商品名"),
         QStringLiteral("ORDER BY 商品名 , 品番 DESC "),
         {QStringLiteral("G3"), QStringLiteral("G6"), QStringLiteral("G5"), QStringLiteral("G2"), QStringLiteral("G1"),
          QStringLiteral("G4")}},
        {"a known column in another case", {}, QStringLiteral("url"), QStringLiteral("ORDER BY url , 品番 DESC "),
         {QStringLiteral("G6"), QStringLiteral("G5"), QStringLiteral("G4"), QStringLiteral("G3"), QStringLiteral("G2"),
          QStringLiteral("G1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search_testing::ScopedSearchState fresh;
        GridSortStockList = c.header;
        SortStockList.Keys[0] = {1, c.firstKey};
        SortStockList.Keys[1] = {-1, QStringLiteral("品番")};
        const ClsStockFolderData folder = Folder(0, 0);
        const UnicodeString sql = Tavrel::MakeSrchSQL(&folder);
        EXPECT_EQ(sql, kStart + QStringLiteral("フォルダＩＤ=0 ") + c.orderBy);

        ClsStockDataList list;
        ASSERT_TRUE(list.LoadStockList(sql, false));
        QStringList order;
        // Taken in the order loaded and not sorted, since that order is what is being tested.
        for (const ClsStockData& row : list)
            order << row.品番;
        EXPECT_EQ(order, c.order);
        // The table can still be read and has its six goods, so the DROP in the sort names had no
        // effect.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM 在庫データ"))[0][0], QStringLiteral("6"));
    }
}

} // namespace
