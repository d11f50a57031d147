// The ABC analysis without a window, on projects made from the template: the statement for
// the options, the sums per trade name with running sums and shares, the typed dates, and
// a statement that cannot run.
#include "model/Globals.h"
#include "model/analysis/ABCAnalysis.h"
#include "tests/analysis/SummaryProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A row as the test states it: name, value, running sum, share and cumulative share to 0.01.
struct Expected {
    QString name;
    double value;
    double total;
    double ratio;
    double totalRatio;
};

// Rounding to two decimals makes exact comparison possible: 5556 / 100.0 gives the same double as
// the literal 55.56, so operator== needs no tolerance.
std::vector<Expected> Rounded(const std::vector<typABCInfo>& list)
{
    const auto r = [](double v) { return std::round(v * 100.0) / 100.0; };
    std::vector<Expected> out;
    for (const typABCInfo& row : list)
        out.push_back({row.Name, r(row.Value), r(row.TotalValue), r(row.Ratio), r(row.TotalRatio)});
    return out;
}

// EXPECT_EQ on the two vectors needs this operator, and argument-dependent lookup finds it because
// it sits in the namespace of Expected.
bool operator==(const Expected& a, const Expected& b)
{
    return a.name == b.name && a.value == b.value && a.total == b.total && a.ratio == b.ratio
        && a.totalRatio == b.totalRatio;
}

// GoogleTest picks this function up by its name and uses it to print readable rows, not raw bytes,
// when a list differs.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.name.toStdString() << " " << e.value << " " << e.total << " " << e.ratio << " " << e.totalRatio;
}

class ABCAnalysis : public analysis_testing::SummaryProject {
public:
    // Sets the five options together, so a value left by an earlier case cannot leak into the next
    // one.
    void Options(int item, bool whole, bool range = false, const QString& start = {}, const QString& end = {})
    {
        SummaryOption.ABCItem = item;
        SummaryOption.IsABCWhole = whole;
        SummaryOption.IsABCDayRange = range;
        SummaryOption.ABCStartDay = start;
        SummaryOption.ABCEndDay = end;
    }
};

TEST_F(ABCAnalysis, TheShippedValueOfAFolderInTheFirstQuarterIsOneGroupedStatement)
{
    SelectFolder(3);
    Options(Tavrel::abcShipmentMoney, false, true, u"2024/01/01"_s, u"2024/03/31"_s);
    // The full text is compared, so a change in the order of conditions fails as well. A null or
    // empty 種別 is read as 2 and stays in; 3 is left out. The trailing 商品名 settles the order of
    // equal sums.
    EXPECT_EQ(Tavrel::ParetoAnalysisSQL(),
              u"SELECT 商品名,SUM(在庫データ.原価 * 販売データ.出庫数) FROM 在庫データ,販売データ WHERE 在庫データ.品番 = "
              u"販売データ.品番 AND 在庫データ.[品番] >= '' AND 販売データ.[品番] >= '' AND IFNULL(NULLIF(販売データ.種別,''),2)<>3 AND "
              u"フォルダＩＤ=3 AND "
              u"販売データ.販売日 BETWEEN '2024/01/01' AND '2024/03/31' GROUP BY "
              u"商品名 ORDER BY SUM(在庫データ.原価 * 販売データ.出庫数) DESC,商品名"_s);
}

// A shipment measure reads the stock's names in order and each item's shipments from the
// summary indexes, so the sums come out grouped without sorting every shipment: only the
// names are sorted by their sums.
TEST_F(ABCAnalysis, ShipmentMeasuresAreGroupedInTheOrderOfAnIndex)
{
    // The folder matters just to the cases whose whole flag is false; the others sum over the
    // entire project.
    SelectFolder(3);
    const struct {
        const char* name;
        int item;
        bool whole;
        bool range;
    } cases[] = {
        {"shipped value, whole project", Tavrel::abcShipmentMoney, true, false},
        {"shipped count, a folder in a date range", Tavrel::abcNumberDelivery, false, true},
        {"transfer amount, whole project in a date range", Tavrel::abcFee, true, true},
        {"gains, a folder", Tavrel::abcPlusGrossProfit, false, false},
        {"losses, whole project", Tavrel::abcMinusGrossProfit, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dates are passed in each case but take effect only where the range flag is true.
        Options(c.item, c.whole, c.range, u"2024/01/01"_s, u"2024/03/31"_s);
        QStringList plan;
        for (const QStringList& row : project_.Rows(u"EXPLAIN QUERY PLAN "_s + Tavrel::ParetoAnalysisSQL()))
            plan << row.join(u' ');
        const QString text = plan.join(u'\n');
        // SQLite names the indexes it uses in the plan, so both summary indexes must appear by
        // name.
        EXPECT_TRUE(text.contains(u"在庫データ_商品名集計"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"販売データ_品番売上時刻集計"_s)) << text.toStdString();
        // SQLite adds a step naming GROUP BY when it has to sort rows into groups. A temporary
        // sort for ORDER BY is allowed, because the sums cannot come from an index.
        EXPECT_FALSE(text.contains(u"GROUP BY"_s)) << text.toStdString();
    }
}

TEST_F(ABCAnalysis, SumsPerTradeNameWithRunningSumsAndShares)
{
    // The rows and options are functions taking the fixture, so building the table touches no
    // data; they run one case at a time, after the tables are emptied.
    struct Case {
        const char* name;
        std::function<void(ABCAnalysis&)> rows;
        std::function<void(ABCAnalysis&)> options;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"one name from two goods numbers",
         [](ABCAnalysis& t) {
             // The two りんご rows join to 100 + 50 = 150 of 270, which is 55.56 %. みかん adds 120,
             // bringing the running sum to 270 and the cumulative share to 100.
             t.Stock(u"G1"_s, u"りんご"_s, u"10"_s, 0, u"10"_s, u"100"_s);
             t.Stock(u"G2"_s, u"りんご"_s, u"10"_s, 0, u"5"_s, u"50"_s);
             t.Stock(u"G3"_s, u"みかん"_s, u"10"_s, 0, u"12"_s, u"120"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcStockMoney, true); },
         {{u"りんご"_s, 150, 150, 55.56, 55.56}, {u"みかん"_s, 120, 270, 44.44, 100}}},
        {"empty sums dropped, zero sums kept",
         [](ABCAnalysis& t) {
             // A name without an amount has no sum and drops out, while a stored 0 is a real sum:
             // 零 stays with share 0, and its cumulative share remains 100.
             t.Stock(u"G1"_s, u"空"_s, u"10"_s, 0, {}, {});
             t.Stock(u"G2"_s, u"零"_s, u"10"_s, 0, u"0"_s, u"0"_s);
             t.Stock(u"G3"_s, u"十"_s, u"10"_s, 0, u"1"_s, u"10"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcStockMoney, true); },
         {{u"十"_s, 10, 10, 100, 100}, {u"零"_s, 0, 10, 0, 100}}},
        {"total 0 gives every share 0",
         [](ABCAnalysis& t) {
             // With a total of 0 a share would be a division by zero, so 0 is expected instead. 乙
             // precedes 甲 by character code although it was added second.
             t.Stock(u"G1"_s, u"甲"_s, u"10"_s, 0, u"0"_s);
             t.Stock(u"G2"_s, u"乙"_s, u"10"_s, 0, u"0"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcNumberRemain, true); },
         {{u"乙"_s, 0, 0, 0, 0}, {u"甲"_s, 0, 0, 0, 0}}},
        {"losses: the largest first, shares rising to 100",
         [](ABCAnalysis& t) {
             // The gain of 50 is left out, so the total is -40 and -30 / -40 gives a positive
             // share of 75 %.
             for (const auto& [goods, profit] : {std::pair{u"L1"_s, u"-30"_s}, {u"L2"_s, u"-10"_s}, {u"P1"_s, u"50"_s}}) {
                 t.Stock(goods, goods, u"10"_s);
                 t.Ship(goods, u"2024/02/01"_s, u"1"_s, u"100"_s, profit);
             }
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcMinusGrossProfit, true); },
         {{u"L1"_s, -30, -30, 75, 75}, {u"L2"_s, -10, -40, 25, 100}}},
        {"gains leave the losses out",
         [](ABCAnalysis& t) {
             // A profit of exactly 0 counts with the gains, while the loss of 30 does not lower
             // the total of 50.
             for (const auto& [goods, profit] : {std::pair{u"L1"_s, u"-30"_s}, {u"P0"_s, u"0"_s}, {u"P1"_s, u"50"_s}}) {
                 t.Stock(goods, goods, u"10"_s);
                 t.Ship(goods, u"2024/02/01"_s, u"1"_s, u"100"_s, profit);
             }
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcPlusGrossProfit, true); },
         {{u"P1"_s, 50, 50, 100, 100}, {u"P0"_s, 0, 50, 0, 100}}},
        {"stock measures take no date condition",
         [](ABCAnalysis& t) {
             // No stock carries a date in 2030; the counts 3 and 1 still appear in full, 3 of 4
             // being 75 %.
             t.Stock(u"G1"_s, u"甲"_s, u"10"_s, 0, u"3"_s);
             t.Stock(u"G2"_s, u"乙"_s, u"10"_s, 0, u"1"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcNumberRemain, true, true, u"2030/01/01"_s, u"2030/12/31"_s); },
         {{u"甲"_s, 3, 3, 75, 75}, {u"乙"_s, 1, 4, 25, 100}}},
        {"the selected folder only",
         [](ABCAnalysis& t) {
             // The stock in folder 4 must be missing from the total too: 3 of 3 is 100 %, where
             // including it would give 75 %.
             t.Stock(u"G1"_s, u"甲"_s, u"10"_s, 3, u"3"_s);
             t.Stock(u"G2"_s, u"乙"_s, u"10"_s, 4, u"1"_s);
             t.SelectFolder(3);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcNumberRemain, false); },
         {{u"甲"_s, 3, 3, 100, 100}}},
        {"a date typed without leading zeros reads as the date",
         [](ABCAnalysis& t) {
             // Compared as typed text, "2024/1/5" sorts after "2024/01/05", and "2024/10/15" falls
             // between the two limits, giving a count of 1. Read as dates, the limits take in
             // January 5 and March 31, both ends included, which makes 2.
             t.Stock(u"G1"_s, u"甲"_s, u"10"_s);
             for (const QString& date : {u"2024/01/04"_s, u"2024/01/05"_s, u"2024/03/31"_s, u"2024/10/15"_s})
                 t.Ship(u"G1"_s, date, u"1"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcNumberDelivery, true, true, u"2024/1/5"_s, u"2024/3/31"_s); },
         {{u"甲"_s, 2, 2, 100, 100}}},
        {"an apostrophe in a date stays inside its literal",
         [](ABCAnalysis& t) {
             // Were the apostrophe to end the literal, the OR part would be true and 甲 would be
             // listed. As plain text the limit sorts before 2024/01/05, so no row matches; a
             // statement that runs but finds nothing still succeeds and empties the list.
             t.Stock(u"G1"_s, u"甲"_s, u"10"_s);
             t.Ship(u"G1"_s, u"2024/01/05"_s, u"1"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcNumberDelivery, true, true, {}, u"2024/01/01' OR '1'='1"_s); },
         {}},
        {"equal shipped values in the order of their names",
         [](ABCAnalysis& t) {
             // Three names tie at 5 * 2 = 10 and follow かき with 5 * 4 = 20. They are added in a
             // different order from the expected one, so insertion order cannot pass for name
             // order.
             for (const auto& [goods, name] : {std::pair{u"G1"_s, u"みかん"_s}, {u"G2"_s, u"いちご"_s}, {u"G3"_s, u"ぶどう"_s}}) {
                 t.Stock(goods, name, u"5"_s);
                 t.Ship(goods, u"2024/02/01"_s, u"2"_s);
             }
             t.Stock(u"G4"_s, u"かき"_s, u"5"_s);
             t.Ship(u"G4"_s, u"2024/02/01"_s, u"4"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcShipmentMoney, true); },
         {{u"かき"_s, 20, 20, 40, 40},
          {u"いちご"_s, 10, 30, 20, 60},
          {u"ぶどう"_s, 10, 40, 20, 80},
          {u"みかん"_s, 10, 50, 20, 100}}},
        // りんご shipped 3 and sent 2 back to its supplier, みかん shipped 1: 3 and 1 (75 % and
        // 25 %), where counting the return as a sale gave りんご 5.
        {"goods returned to their supplier are no sale",
         [](ABCAnalysis& t) {
             t.Stock(u"G1"_s, u"りんご"_s, u"10"_s);
             t.Stock(u"G2"_s, u"みかん"_s, u"10"_s);
             t.Ship(u"G1"_s, u"2024/02/01"_s, u"3"_s);
             // Written as a direct insert because the row needs 種別 3, which the Ship calls here do
             // not pass.
             t.Execute(u"INSERT INTO 販売データ (品番, ID, 販売日, 出庫数, 種別) VALUES ('G1', 'R1', '2024/02/02', 2, 3)"_s);
             t.Ship(u"G2"_s, u"2024/02/01"_s, u"1"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcNumberDelivery, true); },
         {{u"りんご"_s, 3, 3, 75, 75}, {u"みかん"_s, 1, 4, 25, 100}}},
        {"equal losses in the order of their names",
         [](ABCAnalysis& t) {
             // The total is -15. The second cumulative share is -10 / -15 = 66.67, taken from the
             // running sum; adding the rounded shares would give 66.66.
             for (const auto& [goods, name] : {std::pair{u"L1"_s, u"乙"_s}, {u"L2"_s, u"丙"_s}, {u"L3"_s, u"甲"_s}}) {
                 t.Stock(goods, name, u"10"_s);
                 t.Ship(goods, u"2024/02/01"_s, u"1"_s, u"100"_s, u"-5"_s);
             }
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcMinusGrossProfit, true); },
         {{u"丙"_s, -5, -5, 33.33, 33.33}, {u"乙"_s, -5, -10, 33.33, 66.67}, {u"甲"_s, -5, -15, 33.33, 100}}},
        {"only an end date",
         [](ABCAnalysis& t) {
             // An empty start leaves the range open below. The January shipment counts 10 * 2 =
             // 20, and the February one lies past the end date.
             t.Stock(u"G1"_s, u"甲"_s, u"10"_s);
             t.Ship(u"G1"_s, u"2024/01/05"_s, u"2"_s);
             t.Ship(u"G1"_s, u"2024/02/05"_s, u"3"_s);
         },
         [](ABCAnalysis& t) { t.Options(Tavrel::abcShipmentMoney, true, true, {}, u"2024/01/31"_s); },
         {{u"甲"_s, 20, 20, 100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one project, so shipments, stock and the folder selection are cleared
        // first; otherwise the folder case would narrow the cases after it.
        Execute(u"DELETE FROM 販売データ"_s);
        Execute(u"DELETE FROM 在庫データ"_s);
        SelectStockFolder.Clear();
        c.rows(*this);
        c.options(*this);
        // The list starts with one blank entry, so a result appended to old contents, not
        // replacing them, would show up as an extra row.
        std::vector<typABCInfo> list(1);
        // A failed ASSERT leaves the test function, so the remaining cases are not run; the
        // statement is printed to show what was tried.
        ASSERT_TRUE(Tavrel::GetParetoAnalysisData(list)) << Tavrel::ParetoAnalysisSQL().toStdString();
        EXPECT_EQ(Rounded(list), c.expected) << Tavrel::ParetoAnalysisSQL().toStdString();
    }
}

TEST_F(ABCAnalysis, AStatementThatCannotRunLeavesTheListAsItWas)
{
    Stock(u"G1"_s, u"甲"_s, u"10"_s, 0, u"1"_s);
    Execute(u"DROP TABLE 販売データ"_s);
    struct Case {
        const char* name;
        int item;
    };
    // The first measure needs the dropped table, and 7 stands for a measure that does not exist.
    const Case cases[] = {{"no shipment table", Tavrel::abcShipmentMoney}, {"no such measure", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options(c.item, true);
        std::vector<typABCInfo> list(1);
        // The marker name makes it visible if a failed run cleared or overwrote the caller's list.
        list[0].Name = u"前回"_s;
        EXPECT_FALSE(Tavrel::GetParetoAnalysisData(list));
        // Checked with ASSERT so that the test ends here and does not read list[0] from an empty
        // list.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Name, u"前回"_s);
    }
}

} // namespace
