// Summary sums on a real project: the stored summary columns after an update, the quick
// sums and their correction by the history (stocktaking, date bounds), the crossed fee and
// transfer columns, truncation, the destination filter and the stock value.
#include "tests/model/StockProject.h"

#include "model/Globals.h"
#include "model/StockData.h"
#include "model/StockSummary.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

using stock_testing::StockProject;

namespace {

class StockSummary : public StockProject {
protected:
    // Recomputes the stored sums of the goods number.
    void Update(const QString& goods) const
    {
        const ClsStockData probe(goods);
        ASSERT_TRUE(Tavrel::UpdateOneStockSummaryField(&probe, true));
    }
    QStringList Stored(const QString& goods) const
    {
        const auto rows = Rows(QStringLiteral("SELECT 在庫数, 出庫数, 在庫金額, 販売価格, 手数料, 粗利, 振込金額, 出庫経費 "
                                              "FROM 在庫データ WHERE 品番 = '%1'")
                                   .arg(goods));
        return rows.empty() ? QStringList() : rows[0];
    }
    // The record as the main window's list shows it after a load with the sums reloaded.
    ClsStockData Loaded(const QString& goods) const
    {
        ClsStockDataList list;
        EXPECT_TRUE(list.LoadStockList(u"SELECT * FROM 在庫データ"_qs, true));
        const ClsStockData* row = list.GetStockDataFromGoodsTurn(goods);
        return row ? *row : ClsStockData();
    }
};

TEST(StockSummarySums, SumAndDifferenceOfUnsetValues)
{
    const nsDouble unset;
    struct Case {
        nsDouble a, b;
        double sum, difference; // DBL_MIN: unset
    } const cases[] = {
        {10.0, 3.0, 13, 7},
        {10.0, unset, 10, 10},
        {unset, 3.0, 3, -3}, // the difference keeps the sign of what is taken away
        {unset, unset, nsDouble::NullValue, nsDouble::NullValue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tavrel::SumOf(c.a, c.b).value, c.sum);
        EXPECT_EQ(Tavrel::DifferenceOf(c.a, c.b).value, c.difference);
    }
}

// The list's look-up by goods number against a plain map: whole lists with and without
// repeated goods numbers, then goods numbers replaced, dropped and added in turns, enough
// of them for the index to grow, to wrap around its end and to close the gaps it leaves.
TEST(StockSummaryEntries, LookUpsFollowEveryReplacement)
{
    const auto goodsNumber = [](int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); };
    const auto entries = [&](int first, int count, int step, double quantity) {
        std::vector<ClsWareSummary> out;
        for (int i = 0; i < count; ++i)
            out.push_back({goodsNumber(first + i * step), nsDouble(quantity + i)});
        return out;
    };
    struct Turn {
        const char* what;
        bool whole; // the whole list replaced, else the goods numbers named
        int first, count, step;  // the goods numbers named
        std::vector<ClsWareSummary> (*put)(decltype(entries)&, int first, int count, int step);
    };
    const auto same = [](decltype(entries)& make, int first, int count, int step) { return make(first, count, step, 7.0); };
    const auto half = [](decltype(entries)& make, int first, int count, int step) { return make(first, count / 2, step * 2, 9.0); };
    const auto none = [](decltype(entries)&, int, int, int) { return std::vector<ClsWareSummary>(); };
    const auto twice = [](decltype(entries)& make, int first, int count, int step) {
        std::vector<ClsWareSummary> out = make(first, count, step, 1.0);
        const std::vector<ClsWareSummary> again = make(first, count, step, 500.0);
        out.insert(out.end(), again.begin(), again.end());
        return out;
    };
    const Turn turns[] = {
        {"a whole list of distinct goods numbers", true, 0, 3000, 1, same},
        {"every third goods number dropped", false, 0, 1000, 3, none},
        {"half of a range given back, half of it dropped", false, 1, 800, 3, half},
        {"new goods numbers added among the held ones", false, 5000, 2000, 1, same},
        {"a whole list repeating each goods number", true, 100, 700, 2, twice},
        {"every held goods number dropped", false, 100, 700, 2, none},
        {"a whole list again after the list emptied", true, 0, 50, 7, same},
    };
    ClsWareSummaryList list;
    std::map<QString, double> expected;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        std::vector<ClsWareSummary> put = turn.put(entries, turn.first, turn.count, turn.step);
        std::vector<QString> named;
        for (int i = 0; i < turn.count; ++i)
            named.push_back(goodsNumber(turn.first + i * turn.step));
        if (turn.whole)
            expected.clear();
        else
            for (const QString& g : named)
                expected.erase(g);
        for (const ClsWareSummary& entry : put)
            expected[entry.品番] = entry.入庫数.value;
        list.ReplaceEntries(turn.whole ? nullptr : &named, std::move(put));

        ASSERT_EQ(list.size(), expected.size());
        std::map<QString, double> held;
        for (const ClsWareSummary& entry : list)
            held[entry.品番] = entry.入庫数.value;
        EXPECT_EQ(held, expected);
        for (int i = 0; i < 8000; ++i) {
            const QString g = goodsNumber(i);
            const auto found = expected.find(g);
            const ClsWareSummary* entry = list.GetWareSummary(g);
            ASSERT_EQ(entry != nullptr, found != expected.end()) << g.toStdString();
            if (entry) {
                EXPECT_EQ(entry->入庫数.value, found->second) << g.toStdString();
                EXPECT_EQ(list.HeldGoodsNumber(g), &entry->品番);
            }
        }
    }
}

TEST_F(StockSummary, TenMinusThreeMinusTwoIsFive)
{
    AddStock(u"A"_qs, u"100"_qs);
    AddWarehousing(u"A"_qs, u"2024/01/01"_qs, 10, 0, u"100"_qs);
    AddShipment(u"A"_qs, u"2024/01/02"_qs, 3, 600, 50);
    AddShipment(u"A"_qs, u"2024/01/03"_qs, 2, 400, 30);
    Update(u"A"_qs);
    // 在庫金額 1000 - 100 × 5; the column 手数料 holds the transfers, 振込金額 the fees.
    EXPECT_EQ(Stored(u"A"_qs), (QStringList{u"5"_qs, u"5"_qs, u"500"_qs, u""_qs, u"1000"_qs, u""_qs, u"80"_qs, u""_qs}));
    const ClsStockData a = Loaded(u"A"_qs);
    EXPECT_EQ(a.在庫数.value, 5);
    EXPECT_EQ(a.出庫数.value, 5);
    EXPECT_EQ(a.手数料.value, 80);
    EXPECT_EQ(a.振込金額.value, 1000);
    EXPECT_EQ(a.TotalStockingNum.value, 10);
    EXPECT_EQ(AllSSList.GetShipSummary(u"A"_qs)->出庫数.value, 5); // the quick sums were right
}

TEST_F(StockSummary, StocktakingCountsOnlyLaterShipmentsAndCorrectsTheQuickSums)
{
    AddStock(u"A"_qs);
    AddWarehousing(u"A"_qs, u"2024/01/01"_qs, 10);
    AddShipment(u"A"_qs, u"2024/01/02"_qs, 3);
    AddShipment(u"A"_qs, u"2024/01/03"_qs, 2);
    AddWarehousing(u"A"_qs, u"2024/01/04"_qs, 7, 4);
    AddShipment(u"A"_qs, u"2024/01/05"_qs, 1);
    Update(u"A"_qs);
    EXPECT_EQ(Stored(u"A"_qs).mid(0, 2), (QStringList{u"6"_qs, u"1"_qs}));

    // The quick balance 10 + 7 - 6 = 11 disagrees with the stored 6: the item's sums are
    // taken from its history.
    const ClsStockData a = Loaded(u"A"_qs);
    EXPECT_EQ(a.在庫数.value, 6);
    EXPECT_EQ(a.出庫数.value, 1);
    EXPECT_EQ(a.TotalStockingNum.value, 7);
    EXPECT_EQ(AllWSList.GetWareSummary(u"A"_qs)->入庫数.value, 7);
}

TEST_F(StockSummary, AnUnsetDateOrTimeComesBeforeAnEmptyOneOfTheSameDay)
{
    // Each stocktaking is read first though written last: an unset text orders first, so the
    // warehousing written before it still counts after it.
    const struct {
        const char* goods;
        const char* warehousing; // date and time columns of the warehousing, written first
        const char* stocktaking; // and of the stocktaking
    } rows[] = {
        {"T", "'2024/01/05', ''", "'2024/01/05', NULL"},
        {"D", "'', '120000'", "NULL, '120000'"},
    };
    std::vector<UnicodeString> goods;
    for (const auto& row : rows) {
        AddStock(QString::fromLatin1(row.goods));
        goods.push_back(QString::fromLatin1(row.goods));
        Exec(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別) VALUES ('W%1', '%1', 10, %2, 0)")
                 .arg(QString::fromLatin1(row.goods), QString::fromLatin1(row.warehousing)));
        Exec(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別) VALUES ('S%1', '%1', 7, %2, 4)")
                 .arg(QString::fromLatin1(row.goods), QString::fromLatin1(row.stocktaking)));
    }
    ASSERT_TRUE(Tavrel::UpdateStockSummaryFields(goods));
    for (const UnicodeString& g : goods) {
        EXPECT_EQ(Stored(g)[0], u"17"_qs) << g.toStdString();
        Update(g); // one goods number at a time
        EXPECT_EQ(Stored(g)[0], u"17"_qs) << g.toStdString();
    }
}

TEST_F(StockSummary, ComponentsReturnedAfterAStocktakingAddToIt)
{
    AddStock(u"A"_qs);
    AddWarehousing(u"A"_qs, u"2024/01/01"_qs, 10);
    AddWarehousing(u"A"_qs, u"2024/01/02"_qs, 7, 4);
    AddWarehousing(u"A"_qs, u"2024/01/03"_qs, 2, 8);
    Update(u"A"_qs);
    EXPECT_EQ(Stored(u"A"_qs).mid(0, 2), (QStringList{u"9"_qs, u"0"_qs}));
}

TEST_F(StockSummary, PurchaseDateBoundAfterTheStocktakingLeavesItOut)
{
    AddStock(u"A"_qs);
    AddWarehousing(u"A"_qs, u"2024/01/01"_qs, 10);
    AddShipment(u"A"_qs, u"2024/01/02"_qs, 2);
    AddWarehousing(u"A"_qs, u"2024/01/04"_qs, 7, 4);
    AddShipment(u"A"_qs, u"2024/01/05"_qs, 1);
    AddWarehousing(u"A"_qs, u"2024/01/06"_qs, 5);
    Srchs.PurchaseDateMin = u"2024/01/05"_qs;
    Update(u"A"_qs);
    EXPECT_EQ(Stored(u"A"_qs).mid(0, 2), (QStringList{u"2"_qs, u"3"_qs})); // 5 - (2 + 1)
}

TEST_F(StockSummary, ItemsWithoutShipmentsOrWithoutWarehousing)
{
    AddStock(u"IN"_qs, u"12.5"_qs);
    AddWarehousing(u"IN"_qs, u"2024/01/01"_qs, 4);
    AddStock(u"OUT"_qs);
    AddShipment(u"OUT"_qs, u"2024/01/01"_qs, 2);
    Update(u"IN"_qs);
    Update(u"OUT"_qs);
    EXPECT_EQ(Stored(u"IN"_qs), (QStringList{u"4"_qs, u"0"_qs, u"50"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs}));
    EXPECT_EQ(Stored(u"OUT"_qs).mid(0, 2), (QStringList{u"-2"_qs, u"2"_qs}));
    EXPECT_EQ(Loaded(u"OUT"_qs).在庫数.value, -2);
}

TEST_F(StockSummary, StoredAmountsAreTruncatedToTwoDecimals)
{
    AddStock(u"A"_qs);
    AddShipment(u"A"_qs, u"2024/01/01"_qs, 1, 1234.567, 10.5);
    Update(u"A"_qs);
    EXPECT_EQ(Stored(u"A"_qs)[4], u"1234.56"_qs);
    EXPECT_EQ(Stored(u"A"_qs)[6], u"10.5"_qs);
}

TEST_F(StockSummary, StockValueWithoutWarehousingCostsIsNegative)
{
    // Nothing came in, while 2 at 10 went out: the stock of -2 is worth -20, not +20.
    AddStock(u"A"_qs, u"10"_qs);
    AddShipment(u"A"_qs, u"2024/01/02"_qs, 2);
    Update(u"A"_qs);
    EXPECT_EQ(Stored(u"A"_qs).mid(0, 3), (QStringList{u"-2"_qs, u"2"_qs, u"-20"_qs}));
    // With a warehousing row (its cost that of the stock row): 10 × 5 - 10 × 2.
    AddWarehousing(u"A"_qs, u"2024/01/01"_qs, 5);
    Update(u"A"_qs);
    EXPECT_EQ(Stored(u"A"_qs)[2], u"30"_qs);
}

TEST_F(StockSummary, ShipmentRangeFiltersTheQuickSumsByDestinationPrefix)
{
    AddStock(u"A"_qs);
    AddShipment(u"A"_qs, u"2024/01/01"_qs, 1, 0, 0, u"ABC商店"_qs);
    AddShipment(u"A"_qs, u"2024/02/01"_qs, 2, 0, 0, u"ABC本店"_qs);
    AddShipment(u"A"_qs, u"2024/01/01"_qs, 4, 0, 0, u"XYZ"_qs);
    RateInf.SHIPMENTRANGE = true;
    Srchs.ShipmentName = u"ABC"_qs;
    ClsShipSummaryList quick;
    ASSERT_TRUE(quick.SSLoad({}));
    EXPECT_EQ(quick.GetShipSummary(u"A"_qs)->出庫数.value, 3);
    Srchs.SalesDateMax = u"2024/01/31"_qs;
    ASSERT_TRUE(quick.SSLoad({}));
    EXPECT_EQ(quick.GetShipSummary(u"A"_qs)->出庫数.value, 1);
    RateInf.SHIPMENTRANGE = false;
    ASSERT_TRUE(quick.SSLoad({}));
    EXPECT_EQ(quick.GetShipSummary(u"A"_qs)->出庫数.value, 7);
}

TEST_F(StockSummary, AGoodsNumberWithoutShipmentsLosesItsEntryAndItsSalesFigures)
{
    AddStock(u"A"_qs, {}, u"0"_qs);
    AddShipment(u"A"_qs, u"2024/01/01"_qs, 1, 100, 5);
    ASSERT_TRUE(AllSSList.SSLoad({}));
    ASSERT_NE(AllSSList.GetShipSummary(u"A"_qs), nullptr);
    Exec(u"DELETE FROM 販売データ"_qs);
    ASSERT_TRUE(AllSSList.SSLoad(u"A"_qs));
    EXPECT_EQ(AllSSList.GetShipSummary(u"A"_qs), nullptr);
    ClsStockData a(u"A"_qs);
    a.在庫数 = 0.0;
    a.手数料 = 5;
    a.出庫数 = 1;
    ClsStockDataList list;
    ASSERT_TRUE(list.SetOneStockSummaryData(AllSSList, AllWSList, &a));
    EXPECT_TRUE(a.手数料.IsNull());
    EXPECT_TRUE(a.出庫数.IsNull());
    EXPECT_EQ(a.在庫数.value, 0);
}

TEST_F(StockSummary, SumsOfManyGoodsNumbersAtOnceEqualThoseOfEach)
{
    // More goods numbers than one query asks for, half of them with a stocktaking count.
    std::vector<UnicodeString> goods;
    for (int i = 0; i < 130; ++i) {
        const QString g = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        goods.push_back(g);
        AddStock(g);
        AddWarehousing(g, u"2024/01/01"_qs, 10 + i % 3);
        if (i % 2)
            AddWarehousing(g, u"2024/01/02"_qs, 7, 4);
        AddShipment(g, u"2024/01/03"_qs, 1 + i % 2);
    }
    goods.push_back(u"NONE"_qs);
    ClsShipSummaryList manyShips, eachShips;
    ClsWareSummaryList manyWares, eachWares;
    ASSERT_TRUE(manyShips.SSLoadGoods(goods));
    ASSERT_TRUE(manyWares.WSLoadGoods(goods));
    for (const UnicodeString& g : goods) {
        ASSERT_TRUE(eachShips.SSLoad(g));
        ASSERT_TRUE(eachWares.WSLoad(g));
    }
    ASSERT_EQ(manyShips.size(), 130u);
    ASSERT_EQ(manyWares.size(), 130u);
    for (const UnicodeString& g : goods) {
        const ClsShipSummary* many = manyShips.GetShipSummary(g);
        const ClsShipSummary* each = eachShips.GetShipSummary(g);
        ASSERT_EQ(many == nullptr, each == nullptr) << g.toStdString();
        if (many) {
            EXPECT_EQ(many->出庫数.value, each->出庫数.value) << g.toStdString();
        }
        const ClsWareSummary* manyWare = manyWares.GetWareSummary(g);
        const ClsWareSummary* eachWare = eachWares.GetWareSummary(g);
        ASSERT_EQ(manyWare == nullptr, eachWare == nullptr) << g.toStdString();
        if (manyWare) {
            EXPECT_EQ(manyWare->入庫数.value, eachWare->入庫数.value) << g.toStdString();
        }
    }

    // No stored stock agrees with the quick sums: every item takes its sums from its history.
    ClsStockDataList list;
    ASSERT_TRUE(list.LoadStockList(u"SELECT * FROM 在庫データ"_qs, true));
    for (int i = 0; i < 130; ++i) {
        const ClsStockData& row = list[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.在庫数.value, (i % 2 ? 7 : 10 + i % 3) - (1 + i % 2)) << row.品番.toStdString();
    }
}

TEST_F(StockSummary, ALoadedListHoldsEachGoodsNumberOnceForTheRecordAndItsSums)
{
    AddStock(u"BOTH"_qs);
    AddWarehousing(u"BOTH"_qs, u"2024/01/01"_qs, 5);
    AddShipment(u"BOTH"_qs, u"2024/01/02"_qs, 2);
    AddStock(u"IN"_qs);
    AddWarehousing(u"IN"_qs, u"2024/01/01"_qs, 4);
    AddStock(u"OUT"_qs);
    AddShipment(u"OUT"_qs, u"2024/01/01"_qs, 1);
    AddStock(u"NONE"_qs);
    for (const QString& g : {u"BOTH"_qs, u"IN"_qs, u"OUT"_qs})
        Update(g); // the stored stock agrees with the quick sums: no history read replaces them
    ClsStockDataList list;
    ASSERT_TRUE(list.LoadStockList(u"SELECT * FROM 在庫データ"_qs, true));
    ASSERT_EQ(list.size(), 4u);
    for (const ClsStockData& row : list) {
        SCOPED_TRACE(row.品番.toStdString());
        const ClsShipSummary* ship = AllSSList.GetShipSummary(row.品番);
        const ClsWareSummary* ware = AllWSList.GetWareSummary(row.品番);
        EXPECT_EQ(ship != nullptr, row.品番 == u"BOTH"_qs || row.品番 == u"OUT"_qs);
        EXPECT_EQ(ware != nullptr, row.品番 == u"BOTH"_qs || row.品番 == u"IN"_qs);
        if (ship) {
            EXPECT_EQ(ship->品番.constData(), row.品番.constData());
        }
        if (ware) {
            EXPECT_EQ(ware->品番.constData(), row.品番.constData());
        }
    }
}

TEST_F(StockSummary, AFailedQueryLeavesTheListAndReportsFalse)
{
    AddStock(u"A"_qs);
    AddShipment(u"A"_qs, u"2024/01/01"_qs, 1);
    ASSERT_TRUE(AllSSList.SSLoad({}));
    Exec(u"DROP TABLE 販売データ"_qs);
    EXPECT_FALSE(AllSSList.SSLoad({}));
    EXPECT_EQ(AllSSList.size(), 1u);
    const ClsStockData probe(u"A"_qs);
    EXPECT_FALSE(Tavrel::UpdateOneStockSummaryField(&probe, true));
    EXPECT_EQ(Stored(u"A"_qs)[0], u""_qs); // nothing stored from sums that could not be read
}

} // namespace

namespace {

// A stored value as the engine holds it: its type shows as quotes, a decimal point or NULL.
const QString kStoredSums = QStringLiteral(
    "SELECT 品番 || '|' || quote(在庫数) || '|' || quote(出庫数) || '|' || quote(在庫金額) || '|' || quote(販売価格) "
    "|| '|' || quote(手数料) || '|' || quote(粗利) || '|' || quote(振込金額) || '|' || quote(出庫経費) "
    "FROM 在庫データ ORDER BY 品番");

QString Nullable(bool null, const QString& value) { return null ? QStringLiteral("NULL") : value; }

} // namespace

// The stored sums of many goods numbers at once, against the dump kept beside this file, with
// no filter and with each filter of the sums. The project holds the cases where the order of
// the merged history decides the result: rows equal in date and time (a stocktaking among
// warehousings and shipments), rows without a time or a date, amounts whose sum truncates
// differently in another order, unset and unknown kinds, own and stock costs, unset numbers,
// and more goods numbers than one query asks for; sales under goods numbers that differ from
// a stock row's only in case come in the first hundred alone, so that the others are matched
// exactly; warehousings of a goods number without a stock row, and a goods number with two.
TEST_F(StockSummary, StoredSumsOfManyGoodsNumbersMatchTheKeptDump)
{
    const QString dates[] = {u"2024/01/05"_qs, u"2024/01/05"_qs, u"2024/01/04"_qs, u""_qs, u"2024/02/01"_qs};
    const QString times[] = {u"'120000'"_qs, u"'120000'"_qs, u"NULL"_qs, u"''"_qs, u"'090000'"_qs};
    const QString amounts[] = {u"0.1"_qs, u"0.2"_qs, u"0.7"_qs, u"NULL"_qs, u"1234.55"_qs, u"-0.3"_qs, u"3"_qs};
    const QString destinations[] = {u"'東京商店'"_qs, u"'東京'"_qs, u"'大阪東京'"_qs, u"NULL"_qs, u"'東_店'"_qs};
    const int wareKinds[] = {0, 4, 1, 5, 8, 4, 9, 0};
    const QString saleKinds[] = {u"2"_qs, u"3"_qs, u"6"_qs, u"7"_qs, u"NULL"_qs, u"5"_qs, u"2"_qs};
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<UnicodeString> goods;
    int ware = 0;
    int sale = 0;
    for (int i = 0; i < 230; ++i) {
        const QString g = QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
        goods.push_back(g);
        AddStock(g, Nullable(i % 5 == 0, QString::number((i % 7) * 10.25)));
        for (std::uint32_t w = next(5); w > 0; --w)
            Exec(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) "
                                "VALUES ('W%1', '%2', %3, '%4', %5, %6, %7)")
                     .arg(++ware)
                     .arg(g, Nullable(next(9) == 0, QString::number(1 + next(20))), dates[next(5)], times[next(5)])
                     .arg(wareKinds[next(8)])
                     .arg(next(3) == 0 ? u"NULL"_qs : amounts[next(7)]));
        for (std::uint32_t s = next(6); s > 0; --s)
            Exec(QStringLiteral("INSERT INTO 販売データ (品番, ID, 出庫数, 出庫経費, 販売価格, 手数料, 振込金額, 粗利, 販売日, "
                                "時刻, 種別, 出庫先) VALUES ('%1', 'S%2', %3, %4, %5, %6, %7, %8, '%9', %10, %11, %12)")
                     .arg(i == 41 || i == 82 ? g.toLower() : g)
                     .arg(++sale)
                     .arg(next(7) == 0 ? u"NULL"_qs : amounts[next(7)], amounts[next(7)], amounts[next(7)],
                          amounts[next(7)], amounts[next(7)], amounts[next(7)], dates[next(5)], times[next(5)])
                     .arg(saleKinds[next(7)], destinations[next(5)]));
    }
    goods.push_back(u"NONE"_qs);
    // Warehousings of a goods number without a stock row count nowhere; a goods number with
    // two stock rows has each warehousing joined with both.
    Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('W-NONE', 'NONE', 5, '2024/01/05', "
         "'120000', 0, 2)"_qs);
    AddStock(u"K150"_qs, u"3.5"_qs);

    QFile kept(QStringLiteral(TAVREL_MODEL_CASES "/stored-summaries.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList keptLines = QString::fromUtf8(kept.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const struct {
        const char* what;
        std::function<void()> set;
    } filters[] = {
        {"no filter", [] {}},
        {"shipments by destination prefix and sales dates",
         [] {
             RateInf.SHIPMENTRANGE = true;
             Srchs.ShipmentName = u"東京"_qs;
             Srchs.SalesDateMin = u"2024/01/05"_qs;
         }},
        {"purchase dates bounding the histories only", [] { Srchs.PurchaseDateMax = u"2024/01/04"_qs; }},
        {"purchase dates bounding the sums too",
         [] {
             RateInf.WAREHOUSINGRANGE = true;
             Srchs.PurchaseDateMin = u"2024/01/05"_qs;
         }},
    };
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter.what);
        RateInf.SHIPMENTRANGE = RateInf.WAREHOUSINGRANGE = false;
        Srchs.ShipmentName = Srchs.SalesDateMin = Srchs.PurchaseDateMin = Srchs.PurchaseDateMax = UnicodeString();
        filter.set();
        const auto stored = [this] {
            QStringList out;
            for (const QStringList& row : Rows(kStoredSums))
                out << row.join(u'|');
            return out;
        };
        Exec(u"UPDATE 在庫データ SET 在庫数 = NULL, 出庫数 = NULL, 在庫金額 = NULL, 販売価格 = NULL, 手数料 = NULL, "
             "粗利 = NULL, 振込金額 = NULL, 出庫経費 = NULL"_qs);
        ASSERT_TRUE(Tavrel::UpdateStockSummaryFields(goods));
        const QStringList many = stored();
        const qsizetype at = keptLines.indexOf(u"# "_qs + QString::fromUtf8(filter.what));
        ASSERT_GE(at, 0);
        EXPECT_EQ(many, keptLines.mid(at + 1, many.size()))
            << "# " << filter.what << '\n' << many.join(u'\n').toStdString();

        // So many goods numbers that both tables are read whole store what each one alone
        // stores.
        std::vector<UnicodeString> pooled = goods;
        for (int p = 0; p < 1000; ++p)
            pooled.push_back(QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')));
        Exec(u"UPDATE 在庫データ SET 在庫数 = NULL, 出庫数 = NULL, 在庫金額 = NULL, 販売価格 = NULL, 手数料 = NULL, "
             "粗利 = NULL, 振込金額 = NULL, 出庫経費 = NULL"_qs);
        ASSERT_TRUE(Tavrel::UpdateStockSummaryFields(pooled));
        const QStringList wholeRead = stored();
        Exec(u"UPDATE 在庫データ SET 在庫数 = NULL, 出庫数 = NULL, 在庫金額 = NULL, 販売価格 = NULL, 手数料 = NULL, "
             "粗利 = NULL, 振込金額 = NULL, 出庫経費 = NULL"_qs);
        for (const UnicodeString& g : pooled)
            Update(g);
        EXPECT_EQ(stored(), wholeRead);
        EXPECT_EQ(wholeRead, many);

        // One goods number at a time stores the same.
        Exec(u"UPDATE 在庫データ SET 在庫数 = NULL, 出庫数 = NULL, 在庫金額 = NULL, 販売価格 = NULL, 手数料 = NULL, "
             "粗利 = NULL, 振込金額 = NULL, 出庫経費 = NULL"_qs);
        for (const UnicodeString& g : goods)
            Update(g);
        EXPECT_EQ(stored(), many);

        // The sums the main list takes of many goods numbers are those of each.
        ClsShipSummaryList manyShips, eachShips;
        ClsWareSummaryList manyWares, eachWares;
        ASSERT_TRUE(Tavrel::LoadGoodsSummaries(manyShips, manyWares, goods));
        for (const UnicodeString& g : goods)
            ASSERT_TRUE(eachShips.SSLoad(g) && eachWares.WSLoad(g));
        for (const UnicodeString& g : goods) {
            const ClsShipSummary* a = manyShips.GetShipSummary(g);
            const ClsShipSummary* b = eachShips.GetShipSummary(g);
            ASSERT_EQ(a == nullptr, b == nullptr) << g.toStdString();
            if (a) {
                EXPECT_EQ(std::tie(a->出庫数.value, a->販売価格.value, a->粗利.value),
                          std::tie(b->出庫数.value, b->販売価格.value, b->粗利.value)) << g.toStdString();
            }
            const ClsWareSummary* c = manyWares.GetWareSummary(g);
            const ClsWareSummary* d = eachWares.GetWareSummary(g);
            ASSERT_EQ(c == nullptr, d == nullptr) << g.toStdString();
            if (c) {
                EXPECT_EQ(c->入庫数.IsNull() ? -1e300 : c->入庫数.value, d->入庫数.IsNull() ? -1e300 : d->入庫数.value)
                    << g.toStdString();
            }
        }
    }
}
