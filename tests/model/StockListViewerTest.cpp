// The stock list telling its viewers before records go, while the records can still be read.
#include "tests/model/StockProject.h"

#include "model/Globals.h"
#include "model/StockData.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using stock_testing::StockProject;

namespace {

class StockListViewer : public StockProject {
protected:
    static void LoadAll() { ASSERT_TRUE(Stock.LoadStockList(u"SELECT * FROM 在庫データ ORDER BY 品番"_qs, false)); }
};

TEST_F(StockListViewer, IsToldOfEachRecordBeforeItGoesAndOfAllBeforeTheRowsAreReplaced)
{
    AddStock(u"A"_qs);
    AddStock(u"B"_qs);
    // "*" when every record goes at once.
    const struct {
        const char* what;
        std::function<void()> work;
        QStringList told;
    } cases[] = {
        {"erased by goods number", [] { static_cast<void>(Stock.EraseGoodsTurn(u"B"_qs)); }, {u"B"_qs}},
        {"erased by position", [] { Stock.erase(0); }, {u"A"_qs}},
        {"a goods number the list does not hold", [] { static_cast<void>(Stock.EraseGoodsTurn(u"Z"_qs)); }, {}},
        {"cleared", [] { Stock.clear(); }, {u"*"_qs}},
        {"read again", [] { LoadAll(); }, {u"*"_qs}},
        {"one goods number read in place of the rows", [] { static_cast<void>(Stock.LoadFromGoodTurn(u"A"_qs, false)); }, {u"*"_qs}},
        {"one goods number read again in place", [] { static_cast<void>(Stock.LoadFromGoodTurn(u"A"_qs, true)); }, {}},
        {"moved to the trash box", [] { ASSERT_TRUE(Tavrel::DeleteStockData(u"A"_qs, 0)); }, {u"A"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadAll();
        ASSERT_EQ(Stock.size(), 2u);
        QStringList told;
        {
            const ClsStockDataList::Viewer viewer(Stock, [&told](const ClsStockData* going) {
                // Still in the list and readable: the viewer lets go of it here.
                told << (going ? going->品番 : u"*"_qs);
                if (going) {
                    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(going->品番), going);
                }
            });
            c.work();
        }
        EXPECT_EQ(told, c.told);
        Stock.clear(); // with no viewer left, nobody is told
        EXPECT_EQ(told, c.told);
    }
}

} // namespace
