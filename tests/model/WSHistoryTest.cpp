// The merged history: its order and running balance.
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds warehousing and shipment rows in memory, merges them with
// MixWarehousingHistoryAndSalesDataList and compares the resulting IDs and balances with figures
// worked out by hand. The merged order is by goods number, date and time, with warehousing ahead
// of shipments when all three agree. Along that order the balance rises with warehousing, falls
// with shipments and is replaced by a stocktaking count. IDs are given where a case checks order,
// since they alone identify a row after the merge.
ClsWarehousingHistory In(const QString& goods, const QString& date, const QString& time, nsDouble count,
                         int kind = whWarehousing, const QString& id = {})
{
    ClsWarehousingHistory row;
    row.ID = id;
    row.GoodsTurn = goods;
    row.Date = date;
    row.Time = time;
    row.WarehousingCount = count;
    row.Kind = kind;
    return row;
}

// The count is given as a positive number; the merge subtracts it.
ClsSalesData Out(const QString& goods, const QString& date, const QString& time, nsDouble count,
                 const QString& id = {})
{
    ClsSalesData row;
    row.ID = id;
    row.GoodsTurn = goods;
    row.SalesDate = date;
    row.Time = time;
    row.ShipmentCount = count;
    row.Kind = skShipment;
    return row;
}

std::vector<double> Balances(const std::vector<ClsWSHistory>& history)
{
    std::vector<double> balances;
    for (const ClsWSHistory& row : history)
        balances.push_back(row.StockCount.value);
    return balances;
}

std::vector<QString> Ids(const std::vector<ClsWSHistory>& history)
{
    std::vector<QString> ids;
    for (const ClsWSHistory& row : history)
        ids.push_back(row.ID);
    return ids;
}

// An empty goods number merges all goods. A merged shipment row points into the list passed as
// out, so that list must outlive the returned history.
std::vector<ClsWSHistory> Merge(ClsWarehousingHistoryList& in, ClsSalesDataList& out, const QString& goods = u"A"_qs)
{
    std::vector<ClsWSHistory> history(2); // emptied first
    EXPECT_TRUE(Tavrel::MixWarehousingHistoryAndSalesDataList(history, goods, in, out));
    return history;
}

TEST(WSHistory, WarehousingComesBeforeAShipmentOfTheSameMoment)
{
    ClsWarehousingHistoryList in;
    in.push_back(In(u"A"_qs, u"2024/01/10"_qs, u"090000"_qs, 5, whWarehousing, u"in"_qs));
    ClsSalesDataList out;
    out.push_back(Out(u"A"_qs, u"2024/01/10"_qs, u"090000"_qs, 2, u"out10"_qs));
    // Loaded last but dated first, so load order alone would give the wrong result.
    out.push_back(Out(u"A"_qs, u"2024/01/09"_qs, u""_qs, 1, u"out09"_qs));

    const auto history = Merge(in, out);
    EXPECT_EQ(Ids(history), (std::vector<QString>{u"out09"_qs, u"in"_qs, u"out10"_qs}));
    // From zero: 0 - 1 = -1, then -1 + 5 = 4, then 4 - 2 = 2. A balance below zero is kept, not
    // raised to zero.
    EXPECT_EQ(Balances(history), (std::vector<double>{-1, 4, 2}));
    EXPECT_FALSE(history[1].IsShipment);
    EXPECT_TRUE(history[2].IsShipment);
}

TEST(WSHistory, StocktakingSetsTheBalance)
{
    ClsWarehousingHistoryList in;
    in.push_back(In(u"A"_qs, u"2024/01/01"_qs, {}, 3));
    in.push_back(In(u"A"_qs, u"2024/01/02"_qs, {}, 7, whStocktaking));
    ClsSalesDataList out;
    out.push_back(Out(u"A"_qs, u"2024/01/03"_qs, {}, 2));
    // The count of 7 replaces the 3 instead of adding to it, so the shipment leaves 7 - 2 = 5.
    EXPECT_EQ(Balances(Merge(in, out)), (std::vector<double>{3, 7, 5}));
}

TEST(WSHistory, BalanceRestartsAtEachGoodsNumberAndUnsetQuantitiesCountAsZero)
{
    ClsWarehousingHistoryList in;
    // B is loaded ahead of A and dated before it, yet must follow it, because the goods number
    // outranks the date.
    in.push_back(In(u"B"_qs, u"2024/01/01"_qs, {}, 10, whWarehousing, u"b-in"_qs));
    in.push_back(In(u"A"_qs, u"2024/01/05"_qs, {}, 4, whComposition, u"a-in"_qs));
    in.push_back(In(u"A"_qs, u"2024/01/07"_qs, {}, nsDouble(), whStocktaking, u"a-count"_qs));
    ClsSalesDataList out;
    out.push_back(Out(u"A"_qs, u"2024/01/06"_qs, {}, nsDouble(), u"a-out"_qs));
    out.push_back(Out(u"B"_qs, u"2024/01/02"_qs, {}, 3, u"b-out"_qs));

    const auto all = Merge(in, out, u""_qs);
    EXPECT_EQ(Ids(all), (std::vector<QString>{u"a-in"_qs, u"a-out"_qs, u"a-count"_qs, u"b-in"_qs, u"b-out"_qs}));
    // For A, composition adds 4, the unset shipment takes off nothing and the unset stocktaking
    // sets 0. B then starts from zero again: 10, then 10 - 3 = 7.
    EXPECT_EQ(Balances(all), (std::vector<double>{4, 4, 0, 10, 7}));

    const auto onlyB = Merge(in, out, u"B"_qs);
    EXPECT_EQ(Ids(onlyB), (std::vector<QString>{u"b-in"_qs, u"b-out"_qs}));
}

TEST(WSHistory, MergedRowsCarryTheirFieldsAndTheShipmentRow)
{
    ClsWarehousingHistoryList in;
    ClsWarehousingHistory w = In(u"A"_qs, u"2024/01/01"_qs, {}, 2);
    w.Supplier = u"問屋"_qs;
    w.Cost = 50;
    w.Purchase = 40;
    in.push_back(w);
    ClsSalesDataList out;
    ClsSalesData s = Out(u"A"_qs, u"2024/01/02"_qs, {}, 1);
    s.ZipCode = u"100-0001"_qs;
    s.ShipmentName = u"山田"_qs;
    s.Cost = 50;
    // A kind other than the helper's default shows that the merged row takes it from the shipment
    // row.
    s.Kind = skComponent;
    out.push_back(s);

    const auto history = Merge(in, out);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Supplier, u"問屋"_qs);
    EXPECT_EQ(history[0].SalesData, nullptr);
    // The quantity of the other side stays null, not zero, so a warehousing row can't be read as a
    // shipment of nothing.
    EXPECT_TRUE(history[0].ShipmentCount.IsNull());
    EXPECT_EQ(history[1].ZipCode, u"100-0001"_qs);
    EXPECT_EQ(history[1].ShipmentName, u"山田"_qs);
    EXPECT_EQ(history[1].Date, u"2024/01/02"_qs);
    EXPECT_EQ(history[1].Kind, skComponent);
    EXPECT_TRUE(history[1].Supplier.isEmpty());
    EXPECT_TRUE(history[1].WarehousingCount.IsNull());
    // The pointer is to the list's own element, not to a copy.
    EXPECT_EQ(history[1].SalesData, &out[0]);
}

// Rows of one day with and without a time: those without come first, then by time, and
// rows equal in every key keep their load order, so any input gives one order.
TEST(WSHistory, OrderIsAStrictWeakOrderAndKeepsLoadOrderForEqualKeys)
{
    ClsWarehousingHistoryList in;
    // The latest time is loaded first, and the two rows at 080000 differ in ID alone, so only load
    // order can decide between them.
    in.push_back(In(u"A"_qs, u"2024/01/01"_qs, u"120000"_qs, 1, whWarehousing, u"w-noon"_qs));
    in.push_back(In(u"A"_qs, u"2024/01/01"_qs, u""_qs, 1, whWarehousing, u"w-untimed"_qs));
    in.push_back(In(u"A"_qs, u"2024/01/01"_qs, u"080000"_qs, 1, whWarehousing, u"w-eight-1"_qs));
    in.push_back(In(u"A"_qs, u"2024/01/01"_qs, u"080000"_qs, 1, whWarehousing, u"w-eight-2"_qs));
    ClsSalesDataList out;
    out.push_back(Out(u"A"_qs, u"2024/01/01"_qs, u""_qs, 1, u"s-untimed"_qs));
    out.push_back(Out(u"A"_qs, u"2024/01/01"_qs, u"080000"_qs, 1, u"s-eight"_qs));

    const auto history = Merge(in, out);
    EXPECT_EQ(Ids(history), (std::vector<QString>{u"w-untimed"_qs, u"s-untimed"_qs, u"w-eight-1"_qs,
                                                  u"w-eight-2"_qs, u"s-eight"_qs, u"w-noon"_qs}));

    // Irreflexive and transitive, with equivalence agreeing with the comparison.
    for (const ClsWSHistory& a : history) {
        EXPECT_FALSE(a < a);
        for (const ClsWSHistory& b : history) {
            // The two operators must mirror each other, or sorting with one would contradict the
            // other.
            EXPECT_EQ(a > b, b < a);
            // The implication is written as "premise false or conclusion true". Six rows give 216
            // triples, including those that repeat a row.
            for (const ClsWSHistory& c : history)
                EXPECT_TRUE(!(a < b && b < c) || a < c);
        }
    }
}

} // namespace
