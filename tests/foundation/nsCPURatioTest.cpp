/*
 * Checks the processor load worked out from the difference between two samples of a stat file.
 * Init takes the first sample and GetRatio reads the file again and compares, so the tests rewrite
 * the file between calls. The functions are static and keep the last sample, which is why each
 * test begins with Init.
 */
#include "foundation/nsCPURatio.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

QByteArray StatText(const char* cpuLine)
{
    return QByteArray(cpuLine) + "\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 12345\n";
}

} // namespace

TEST(nsCPURatio, LoadBetweenTwoSamples)
{
    testing_support::TempFolder folder;
    // user nice system idle iowait irq softirq steal guest guest_nice
    const QString stat = folder.Write(QStringLiteral("stat"), StatText("cpu  100 0 100 700 100 0 0 0 0 0"));
    ASSERT_TRUE(nsCPURatio::Init(stat));

    // 1000 more ticks, 250 of them idle or waiting: 75 %.
    folder.Write(QStringLiteral("stat"), StatText("cpu  600 0 200 900 150 0 150 0 30 0"));
    // The total goes from 1000 to 2000. The 30 guest ticks are left out because Linux already
    // counts them in user time.
    EXPECT_EQ(nsCPURatio::GetRatio(), 75);

    // No time passed: no load.
    EXPECT_EQ(nsCPURatio::GetRatio(), 0);

    // Idle only.
    folder.Write(QStringLiteral("stat"), StatText("cpu  600 0 200 1900 150 0 150 0 30 0"));
    EXPECT_EQ(nsCPURatio::GetRatio(), 0);
}

TEST(nsCPURatio, UnreadableCountersGiveNoValue)
{
    testing_support::TempFolder folder;
    EXPECT_FALSE(nsCPURatio::Init(folder.File(QStringLiteral("missing"))));
    EXPECT_EQ(nsCPURatio::GetRatio(), std::nullopt);

    const QString stat = folder.Write(QStringLiteral("stat"), StatText("cpu  1 2 3 4"));
    // Four counters are enough for a first sample.
    ASSERT_TRUE(nsCPURatio::Init(stat));
    folder.Write(QStringLiteral("stat"), "garbage\n");
    EXPECT_EQ(nsCPURatio::GetRatio(), std::nullopt);
    // Counters that went backwards are no measurement either.
    folder.Write(QStringLiteral("stat"), StatText("cpu  0 0 0 0"));
    EXPECT_EQ(nsCPURatio::GetRatio(), std::nullopt);
}

TEST(nsCPURatio, TheMachinesOwnLoadIsAPercentage)
{
    ASSERT_TRUE(nsCPURatio::Init());
    // Being volatile keeps the loop from being optimised away, so the processor has work to do
    // between the samples.
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i)
        sink = sink + i * 0.5;
    const std::optional<int> ratio = nsCPURatio::GetRatio();
    ASSERT_TRUE(ratio.has_value());
    EXPECT_GE(*ratio, 0);
    EXPECT_LE(*ratio, 100);
}
