// The rows of many goods numbers read by one pass over each table, against the queries of
// each goods number on a real project.
#include "tests/model/StockProject.h"

#include "model/HistoryAmounts.h"
#include "model/HistoryPool.h"

#include <gtest/gtest.h>

using stock_testing::StockProject;

namespace {

using HistoryPoolTest = StockProject;

// What the summaries take of a row, as one text.
QString Shown(const HistoryAmounts& r)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(r.GoodsTurn, r.Date, r.Time, r.IsShipment ? u"S"_qs : u"W"_qs)
        .arg(r.Kind)
        .arg(r.Count.IsNull() ? u"-"_qs : QString::number(r.Count.value))
        .arg(r.Cost.IsNull() ? u"-"_qs : QString::number(r.Cost.value))
        .arg(r.Fee.IsNull() ? u"-"_qs : QString::number(r.Fee.value))
        .arg(QString::number(r.DateUnset) + QString::number(r.TimeUnset) + QString::number(r.Counted));
}

QStringList Shown(const std::vector<HistoryAmounts>& rows)
{
    QStringList out;
    for (const HistoryAmounts& r : rows)
        out << Shown(r);
    return out;
}

TEST_F(HistoryPoolTest, EachGoodsNumberTakesWhatItsOwnQueriesRead)
{
    // Rows written in turns across the goods numbers, so that the table's order is not theirs.
    for (int turn = 0; turn < 3; ++turn)
        for (const QString& g : {u"A"_qs, u"B"_qs, u"OTHER"_qs}) {
            AddWarehousing(g, QStringLiteral("2024/01/0%1").arg(3 - turn), 10 + turn, turn == 1 ? 4 : 0,
                           turn == 2 ? QString() : u"1.5"_qs);
            AddShipment(g, QStringLiteral("2024/02/0%1").arg(turn + 1), 1 + turn, 0, 0.25 * turn);
        }
    Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別) VALUES ('WN', 'B', 2, NULL, NULL, 0)"_qs);
    Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日) VALUES ('b', 'SB', 4, '2024/03/01')"_qs);
    Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日) VALUES (NULL, 'SN', 5, '2024/03/01')"_qs);

    const std::vector<UnicodeString> goods = {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"d"_qs, u"E"_qs, u""_qs};
    Tavrel::HistoryPool pool;
    ASSERT_TRUE(pool.Read(goods, u"販売データ.出庫数 > 1"_qs));
    for (const UnicodeString& g : {u"A"_qs, u"B"_qs, u"C"_qs}) {
        SCOPED_TRACE(g.toStdString());
        std::vector<HistoryAmounts> queried;
        ASSERT_TRUE(Tavrel::ReadOwnWareAmountsOfGoodsTurns({g}, queried));
        ASSERT_TRUE(Tavrel::ReadSalesAmountsOfGoodsTurns({g}, u"販売データ.出庫数 > 1"_qs, queried));
        // The query also reads another text alike but for case; the pool tells of it instead.
        std::erase_if(queried, [&g](const HistoryAmounts& r) { return r.GoodsTurn != g; });
        std::vector<HistoryAmounts> taken;
        pool.Take(g, taken);
        EXPECT_EQ(Shown(taken), Shown(queried));
        taken.clear();
        pool.Take(g, taken);
        EXPECT_TRUE(taken.empty()); // handed over once
    }
    // The stock rows, as a part's query reads them.
    AddStock(u"A"_qs, u"2.5"_qs);
    AddStock(u"C"_qs);
    AddStock(u"C"_qs, u"7"_qs);
    AddStock(u"b"_qs);
    Tavrel::HistoryPool stocked;
    ASSERT_TRUE(stocked.Read(goods, {}));
    const auto costs = [&stocked](const UnicodeString& g) {
        QStringList out;
        const auto rows = stocked.StockRowsOf(g);
        if (!rows)
            return QStringList{u"other texts"_qs};
        for (const Tavrel::HistoryPool::StockRow& row : *rows)
            out << (row.cost.IsNull() ? u"-"_qs : QString::number(row.cost.value));
        return out;
    };
    EXPECT_EQ(costs(u"A"_qs), QStringList{u"2.5"_qs});
    EXPECT_EQ(costs(u"C"_qs), (QStringList{u"-"_qs, u"7"_qs})); // both, in the table's order
    EXPECT_TRUE(costs(u"E"_qs).isEmpty());
    EXPECT_EQ(costs(u"B"_qs), QStringList{u"other texts"_qs}); // a stock row under "b": its query reads it too
    EXPECT_EQ(costs(u"d"_qs), QStringList{u"other texts"_qs}); // alike to "D"
    EXPECT_TRUE(stocked.ReadsOtherTexts(u""_qs)); // an empty goods number is left to its query

    EXPECT_FALSE(pool.ReadsOtherTexts(u"A"_qs));
    EXPECT_TRUE(pool.ReadsOtherTexts(u"B"_qs)); // a shipment under "b"
    EXPECT_FALSE(pool.ReadsOtherTexts(u"C"_qs));
    EXPECT_TRUE(pool.ReadsOtherTexts(u"D"_qs)); // two goods numbers alike but for case
    EXPECT_TRUE(pool.ReadsOtherTexts(u"d"_qs));
}

TEST_F(HistoryPoolTest, PaysOnlyForManyGoodsNumbersAgainstTheRowsOfBothTables)
{
    for (int i = 0; i < 100; ++i) {
        AddWarehousing(u"A"_qs, u"2024/01/01"_qs, 1);
        AddShipment(u"A"_qs, u"2024/01/02"_qs, 1);
    }
    const auto pays = [](std::size_t goods) { return Tavrel::HistoryPool().Pays(goods); };
    EXPECT_FALSE(pays(999));  // too few to read a table whole
    EXPECT_TRUE(pays(1000));  // 200 rows
    Exec(u"INSERT INTO 入庫履歴 (rowid, ID, 品番) VALUES (20000, 'WX', 'A')"_qs);
    EXPECT_FALSE(pays(1000)); // about 20,100 rows
    EXPECT_TRUE(pays(2000));
}

} // namespace
