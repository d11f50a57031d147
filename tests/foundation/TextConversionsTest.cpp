/*
 * Checks text replacement, date text and the storing of doubles as hexadecimal text. The cases
 * pair ordinary input with input that must be refused or left unchanged, and doubles are also sent
 * through both conversions and compared exactly.
 */
#include "foundation/TextConversions.h"

#include <gtest/gtest.h>

namespace {

TEST(SubstituteString, ReplacesLeftToRightWithoutRescanning)
{
    struct Case {
        std::string text, search, replacement, want;
    };
    // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end. An
    // empty search text changes nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "x", "y", "abc"},
        {"line1\r\nline2\r\n", "\r\n", "\\r\\n", "line1\\r\\nline2\\r\\n"},
        {"aaaa", "aa", "b", "bb"},
        {"abc", "", "z", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tavrel::SubstituteString(c.text, c.search, c.replacement), c.want) << c.text;
}

TEST(SubstituteString, WideFormGoesThroughCp932)
{
    EXPECT_EQ(Tavrel::SubstituteString(QStringLiteral("～－①㈱😀\r\n"), QStringLiteral("\r\n"), QStringLiteral("\\r\\n")),
              QStringLiteral("～－①㈱?\\r\\n"));
    EXPECT_EQ(Tavrel::SubstituteString(QStringLiteral("品番"), std::string("x"), std::string("y")),
              ToNarrowString(QStringLiteral("品番")));
}

TEST(DateText, DividesValidDatesOnly)
{
    int y = -1, m = -1, d = -1;
    EXPECT_TRUE(Tavrel::DivideTimeString(QStringLiteral("2026/12/13"), &y, &m, &d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20261213);
    for (const char* bad : {"", "2026/02/30", "tomorrow", "2026/13/01"}) {
        // Reset for each case, so that an output written before a refusal would show.
        y = m = d = -1;
        EXPECT_FALSE(Tavrel::DivideTimeString(QString::fromUtf8(bad), &y, &m, &d)) << bad;
        EXPECT_EQ(y, -1) << "outputs stay untouched";
    }
    EXPECT_EQ(Tavrel::ConstructDateString(2024, 2, 9), QStringLiteral("2024/02/09"));
}

TEST(DoubleText, SurvivesARegistryTextExactly)
{
    // The digits are the eight bytes of the double, lowest first: 1.0 is 3FF0000000000000, so F0
    // and 3F come last.
    EXPECT_EQ(Tavrel::ChangeDoubleToString(1.0), QStringLiteral("000000000000F03F"));
    EXPECT_EQ(Tavrel::ChangeStringToDouble(QStringLiteral("000000000000F03F")), 1.0);
    for (const double v : {0.1, -46000.123456789, 45678.5, 1e-300})
        EXPECT_EQ(Tavrel::ChangeStringToDouble(Tavrel::ChangeDoubleToString(v)), v);
    // Exactly 16 digits are needed; 15 or 17 give 0.0.
    EXPECT_EQ(Tavrel::ChangeStringToDouble(QStringLiteral("000000000000F03")), 0.0);
    EXPECT_EQ(Tavrel::ChangeStringToDouble(QStringLiteral("000000000000F03F0")), 0.0);
}

} // namespace
