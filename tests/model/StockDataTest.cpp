// The stock record on its own and in a project: display texts of the stock-list columns,
// the stored form of a row (crossed fee and transfer columns, line breaks, whole numbers)
// and the loading of a set's components.
#include "tests/model/StockProject.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/StockData.h"
#include "model/StockSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using stock_testing::StockProject;

namespace {

// One column to display: set prepares a fresh record, and where needed the options in RateInf, and
// expected is the exact text of column id.
struct DisplayCase {
    const char* name;
    std::function<void(ClsStockData&)> set;
    DFldDef id;
    QString expected;
};

TEST(StockDataRecord, DisplayTextsOfTheColumns)
{
    // RateInf is shared by the whole program and the cases switch its options, so it is put back
    // at the end for the tests that follow.
    const RateStru savedRate = RateInf;
    // Amounts are cut after two decimals, so 1234567.899 shows .89, while ratios are rounded to
    // one: 2 / 3 is 66.67 percent and shows 66.7. A ratio without a transfer amount stays blank,
    // which also avoids dividing by zero, but an unset profit counts as 0. With its option on, a
    // cost is multiplied by the warehoused quantity, 120 x 5 = 600, and is blank if that quantity
    // is unset.
    const DisplayCase cases[] = {
        {"amount with thousands, truncated", [](ClsStockData& r) { r.在庫金額 = 1234567.899; }, dfStockAmount,
         u"1,234,567.89"_qs},
        {"amount 2.5", [](ClsStockData& r) { r.予定価格 = 2.5; }, dfPlannedPrice, u"2.5"_qs},
        {"amount 3", [](ClsStockData& r) { r.在庫数 = 3; }, dfStockCount, u"3"_qs},
        {"negative amount", [](ClsStockData& r) { r.粗利 = -1234.5; }, dfGrossProfit, u"-1,234.5"_qs},
        {"count", [](ClsStockData& r) { r.通し番号 = 12345; }, dfSerialNumber, u"12,345"_qs},
        {"ratio 30.0", [](ClsStockData& r) { r.粗利 = 300; r.振込金額 = 1000; }, dfProfitRatio, u"30.0"_qs},
        {"ratio of unset profit", [](ClsStockData& r) { r.振込金額 = 500; }, dfProfitRatio, u"0.0"_qs},
        {"ratio 33.3", [](ClsStockData& r) { r.粗利 = 1; r.振込金額 = 3; }, dfProfitRatio, u"33.3"_qs},
        {"ratio 66.7", [](ClsStockData& r) { r.粗利 = 2; r.振込金額 = 3; }, dfProfitRatio, u"66.7"_qs},
        {"ratio without transfer", [](ClsStockData& r) { r.粗利 = 2; r.振込金額 = 0; }, dfProfitRatio, u""_qs},
        {"ratio with unset transfer", [](ClsStockData& r) { r.粗利 = 2; }, dfProfitRatio, u""_qs},
        {"cost per quantity", [](ClsStockData& r) { RateInf.COSTSTOCKINGNUM = true; r.原価 = 120; r.TotalStockingNum = 5; },
         dfCost, u"600"_qs},
        {"cost per unset quantity", [](ClsStockData& r) { RateInf.COSTSTOCKINGNUM = true; r.原価 = 120; }, dfCost, u""_qs},
        {"cost with the option off", [](ClsStockData& r) { r.原価 = 120; r.TotalStockingNum = 5; }, dfCost, u"120"_qs},
        {"expense 2 per quantity", [](ClsStockData& r) { RateInf.DISCRIMDOCSTOCKINGNUM = true; r.経費２ = 1.5; r.TotalStockingNum = 4; },
         dfExpense2, u"6"_qs},
        {"shipment amount", [](ClsStockData& r) { r.出庫数 = 3; r.原価 = 1.5; }, dfShipmentAmount, u"4.5"_qs},
        {"shipment amount, nothing shipped", [](ClsStockData& r) { r.原価 = 1.5; }, dfShipmentAmount, u""_qs},
        {"purchase count shows the warehoused total", [](ClsStockData& r) { r.仕入個数 = 1; r.TotalStockingNum = 8; },
         dfPurchaseCount, u"8"_qs},
        {"text", [](ClsStockData& r) { r.追加３ = u"三"_qs; }, dfAddition3, u"三"_qs},
        {"unknown id", [](ClsStockData& r) { r.品番 = u"A"_qs; }, static_cast<DFldDef>(40), u""_qs},
    };
    for (const DisplayCase& c : cases) {
        // Reset before set runs, because some cases turn options on and the next case must not
        // inherit them.
        RateInf = RateStru{};
        ClsStockData record;
        c.set(record);
        EXPECT_EQ(record.GetItemDataFromID(c.id), c.expected) << c.name;
    }
    RateInf = savedRate;
}

// Both unset, or the same number (NaN as NaN): the totals add what the cells show, to the bit.
bool SameNumber(const nsDouble& a, const nsDouble& b)
{
    // If either side is unset, they agree only when both are; an unset number is not the same as
    // 0.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    // NaN never equals itself, so two NaNs need their own test. Plain comparison also takes 0.0
    // and -0.0 as equal.
    return a.value == b.value || (std::isnan(a.value) && std::isnan(b.value));
}

// Every amount, quantity and count of the record set to one value.
void SetEveryFigure(ClsStockData& r, const nsDouble& amount, const nsLong& count, const nsDouble& quantity)
{
    // The purchase count is left out because its column shows TotalStockingNum, which is set
    // below. An amount column missing from this list would be tested only as unset.
    for (nsDouble* field : {&r.仕入, &r.仕入税, &r.経費１, &r.経費２, &r.原価, &r.発注点, &r.発注量, &r.在庫数, &r.粗利,
                            &r.販売価格, &r.手数料, &r.振込金額, &r.在庫金額, &r.予定価格, &r.出庫経費})
        *field = amount;
    r.通し番号 = count;
    r.棚卸 = count;
    r.出庫数 = count;
    r.TotalStockingNum = quantity;
}

// The number of every column, without its text, against the text read back, with the
// per-quantity options off and on.
void ExpectNumbersAsTheTextsRead(const ClsStockData& record, const char* name)
{
    // Both settings are needed, since the options multiply some amounts by the quantity before
    // they are cut for display, and the number has to follow the same steps.
    for (const bool perQuantity : {false, true}) {
        RateInf = RateStru{};
        RateInf.STOCKINGFEESTOCKINGNUM = RateInf.STOCKINGTAXSTOCKINGNUM = RateInf.PROCESSCOSTSTOCKINGNUM =
            RateInf.DISCRIMDOCSTOCKINGNUM = RateInf.COSTSTOCKINGNUM = perQuantity;
        // The ids are walked as integers up to dfPhoto3, so a column defined beyond it is covered
        // only if this bound moves too.
        for (int id = 0; id <= static_cast<int>(dfPhoto3); ++id) {
            const UnicodeString text = record.GetItemDataFromID(static_cast<DFldDef>(id));
            const nsDouble number = record.GetItemNumberFromID(static_cast<DFldDef>(id));
            // The text sets the standard: it is read back as a number, and GetItemNumberFromID has
            // to give that same value without building the text.
            const nsDouble shown = ClsStockData::ShownNumber(text);
            // ASSERT leaves only this helper, not the calling test, so a caller that wants to stop
            // has to ask for the failure itself.
            ASSERT_TRUE(SameNumber(number, shown))
                << name << ", column " << id << (perQuantity ? ", per quantity" : "") << ": text \""
                << text.toStdString() << "\" reads " << shown.value << ", the number is " << number.value;
        }
    }
}

TEST(StockDataRecord, EachColumnsNumberIsWhatItsTextReads)
{
    const RateStru savedRate = RateInf;
    // Amount, count and quantity are separate because they go to fields of different types, and
    // the quantity is also the factor for the per-quantity options.
    struct NumberCase {
        const char* name;
        nsDouble amount;
        nsLong count;
        nsDouble quantity;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The values sit where cutting to two decimals is delicate. 0.29 x 100 is 28.999999999999996
    // in a double, so simply dropping the fraction would give 0.28 where the text says 0.29.
    // Between 2^45 and 2^46 doubles lie 2^-7 apart, finer than a hundredth; above 2^46 the step is
    // 2^-6, so 70368744177664.01 is really held as ...664.015625. The last rows cover amounts
    // without exact hundredths, very long texts, infinities and NaN.
    const NumberCase cases[] = {
        {"unset", nsDouble(), nsLong(), nsDouble()},
        {"zero", 0.0, 0, 1.0},
        {"negative zero", -0.0, 0, -0.0},
        {"truncated, not rounded", 1234567.899, 1234567, 3.0},
        {"negative truncated toward zero", -1234.567, -1234, 2.0},
        {"half a hundredth", 0.005, 5, 1.0},
        {"minus half a hundredth", -0.005, -5, 1.0},
        {"2.675 lies below its text", 2.675, 2, 7.0},
        {"1.005 lies below its text", 1.005, 1, 3.0},
        {"0.29 x 100 lies below 29", 0.29, 29, 10.0},
        {"minus 0.29", -0.29, -29, 10.0},
        {"4.35", 4.35, 4, 0.1},
        {"nines to the sixth decimal", 0.9999999, 1, 1.0},
        {"a tenth of a millionth", -1e-7, -1, 1e-7},
        {"money in billions", 12345678901.23, 2147483647, 12.0},
        {"just below 2^46", 70368744177663.99, -2147483647 + 1, 1.0},
        {"just above 2^46", 70368744177664.01, 7, 1.0},
        {"steps of 2^-7 above 2^45", 35184372088832.0078125, 7, 3.0},
        {"beyond 2^53", 9007199254740993.0 * 3, 7, 1.0},
        {"64 digits", 1e63, 7, 1.0},
        {"65 digits", 1e64, 7, 10.0},
        {"largest", std::numeric_limits<double>::max(), 7, 2.0},
        {"infinite", inf, 7, 1.0},
        {"minus infinite", -inf, 7, 1.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 7, 1.0},
    };
    // There is no early stop here, so every listed case is reported even after one has failed.
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClsStockData record;
        SetEveryFigure(record, c.amount, c.count, c.quantity);
        ExpectNumbersAsTheTextsRead(record, c.name);
    }
    // A spread of magnitudes to either side of every bound the shortcut leans on.
    std::mt19937_64 random(31);
    // The exponent is drawn evenly, so small and huge amounts turn up equally often; drawing the
    // amount itself would give almost only huge ones. The second distribution supplies the sign
    // and the digits.
    std::uniform_real_distribution<double> exponent(-4.0, 18.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 4000; ++i) {
        ClsStockData record;
        const double amount = unit(random) * std::pow(10.0, exponent(random));
        // The remainder by 1e9 stays below the 32-bit limit of 2147483647; converting a larger
        // double straight to an integer would be undefined.
        SetEveryFigure(record, amount, static_cast<std::int32_t>(std::fmod(amount, 1e9)), unit(random) * 1000.0);
        ExpectNumbersAsTheTextsRead(record, "random");
        // A failed check has only left the helper, so the loop stops here and does not report up
        // to 4000 similar failures. Breaking out, not returning, still lets RateInf be restored.
        if (::testing::Test::HasFatalFailure())
            break;
    }
    RateInf = savedRate;
}

TEST(StockDataRecord, ANewRecordIsEmptyAndShowsNoFigure)
{
    ClsStockData record;
    EXPECT_TRUE(record.品番.isEmpty());
    EXPECT_TRUE(record.通し番号.IsNull());
    EXPECT_TRUE(record.原価.IsNull());
    EXPECT_FALSE(record.群体);
    EXPECT_TRUE(record.ColonyCells.empty());
    // Unset figures show as blank and not as 0, and this includes the ratio and the amounts worked
    // out from other fields.
    for (int id = 0; id < 40; ++id)
        EXPECT_EQ(record.GetItemDataFromID(static_cast<DFldDef>(id)), u""_qs) << id;
    record.在庫数 = 5;
    record.ColonyCells.push_back({});
    // _init has to bring a used record back to the state of a new one, components included, or a
    // reused record would carry over the figures of the previous item.
    record._init();
    EXPECT_TRUE(record.在庫数.IsNull());
    EXPECT_TRUE(record.ColonyCells.empty());
}

// Gives the tests that need a database their own suite name; the project set-up is inherited
// unchanged.
class StockDataInProject : public StockProject {};

TEST_F(StockDataInProject, RowWrittenAndReadBackKeepsEveryFieldAndCrossesTheSummaryColumns)
{
    ClsStockData record(u"A-1"_qs);
    record.商品名 = u"名前 'quoted'"_qs;
    record.商品説明 = u"a\r\nb"_qs;
    // 100.25 is exact in binary, so the stored text and the value read back can be compared
    // without a tolerance.
    record.仕入 = 100.25;
    record.仕入個数 = 4;
    record.棚卸 = 1;
    record.フォルダＩＤ = 7;
    record.群体 = true;
    record.仕入日 = u"2024/05/06"_qs;
    // A row goes only into a folder the file holds.
    Exec(u"INSERT INTO 在庫フォルダ (フォルダＩＤ, 名称, PARENT, RANK, OPEN, FSID) VALUES (7, '棚', 0, 1, 0, 'STANDARD')"_qs);
    ClsStockDataList list;
    ASSERT_TRUE(list.AddStockDataList(&record, false, true, false));
    // The line break is stored as the four characters backslash, r, backslash, n, and the set flag
    // as 1. The quotes in the name are checked after the reload.
    EXPECT_EQ(Rows(u"SELECT 商品説明, 群体, 仕入 FROM 在庫データ"_qs),
              (std::vector<QStringList>{{u"a\\r\\nb"_qs, u"1"_qs, u"100.25"_qs}}));

    // The summary columns as the summary update stores them: 手数料 the transfer sum,
    // 振込金額 the fee sum; 出庫数 a stored 2.9.
    Exec(u"UPDATE 在庫データ SET 手数料 = 1000, 振込金額 = 80, 出庫数 = 2.9"_qs);
    TSLtabCL table;
    ASSERT_TRUE(table.ReadDAOSQL(DB, u"SELECT * FROM 在庫データ"_qs, true));
    ClsStockData read;
    // The single stored record is at index 1 of the table, not 0.
    EXPECT_TRUE(ClsStockDataList::SetOneStockDataFromLTAB(table, 1, &read));
    EXPECT_EQ(read.品番, u"A-1"_qs);
    EXPECT_EQ(read.商品名, u"名前 'quoted'"_qs);
    EXPECT_EQ(read.商品説明, u"a\r\nb"_qs);
    EXPECT_EQ(read.仕入.value, 100.25);
    EXPECT_EQ(read.仕入個数.value, 4);
    // The one stored purchase count fills two fields, 仕入個数 and TotalStockingNum.
    EXPECT_EQ(read.TotalStockingNum.value, 4);
    EXPECT_EQ(read.棚卸.value, 1);
    EXPECT_EQ(read.フォルダＩＤ.value, 7);
    EXPECT_TRUE(read.群体);
    EXPECT_EQ(read.仕入日, u"2024/05/06"_qs);
    // The two columns change places on loading: the stored 手数料 of 1000 becomes the record's 振込金額,
    // and the stored 振込金額 of 80 its 手数料.
    EXPECT_EQ(read.手数料.value, 80);
    EXPECT_EQ(read.振込金額.value, 1000);
    // 出庫数 is a whole number in the record; the stored 2.9 is cut to 2, not rounded to 3.
    EXPECT_EQ(read.出庫数.value, 2);

    // Written again from memory, the stored columns stay as they were.
    ClsStockDataList rewrite;
    // If the record's values went back under the columns of the same name, the stored 1000 and 80
    // would trade places with each load and save. The list used here is empty, so the update does
    // not need the row to be listed.
    ASSERT_TRUE(rewrite.UpdateStockDataList(read, false, false, true));
    EXPECT_EQ(Rows(u"SELECT 手数料, 振込金額 FROM 在庫データ"_qs), (std::vector<QStringList>{{u"1000"_qs, u"80"_qs}}));
}

TEST_F(StockDataInProject, SetFlagReadsFromItsCell)
{
    // The cell is pasted into the statement without quotes, so NULL arrives as a database null and
    // not as a text. It has to read as false, just like 0.
    const std::pair<const char*, bool> cases[] = {{"NULL", false}, {"0", false}, {"1", true}};
    for (const auto& [cell, expected] : cases) {
        // Each case starts with an empty table, so the row found for S is the one just inserted.
        Exec(u"DELETE FROM 在庫データ"_qs);
        Exec(QStringLiteral("INSERT INTO 在庫データ (品番, 群体) VALUES ('S', %1)").arg(QLatin1String(cell)));
        ClsStockDataList list;
        ASSERT_TRUE(list.LoadFromGoodTurn(u"S"_qs, false));
        EXPECT_EQ(list[0].群体, expected) << cell;
    }
}

TEST_F(StockDataInProject, ComponentsLoadInRankOrderWithTheirNames)
{
    AddStock(u"SET"_qs);
    AddStock(u"C1"_qs);
    // C1 is inserted first but has rank 2, so the expected order can come only from 順位. The row of
    // OTHER further down names the same child and must not be loaded for SET.
    Exec(u"INSERT INTO 群体マスタ VALUES ('SET', 'C1', 2, 2)"_qs);
    Exec(u"INSERT INTO 群体マスタ VALUES ('SET', 'NONE', NULL, 1)"_qs);
    Exec(u"INSERT INTO 群体マスタ VALUES ('OTHER', 'C1', 1, 1)"_qs);
    ClsStockData set(u"SET"_qs);
    ASSERT_TRUE(set.LoadColony());
    ASSERT_EQ(set.ColonyCells.size(), 2u);
    // NONE has no stock row and its count is NULL. It is still loaded, with an empty name and a
    // count of 0, so a component whose item is gone does not vanish from the set.
    EXPECT_EQ(set.ColonyCells[0].子品番, u"NONE"_qs);
    EXPECT_EQ(set.ColonyCells[0].商品名, u""_qs);
    EXPECT_EQ(set.ColonyCells[0].個数.value, 0);
    EXPECT_EQ(set.ColonyCells[1].子品番, u"C1"_qs);
    EXPECT_EQ(set.ColonyCells[1].商品名, u"C1の名"_qs);
    EXPECT_EQ(set.ColonyCells[1].個数.value, 2);
    EXPECT_EQ(set.ColonyCells[1].順位.value, 2);

    ClsStockData plain(u"C1"_qs);
    // Having no components is a successful load with an empty list, which is how a plain item
    // differs from a load that failed.
    EXPECT_TRUE(plain.LoadColony());
    EXPECT_TRUE(plain.ColonyCells.empty());
}

} // namespace
