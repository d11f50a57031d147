// The stock list's row model: the rows of the list in the order shown, their selection with
// or without a view, and its listeners told before a record goes.
#include "tests/model/StockProject.h"

#include "model/Globals.h"
#include "model/StockRowModel.h"

#include <QStringList>

#include <gtest/gtest.h>

using stock_testing::StockProject;
using Tavrel::StockRowModel;

namespace {

class StockRows : public StockProject {
protected:
    void SetUp() override
    {
        StockProject::SetUp();
        for (const QString& goods : {u"A"_qs, u"B"_qs, u"C"_qs})
            AddStock(goods);
        ASSERT_TRUE(Stock.LoadStockList(u"SELECT * FROM 在庫データ ORDER BY 品番"_qs, false));
    }
    void TearDown() override
    {
        Stock.clear();
        StockProject::TearDown();
    }
    // The goods numbers of the rows, "-" for a row whose record went.
    static QStringList Shown(const StockRowModel& rows)
    {
        QStringList out;
        for (int row = 0; row < rows.Count(); ++row)
            out << (rows.At(row) ? rows.At(row)->品番 : u"-"_qs);
        return out;
    }
    static QStringList Goods(const std::vector<ClsStockData*>& records)
    {
        QStringList out;
        for (const ClsStockData* record : records)
            out << record->品番;
        return out;
    }
};

TEST_F(StockRows, ShowTheListInTheOrderSetAndTellBeforeARecordGoes)
{
    StockRowModel rows(Stock);
    rows.ShowList();
    rows.Swap(0, 2);
    rows.Swap(0, 7); // beyond the rows: nothing moves
    EXPECT_EQ(Shown(rows), (QStringList{u"C"_qs, u"B"_qs, u"A"_qs}));
    EXPECT_EQ(rows.Find(u"A"_qs), 2);
    EXPECT_EQ(rows.Find(u"Z"_qs), -1);
    EXPECT_EQ(rows.At(3), nullptr);

    QStringList told;
    const StockRowModel::Listener listener(rows, [&](int row) {
        // Still shown and readable while the listener is told.
        told << (row < 0 ? u"*"_qs : rows.At(row)->品番 + QString::number(row));
    });
    ASSERT_TRUE(Stock.EraseGoodsTurn(u"B"_qs));
    EXPECT_EQ(told, QStringList{u"B1"_qs});
    EXPECT_EQ(Shown(rows), (QStringList{u"C"_qs, u"-"_qs, u"A"_qs}));
    EXPECT_EQ(Goods(rows.Records(false)), (QStringList{u"C"_qs, u"A"_qs}));

    // Read again: every row empties, and stays until the list is shown again.
    ASSERT_TRUE(Stock.LoadStockList(u"SELECT * FROM 在庫データ ORDER BY 品番"_qs, false));
    EXPECT_EQ(told, (QStringList{u"B1"_qs, u"*"_qs}));
    EXPECT_EQ(Shown(rows), (QStringList{u"-"_qs, u"-"_qs, u"-"_qs}));
    EXPECT_TRUE(rows.Records(false).empty());
    rows.ShowList();
    EXPECT_EQ(Shown(rows), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    rows.Append(Stock.GetStockDataFromGoodsTurn(u"A"_qs));
    rows.Replace(1, nullptr);
    EXPECT_EQ(Shown(rows), (QStringList{u"A"_qs, u"-"_qs, u"C"_qs, u"A"_qs}));
    rows.Resize(1);
    EXPECT_EQ(Shown(rows), QStringList{u"A"_qs});
}

TEST_F(StockRows, TheSelectionIsTheViewsWhenOneShowsTheRowsAndKeptWithin)
{
    StockRowModel rows(Stock);
    rows.ShowList();
    EXPECT_EQ(Goods(rows.Records(false)), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));

    const struct {
        const char* what;
        StockRowModel::Span selected;
        std::vector<int> expected;
    } cases[] = {
        {"two rows", {1, 2}, {1, 2}},
        {"beyond the last row", {2, 9}, {2}},
        {"before the first row", {-2, 0}, {0}},
        {"none", {0, -1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rows.Select(c.selected);
        EXPECT_EQ(rows.Selection(), c.expected);
        EXPECT_EQ(rows.Rows(true), c.expected);
        EXPECT_EQ(rows.Rows(false), (std::vector<int>{0, 1, 2}));
    }
    rows.SetCurrent(1);
    EXPECT_EQ(Goods(rows.Records(true)), QStringList{u"B"_qs});

    // A view answers the selection, rows picked apart too, within the rows; it takes the
    // current row; the model's own selection stays aside.
    std::vector<int> shown{0, 1};
    int current = -1;
    static_cast<void>(rows.SetView({[&shown] { return shown; }, [&current](int row) { current = row; }}));
    EXPECT_EQ(Goods(rows.Records(true)), (QStringList{u"A"_qs, u"B"_qs}));
    rows.SetCurrent(2);
    EXPECT_EQ(current, 2);
    shown = {2};
    EXPECT_EQ(Goods(rows.Records(true)), QStringList{u"C"_qs});
    shown = {0, 2, 7};
    EXPECT_EQ(rows.Rows(true), (std::vector<int>{0, 2}));
    EXPECT_EQ(Goods(rows.Records(true)), (QStringList{u"A"_qs, u"C"_qs}));
    static_cast<void>(rows.SetView({}));
    EXPECT_EQ(Goods(rows.Records(true)), QStringList{u"B"_qs});
}

} // namespace
