// The stock list's entry points before and after the main window has set its links.
#include "model/MainListLinks.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MainListLinks, NothingHappensUntilSetThenTheCallsReachTheWindow)
{
    const testing_support::ScopedSeam none(Tavrel::SetMainListLinks, Tavrel::MainListLinks{});
    Tavrel::DispLatestInfo(true, false);

    std::vector<std::pair<bool, bool>> calls;
    Tavrel::MainListLinks links;
    links.DispLatestInfo = [&](bool sums, bool quick) { calls.emplace_back(sums, quick); };
    Tavrel::SetMainListLinks(std::move(links));
    Tavrel::DispLatestInfo(true, false);
    Tavrel::DispLatestInfo(false, true);
    EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}
