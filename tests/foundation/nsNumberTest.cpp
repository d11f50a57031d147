/*
 * Checks the number types nsLong and nsDouble: reading text, rounding, formatting with or without
 * thousands separators, and the marker values that stand for unset. Most tests walk a table of
 * inputs and expected results. Rounding is judged by a number's six-decimal text, so many cases
 * lie a hair to either side of a whole number or a half. The last test compares parsing with the C
 * library and ties ToStrEX to ToStr followed by SetConmma.
 */
#include "foundation/nsNumber.h"

#include "platform/vcl/CLocale.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdlib.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct LongCase {
    int32_t value;
    // Expected from both ToStr and ToStrA; the grouped text below is expected from ToStrEX.
    const char* plain;
    const char* grouped;
};

TEST(nsLong, FormatsPlainAndGroupedAndUnsetAsEmpty)
{
    // The unset marker is one above INT32_MIN, so INT32_MIN itself stays an ordinary value. The
    // negative cases check that the sign is not counted as a digit: -123456 becomes -123,456, and
    // -123 gets no comma.
    const LongCase cases[] = {
        {-2147483647, "", ""}, // the unset marker
        {INT32_MIN, "-2147483648", "-2,147,483,648"},
        {1234567, "1234567", "1,234,567"},
        {999, "999", "999"},
        {-123456, "-123456", "-123,456"},
        {-123, "-123", "-123"},
        {0, "0", "0"},
    };
    for (const LongCase& c : cases) {
        nsLong n;
        n = c.value;
        SCOPED_TRACE(c.value);
        EXPECT_EQ(n.ToStr(), QString::fromLatin1(c.plain));
        EXPECT_EQ(n.ToStrA(), c.plain);
        EXPECT_EQ(n.ToStrEX(), QString::fromLatin1(c.grouped));
    }
    EXPECT_TRUE(nsLong().IsNull());
    EXPECT_TRUE(nsLong(-2147483647).IsNull());
    EXPECT_FALSE(nsLong(INT32_MIN).IsNull());
}

TEST(nsDouble, UnsetMarkerIsTheSmallestNormalDouble)
{
    const nsDouble unset;
    uint64_t bits;
    // Copying the bytes compares the exact bit pattern: exponent field 1 and an empty fraction,
    // which is 2 to the power of -1022.
    std::memcpy(&bits, &unset.value, sizeof bits);
    EXPECT_EQ(bits, 0x0010000000000000u);
    EXPECT_TRUE(unset.IsNull());
    // The conversion gives 0 although the value field holds the marker, so code that reads the
    // field directly has to test IsNull first.
    EXPECT_EQ(static_cast<double>(unset), 0.0); // counts as 0 in sums
    EXPECT_EQ(nsDouble(2.5) + unset, 2.5);
}

struct ParseCase {
    QString text;
    bool null;
    double value;
};

TEST(nsDouble, ParsesTextWithCommasAndLimits)
{
    const QString digits64 = QString(63, u'0') + u'7';
    // Only an empty or overlong text is unset; a blank or a word reads as 0, and 12abc stops after
    // 12. The length limit applies with commas included: 60 zeros and 1,2,3 make 65 characters and
    // are refused, while 59 zeros make 64 and give 123.
    const ParseCase cases[] = {
        {"", true, 0},
        {"0", false, 0},
        {"-1,000", false, -1000},
        {"1,234.5", false, 1234.5},
        {"12abc", false, 12},
        {"abc", false, 0},
        {" ", false, 0},
        {"  3.25", false, 3.25},
        {digits64, false, 7},                          // 64 characters are parsed
        {digits64 + u'1', true, 0},                    // 65 are not
        {QString(60, u'0') + "1,2,3", true, 0},       // counted before the commas go
        {QString(59, u'0') + "1,2,3", false, 123},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const nsDouble d(c.text);
        EXPECT_EQ(d.IsNull(), c.null);
        // An unset number holds the marker in value, so the table's 0 would not match it.
        if (!c.null) {
            EXPECT_EQ(d.value, c.value);
        }
    }
}

struct FormatCase {
    double value;
    int decimals;
    // An int, so that a case can also carry a number that is no rounding mode, such as 9.
    int type;
    bool trim;
    const char* text;
};

TEST(nsDouble, ToStrRoundsByModeAndTrims)
{
    // Rounding applies to the value scaled by its decimals: 0.129 at two decimals is 12.9, cut to
    // 12, giving 0.12. Rounding up goes towards positive infinity, so 2.01 gives 3 but -2.7 gives
    // -2. The six-decimal text decides close calls: 2.0000004 reads 2.000000 and stays 2, while
    // 2.0000006 reads 2.000001 and becomes 3.
    const FormatCase cases[] = {
        {1234.5, 2, vtTruncate, true, "1234.5"},
        {12, 2, vtTruncate, true, "12"},
        {0.129, 2, vtTruncate, true, "0.12"},
        {12.5, 3, vtTruncate, true, "12.5"},
        {12, 3, vtTruncate, false, "12.000"},
        {0, 2, vtTruncate, true, "0"},
        {2.5, 0, vtRoundHalfUp, false, "3"},
        {2.49, 0, vtRoundHalfUp, false, "2"},
        {2.4999999, 0, vtRoundHalfUp, false, "3"}, // its six-decimal text is 2.500000
        {2.01, 0, vtRoundUp, false, "3"},
        {-2.7, 0, vtRoundUp, false, "-2"},
        {2.9999996, 0, vtTruncate, false, "3"},   // its six-decimal text is 3.000000
        {-2.7, 0, vtTruncate, false, "-2"},
        // halves of negative amounts go away from zero, as on the positive side
        {-2.5, 0, vtRoundHalfUp, false, "-3"},
        {-2.7, 0, vtRoundHalfUp, false, "-3"},
        {-2.3, 0, vtRoundHalfUp, false, "-2"},
        {-2.9999996, 0, vtRoundHalfUp, false, "-3"},
        {-1.235, 2, vtRoundHalfUp, false, "-1.24"},
        {1.005, 2, vtRoundUp, false, "1.01"},
        // rounding up goes by the six-decimal text too: 0.07 x 100 is 7.000000000000001
        {0.07, 2, vtRoundUp, false, "0.07"},
        {0.071, 2, vtRoundUp, false, "0.08"},
        {70 * 0.1, 0, vtRoundUp, false, "7"},
        {2.0000004, 0, vtRoundUp, false, "2"},
        {2.0000006, 0, vtRoundUp, false, "3"},
        {-0.001, 2, vtTruncate, true, "0"}, // no "-0"
        {1.5, -1, vtTruncate, true, "1"},   // negative precision: six decimals
        {1.5, -1, TValuateType(9), false, "1.500000"},
        {2.7, 0, TValuateType(9), false, "2"}, // no rounding, then cut to a whole number
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.decimals << " " << c.type);
        EXPECT_EQ(nsDouble(c.value).ToStr(c.decimals, TValuateType(c.type), c.trim), QString::fromLatin1(c.text));
    }
}

TEST(nsDouble, UnsetFormatsAsEmptyWhateverTheArguments)
{
    const nsDouble unset;
    for (int decimals : {-1, 0, 2})
        for (int type : {0, 1, 2, 7})
            for (bool trim : {false, true}) {
                EXPECT_TRUE(unset.ToStr(decimals, TValuateType(type), trim).isEmpty());
                EXPECT_TRUE(unset.ToStrEX(decimals, TValuateType(type), trim).isEmpty());
            }
}

TEST(nsDouble, ValuateLeavesUnknownModesAlone)
{
    // Mode 3 is unknown and the fraction survives.
    EXPECT_EQ(nsDouble::valuate(2.7, TValuateType(3)), 2.7);
    EXPECT_EQ(nsDouble::valuate(-2.5, vtRoundUp), -2);
    EXPECT_EQ(nsDouble::valuate(2.5, vtRoundUp), 3);
}

// A whole number has nothing to round or drop, whatever the mode; a number a hair above one
// keeps being judged by its six-decimal text.
TEST(nsDouble, WholeNumbersValuateToThemselves)
{
    // The large values surround 2 to the power of 53, where doubles stop holding every whole
    // number, and 1e20 is beyond a 64-bit integer. The last row separates the modes: -7.5 goes to
    // -7 when rounded up or cut, but to -8 when halves go away from zero.
    const struct {
        double x;
        double roundUp, truncate, halfUp;
    } cases[] = {
        {1, 1, 1, 1},
        {-1, -1, -1, -1},
        {120000, 120000, 120000, 120000},
        {-3e15, -3e15, -3e15, -3e15},
        {9007199254740991.0, 9007199254740991.0, 9007199254740991.0, 9007199254740991.0},
        {9007199254740992.0, 9007199254740992.0, 9007199254740992.0, 9007199254740992.0},
        {1e20, 1e20, 1e20, 1e20},
        {0.07 * 100, 7, 7, 7},
        {7.5, 8, 7, 8},
        {-7.5, -7, -7, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(nsDouble::valuate(c.x, vtRoundUp), c.roundUp);
        EXPECT_EQ(nsDouble::valuate(c.x, vtTruncate), c.truncate);
        EXPECT_EQ(nsDouble::valuate(c.x, vtRoundHalfUp), c.halfUp);
    }
    // Whole amounts shown with their decimals trimmed, or kept.
    const struct {
        double value;
        int decimals;
        bool trim;
        const char16_t* text;
    } shown[] = {
        {1200, 2, true, u"1,200"},       {1200, 2, false, u"1,200.00"},  {-5, 2, true, u"-5"},
        {9007199254740991.0, 2, true, u"9,007,199,254,740,991"},        {1e20, 2, true, u"100,000,000,000,000,000,000"},
        {0.07 * 100, 2, true, u"7"},     {12.5, 2, true, u"12.5"},      {-0.001, 2, true, u"0"},
        {3, 70, true, u"3"},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.value);
        // Trimming removes the trailing zeros and then a bare point, so 1200 shows as 1,200
        // instead of 1,200.00, but the zeros of the whole part stay.
        EXPECT_EQ(nsDouble(c.value).ToStrEX(c.decimals, vtTruncate, c.trim), QString::fromUtf16(c.text));
    }
    // Zero keeps its sign through every mode, as its text gives it.
    for (const TValuateType type : {vtRoundUp, vtTruncate, vtRoundHalfUp}) {
        // Looks at the sign bit because 0.0 and -0.0 compare equal.
        EXPECT_FALSE(std::signbit(nsDouble::valuate(0.0, type)));
        EXPECT_EQ(nsDouble(-0.0).ToStrEX(2, type, true), u"0"_s);
    }
}

TEST(nsDouble, SetConmmaGroupsTheIntegerPart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1234567.891", "1,234,567.891"}, {"-123456", "-123,456"}, {"-123", "-123"}, {"", ""},
        {"123", "123"}, {"1234", "1,234"}, {"-1234.5678", "-1,234.5678"}, {"100000", "100,000"},
    };
    for (const auto& [src, dst] : cases)
        EXPECT_EQ(nsDouble::SetConmma(QString::fromLatin1(src)), QString::fromLatin1(dst)) << src;
    EXPECT_EQ(nsDouble(1234567.891).ToStrEX(2, vtTruncate, true), "1,234,567.89");
    // The half goes away from zero before the grouping: -9876543.5 becomes -9876544, then
    // -9,876,544.
    EXPECT_EQ(nsDouble(-9876543.5).ToStrEX(0, vtRoundHalfUp, false), "-9,876,544");
}

// The short road for plain decimal texts must give the very double the engine of the C
// library reads, bit for bit, and ToStrEX the grouping of what ToStr gives.
TEST(nsDouble, PlainDecimalsReadBitForBitAsStrtodDoes)
{
    // The fixed seed produces the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20240214);
    // Hand-picked edges: signed zeros, digits missing on one side of the point, 15 and 16 nines
    // around the limit of exact doubles, and texts that strtod reads only in part, such as 1..2,
    // which gives 1.
    std::vector<QString> texts = {u"0"_s, u"-0"_s, u"-0.00"_s, u".5"_s, u"-.5"_s, u"5."_s, u"-"_s, u"."_s,
                                  u"007.10"_s, u"999999999999999"_s, u"9999999999999999"_s, u"0.1"_s,
                                  u"1.005"_s, u"123456789.012345"_s, u"1..2"_s, u"-1-2"_s, u"+3"_s, u"1e5"_s};
    for (int i = 0; i < 20000; ++i) {
        QString text = random.bounded(2) ? u"-"_s : QString();
        // The upper bound is exclusive, so there are 1 to 16 whole digits and, below, 0 to 7
        // decimals. Long texts thus exceed what a double holds exactly, and zero decimals leave a
        // trailing point, as in 5.
        const int whole = static_cast<int>(random.bounded(1, 17));
        for (int d = 0; d < whole; ++d)
            text += QChar(u'0' + random.bounded(10));
        if (random.bounded(2)) {
            text += u'.';
            const int decimals = static_cast<int>(random.bounded(0, 8));
            for (int d = 0; d < decimals; ++d)
                text += QChar(u'0' + random.bounded(10));
        }
        texts.push_back(text);
    }
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The C locale fixes the point as decimal separator, whatever locale the process runs in.
        const double expected = ::strtod_l(text.toLatin1().constData(), nullptr, vcl::CLocale());
        const double read = nsDouble(text).value;
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        // Bits are compared because == would accept 0 for -0.
        std::memcpy(&a, &expected, sizeof a);
        std::memcpy(&b, &read, sizeof b);
        ASSERT_EQ(a, b);
        const nsDouble number(expected);
        for (const int decimals : {-1, 0, 2})
            for (const TValuateType type : {vtRoundUp, vtTruncate, vtRoundHalfUp})
                ASSERT_EQ(number.ToStrEX(decimals, type, true), nsDouble::SetConmma(number.ToStr(decimals, type, true)));
    }
}

} // namespace
