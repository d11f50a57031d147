// The main window's stock grid before and after the main window has set its link.
#include "controls/StockGridLinks.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

TEST(StockGridLinks, NoGridUntilSetThenTheWindowsGrid)
{
    const testing_support::ScopedSeam none(Tavrel::SetStockGridLinks, Tavrel::StockGridLinks{});
    EXPECT_EQ(Tavrel::getStockGrid(), nullptr);

    int target = 0;
    XnsGrid* const grid = reinterpret_cast<XnsGrid*>(&target); // only compared, never used
    Tavrel::SetStockGridLinks({[grid] { return grid; }});
    EXPECT_EQ(Tavrel::getStockGrid(), grid);
}
