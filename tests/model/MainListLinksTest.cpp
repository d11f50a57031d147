// The stock list's entry points before and after the main window has set its links.
#include "model/MainListLinks.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MainListLinks, NothingHappensUntilSetThenBothCallsReachTheWindow)
{
    const testing_support::ScopedSeam none(Tavrel::SetMainListLinks, Tavrel::MainListLinks{});
    Tavrel::DispLatestInfo(true, false);
    EXPECT_EQ(Tavrel::getStockGrid(), nullptr);

    std::vector<std::pair<bool, bool>> calls;
    XnsGrid* const grid = reinterpret_cast<XnsGrid*>(&calls); // only compared, never used
    Tavrel::SetMainListLinks({[&](bool sums, bool quick) { calls.emplace_back(sums, quick); },
                              [grid] { return grid; }});
    Tavrel::DispLatestInfo(true, false);
    Tavrel::DispLatestInfo(false, true);
    EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_EQ(Tavrel::getStockGrid(), grid);
}
