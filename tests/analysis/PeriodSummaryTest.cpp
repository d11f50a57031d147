// The month and day summaries without a window, on projects made from the template: which
// movement falls in which period, the carried stock value, the days of a month, and a
// statement that cannot run.
#include "model/Globals.h"
#include "model/analysis/PeriodSummary.h"
#include "tests/analysis/SummaryProject.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

class PeriodSummary : public analysis_testing::SummaryProject {
public:
    void Month(int year, int month, int cutoff, bool whole = true)
    {
        SummaryOption.MonthSummaryYear = year;
        SummaryOption.MonthSummaryMonth = month;
        SummaryOption.CutoffDate = cutoff;
        SummaryOption.IsMonthSummaryWhole = whole;
    }
    static std::vector<double> StockValues(const std::vector<typMonthSummary>& list)
    {
        std::vector<double> stock;
        for (const typMonthSummary& row : list)
            stock.push_back(row.StockMoney);
        return stock;
    }
    void Day(int year, int month, bool whole = true)
    {
        SummaryOption.DaySummaryYear = year;
        SummaryOption.DaySummaryMonth = month;
        SummaryOption.IsDaySummaryWhole = whole;
    }
};

TEST_F(PeriodSummary, EachMovementFallsInItsPeriod)
{
    Stock(u"G1"_s, u"甲"_s, u"10"_s);
    struct Shipped {
        QString date;
        int row; // 0 the carry-over row, 1..12 the periods, -1 none
    };
    struct Case {
        const char* name;
        int year, month, cutoff;
        std::pair<int, int> first, last; // year and month of periods 1 and 12
        std::vector<Shipped> shipped;
    };
    const Case cases[] = {
        {"April 2024, month end", 2024, 3, 0, {2024, 4}, {2025, 3},
         {{u"2024/03/31"_s, 0}, {u"2024/04/01"_s, 1}, {u"2024/04/30"_s, 1}, {u"2024/12/31"_s, 9},
          {u"2025/01/01"_s, 10}, {u"2025/03/31"_s, 12}, {u"2025/04/01"_s, -1}}},
        {"January 2024, cut-off index 19", 2024, 0, 19, {2024, 1}, {2024, 12},
         {{u"2023/12/20"_s, 0}, {u"2023/12/21"_s, 1}, {u"2024/01/20"_s, 1}, {u"2024/01/21"_s, 2},
          {u"2024/12/20"_s, 12}, {u"2024/12/21"_s, -1}}},
        {"January 2024, cut-off index 27", 2024, 0, 27, {2024, 1}, {2024, 12},
         {{u"2023/12/28"_s, 0}, {u"2023/12/29"_s, 1}, {u"2024/01/28"_s, 1}, {u"2024/01/29"_s, 2},
          {u"2024/02/28"_s, 2}, {u"2024/02/29"_s, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(u"DELETE FROM 販売データ"_s);
        // Each date ships a power of two, so that a row's sum tells which dates it took.
        std::map<int, double> expected;
        double count = 1;
        for (const Shipped& s : c.shipped) {
            Ship(u"G1"_s, s.date, QString::number(count));
            if (s.row >= 0)
                expected[s.row] += count;
            count *= 2;
        }
        Month(c.year, c.month, c.cutoff);
        std::vector<typMonthSummary> list;
        ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
        ASSERT_EQ(list.size(), 13u);
        EXPECT_EQ((std::pair{list[0].Year, list[0].Month}), (std::pair{c.year, 0}));
        EXPECT_EQ((std::pair{list[1].Year, list[1].Month}), c.first);
        EXPECT_EQ((std::pair{list[12].Year, list[12].Month}), c.last);
        std::map<int, double> got;
        for (int k = 0; k < 13; ++k)
            if (!list[k].ShipmentNum.IsNull())
                got[k] = list[k].ShipmentNum;
        EXPECT_EQ(got, expected);
    }
}

TEST_F(PeriodSummary, TheStockValueIsCarriedFromPeriodToPeriod)
{
    Stock(u"G1"_s, u"甲"_s, u"100"_s, 0);
    Stock(u"G2"_s, u"乙"_s, u"7"_s, 5); // another folder
    Ware(u"G1"_s, u"2023/12/10"_s, u"10"_s);
    Ware(u"G1"_s, u"2024/01/05"_s, u"5"_s);
    Ship(u"G1"_s, u"2024/01/15"_s, u"3"_s, u"450"_s, u"150"_s);
    Ship(u"G1"_s, u"2024/02/01"_s, u"2"_s, u"300"_s, u"100"_s);
    Ship(u"G1"_s, u"2024/07/31"_s, u"1"_s, u"200"_s, u"100"_s);
    Ware(u"G2"_s, u"2024/01/05"_s, u"1"_s);
    SelectFolder(0);
    Month(2024, 0, 0, false);

    std::vector<typMonthSummary> list;
    ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(StockValues(list), (std::vector<double>{1000, 1200, 1000, 1000, 1000, 1000, 1000, 900, 900, 900, 900, 900, 900}));
    EXPECT_EQ((std::vector<double>{list[1].WarehousingNum, list[1].WarehousingCost, list[1].ShipmentNum,
                                   list[1].ShipmentCost, list[1].TransferMoney, list[1].GrossProfit}),
              (std::vector<double>{5, 500, 3, 300, 450, 150}));
    EXPECT_TRUE(list[3].ShipmentCost.IsNull());
    EXPECT_TRUE(list[3].WarehousingCost.IsNull());
}

// A stocktaking's count replaces the stock it found, so the value carried on from it is the
// counted stock at the cost, as the stock list values the item.
TEST_F(PeriodSummary, AStocktakingCarriesTheCountedStockOn)
{
    // G1 costs 100: 10 in before January (1,000); 5 in, 3 out in January (12 left: 1,200);
    // counted 8 in February (800, where adding the count to the 12 it replaced gave 2,000);
    // 2 out in March (600).
    // G2 costs 10: 4 in, then counted 3, both before January (30); counted 5 in February (50).
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Stock(u"G2"_s, u"乙"_s, u"10"_s);
    Ware(u"G1"_s, u"2023/12/10"_s, u"10"_s);
    Ware(u"G1"_s, u"2024/01/05"_s, u"5"_s);
    Ship(u"G1"_s, u"2024/01/15"_s, u"3"_s);
    Ship(u"G1"_s, u"2024/03/01"_s, u"2"_s);
    Ware(u"G2"_s, u"2023/11/01"_s, u"4"_s);
    const auto counted = [this](const QString& goods, const QString& date, const QString& count) {
        Execute(u"INSERT INTO 入庫履歴 (ID, 品番, 日付, 入庫数, 種別) VALUES ('T%1%2', '%1', '%2', %3, 4)"_s.arg(goods, date, count));
    };
    counted(u"G1"_s, u"2024/02/10"_s, u"8"_s);
    counted(u"G2"_s, u"2023/12/20"_s, u"3"_s);
    counted(u"G2"_s, u"2024/02/20"_s, u"5"_s);
    Month(2024, 0, 0);

    std::vector<typMonthSummary> list;
    ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(StockValues(list), (std::vector<double>{1030, 1230, 850, 650, 650, 650, 650, 650, 650, 650, 650, 650, 650}));
    // A count brings nothing in: the carry-over took in 10 + 4 (1,040), January 5 (500),
    // February nothing.
    EXPECT_EQ((std::vector<double>{list[0].WarehousingNum, list[0].WarehousingCost, list[1].WarehousingNum,
                                   list[1].WarehousingCost}),
              (std::vector<double>{14, 1040, 5, 500}));
    EXPECT_TRUE(list[2].WarehousingNum.IsNull());
    EXPECT_TRUE(list[2].WarehousingCost.IsNull());
}

// A count finds the stock of the moment it is made at: the movements before it in the item's
// history (by date, time, a warehousing before a shipment of the same moment, warehousings of
// one moment in the order they were entered), not the whole day's.
TEST_F(PeriodSummary, AStocktakingFindsTheStockOfItsMoment)
{
    // G1 costs 10. On 2024/01/10, in the order entered: 5 in at 10:00, 1 out without a time,
    // 2 out at 10:00, counted 6 at 10:00, 3 in at 10:00. Before the count: the 5 in (entered
    // first) and the 1 out (no time comes first); the 2 out at the count's moment and the 3 in
    // entered after it come after it. The count finds 4 and corrects +2 (+20): January ends
    // with 6 + 3 - 2 = 7 (70) = 80 in - 30 out + 20.
    // On 2024/02/01: 1 out at 08:00, then counted 10 at 09:00: found 6, corrects +4 (+40):
    // February ends with 10 (100) = 70 - 10 + 40.
    // G2 has no cost: its count values nothing.
    Stock(u"G1"_s, u"甲"_s, u"10"_s);
    Stock(u"G2"_s, u"乙"_s, {});
    const auto ware = [this](const char* goods, const char* date, const char* time, int count, const char* kind) {
        static int id = 0;
        Execute(u"INSERT INTO 入庫履歴 (ID, 品番, 日付, 時刻, 入庫数, 種別) VALUES ('W%1', '%2', '%3', %4, %5, %6)"_s.arg(++id)
                    .arg(QString::fromLatin1(goods), QString::fromLatin1(date),
                         time ? u"'"_s + QString::fromLatin1(time) + u"'"_s : u"NULL"_s)
                    .arg(count)
                    .arg(QString::fromLatin1(kind)));
    };
    const auto ship = [this](const char* date, const char* time, int count) {
        Execute(u"INSERT INTO 販売データ (品番, ID, 販売日, 時刻, 出庫数) VALUES ('G1', '%1%2', '%1', %3, %4)"_s
                    .arg(QString::fromLatin1(date), QString::fromLatin1(time ? time : "-"),
                         time ? u"'"_s + QString::fromLatin1(time) + u"'"_s : u"NULL"_s)
                    .arg(count));
    };
    ware("G1", "2024/01/10", "100000", 5, "NULL");
    ship("2024/01/10", nullptr, 1);
    ship("2024/01/10", "100000", 2);
    ware("G1", "2024/01/10", "100000", 6, "4");
    ware("G1", "2024/01/10", "100000", 3, "0");
    ship("2024/02/01", "080000", 1);
    ware("G1", "2024/02/01", "090000", 10, "4");
    ware("G2", "2024/01/05", nullptr, 5, "4");
    Month(2024, 0, 0);

    std::vector<typMonthSummary> list;
    ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(StockValues(list), (std::vector<double>{0, 70, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ((std::vector<double>{list[1].WarehousingNum, list[1].ShipmentNum}), (std::vector<double>{8, 3}));
    // Within the selected folder the same; another folder's counts do not enter.
    SelectFolder(0);
    Month(2024, 0, 0, false);
    ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
    EXPECT_EQ(list[2].StockMoney, 100);
    SelectFolder(7);
    ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
    EXPECT_EQ(StockValues(list), std::vector<double>(13, 0.0));
}

// The carry-over row sums the movements before the first period joined to their stock rows,
// as every period does.
TEST_F(PeriodSummary, TheCarryOverTakesEveryJoinedMovementBeforeTheFirstPeriod)
{
    Stock(u"G1"_s, u"甲"_s, u"10"_s);
    Stock(u"G2"_s, u"乙"_s, u"3"_s);
    Stock(u"G2"_s, u"乙"_s, u"5"_s); // one goods number on two stock rows
    Stock(u"G3"_s, u"丙"_s, u"7"_s, 4); // another folder
    struct Case {
        const char* name;
        QString goods;
        QString date; // empty: none
        double count;
        std::optional<std::pair<double, double>> carried; // count and cost, per movement kind
    };
    const Case cases[] = {
        {"an item's movement", u"G1"_s, u"2023/06/01"_s, 1, std::pair{1.0, 10.0}},
        {"a goods number on two stock rows, at each row's cost", u"G2"_s, u"2023/06/01"_s, 2, std::pair{4.0, 16.0}},
        {"a goods number without a stock row", u"G9"_s, u"2023/06/01"_s, 64, std::nullopt},
        {"another folder's item", u"G3"_s, u"2023/06/01"_s, 32, std::nullopt},
        {"a date typed without leading zeros", u"G1"_s, u"2023/1/5"_s, 4, std::pair{4.0, 40.0}},
        {"a movement without a date", u"G1"_s, {}, 128, std::nullopt},
        {"the first period's first day", u"G1"_s, u"2024/01/01"_s, 256, std::nullopt},
    };
    SelectFolder(0);
    for (const bool whole : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (whole ? ", whole project" : ", selected folder"));
            // The other folder's item is carried with the whole project.
            const auto carried = whole && c.goods == u"G3"_s ? std::pair{c.count, c.count * 7} : c.carried;
            Execute(u"DELETE FROM 販売データ"_s);
            Execute(u"DELETE FROM 入庫履歴"_s);
            Ship(c.goods, c.date, QString::number(c.count));
            Ware(c.goods, c.date, QString::number(c.count));
            Month(2024, 0, 0, whole);
            std::vector<typMonthSummary> list;
            ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
            ASSERT_EQ(list.size(), 13u);
            const typMonthSummary& carry = list[0];
            for (const auto& [num, cost] : {std::pair{carry.ShipmentNum, carry.ShipmentCost},
                                            std::pair{carry.WarehousingNum, carry.WarehousingCost}}) {
                ASSERT_EQ(num.IsNull(), !carried.has_value());
                ASSERT_EQ(cost.IsNull(), !carried.has_value());
                if (carried) {
                    EXPECT_EQ(num.value, carried->first);
                    EXPECT_EQ(cost.value, carried->second);
                }
            }
            EXPECT_EQ(carry.StockMoney.value, 0.0); // warehoused and shipped alike
        }
}

TEST_F(PeriodSummary, AProjectWithoutMovementsHasThirteenEmptyRows)
{
    Month(2024, 0, 0);
    std::vector<typMonthSummary> list(2);
    ASSERT_TRUE(Tavrel::GetMonthSummaryData(list));
    ASSERT_EQ(list.size(), 13u);
    for (const typMonthSummary& row : list) {
        SCOPED_TRACE(row.Month);
        for (const nsDouble& v : {row.WarehousingNum, row.WarehousingCost, row.ShipmentNum, row.ShipmentCost,
                                  row.TransferMoney, row.GrossProfit})
            EXPECT_TRUE(v.IsNull());
        EXPECT_FALSE(row.StockMoney.IsNull());
        EXPECT_EQ(row.StockMoney.value, 0.0);
    }
}

TEST_F(PeriodSummary, EveryDayOfTheMonthHasARow)
{
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Ware(u"G1"_s, u"2024/02/29"_s, u"2"_s);
    Ship(u"G1"_s, u"2024/02/29"_s, u"1"_s, u"150"_s, u"50"_s);
    Ship(u"G1"_s, u"2024/02/03"_s, u"4"_s);
    struct Case {
        int year, month;
        std::size_t days;
    };
    for (const Case& c : {Case{2023, 2, 28}, Case{2024, 2, 29}, Case{2024, 4, 30}, Case{2024, 1, 31}}) {
        SCOPED_TRACE(c.year * 100 + c.month);
        Day(c.year, c.month);
        std::vector<typDaySummary> list;
        ASSERT_TRUE(Tavrel::GetDaySummaryData(list));
        ASSERT_EQ(list.size(), c.days);
        EXPECT_EQ((std::tuple{list.back().Year, list.back().Month, list.back().Day}),
                  (std::tuple{c.year, c.month, static_cast<int>(c.days)}));
    }
    Day(2024, 2);
    std::vector<typDaySummary> list;
    ASSERT_TRUE(Tavrel::GetDaySummaryData(list));
    const typDaySummary& quiet = list[0];
    EXPECT_TRUE(quiet.ShipmentNum.IsNull());
    EXPECT_TRUE(quiet.WarehousingCost.IsNull());
    EXPECT_EQ(quiet.CostDifference.value, 0.0);
    EXPECT_EQ(list[2].ShipmentCost.value, 400.0);
    EXPECT_EQ(list[2].CostDifference.value, -400.0);
    const typDaySummary& leap = list[28];
    EXPECT_EQ((std::vector<double>{leap.WarehousingNum, leap.WarehousingCost, leap.ShipmentNum, leap.ShipmentCost,
                                   leap.TransferMoney, leap.GrossProfit, leap.CostDifference}),
              (std::vector<double>{2, 200, 1, 100, 150, 50, 100}));
}

TEST_F(PeriodSummary, AStatementThatCannotRunIsReported)
{
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Ship(u"G1"_s, u"2024/01/10"_s, u"1"_s);
    Execute(u"DROP TABLE 入庫履歴"_s);
    Month(2024, 0, 0);
    Day(2024, 1);
    std::vector<typMonthSummary> months(3);
    EXPECT_FALSE(Tavrel::GetMonthSummaryData(months));
    EXPECT_TRUE(months.empty());
    std::vector<typDaySummary> days(3);
    EXPECT_FALSE(Tavrel::GetDaySummaryData(days));
    EXPECT_TRUE(days.empty());
}

} // namespace
