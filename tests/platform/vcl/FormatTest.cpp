/*
 * Holds the formatter to printf's results for matching arguments, to std::invalid_argument when
 * format and arguments disagree, and to CP932 bytes from its narrow form.
 */
#include "platform/vcl/Format.h"

#include <gtest/gtest.h>


namespace {

TEST(Format, ConversionsAsPrintf)
{
    struct Case {
        QString got;
        QString want;
    };
    // The sign counts towards the width, so -42 under %05d gives -0042. 2.5 and 2.25 are exact in
    // binary, so they are true ties and round to the even digit: 2 and 2.2.
    const Case cases[] = {
        {vcl::Format(u"%d|%5d|%-5d|%05d", 42, 42, 42, -42), QStringLiteral("42|   42|42   |-0042")},
        {vcl::Format(u"%ld %lld %u", -7L, 1LL << 40, 7u), QStringLiteral("-7 1099511627776 7")},
        {vcl::Format(u"%08X.TMP %x", 0xABCDu, 255), QStringLiteral("0000ABCD.TMP ff")},
        {vcl::Format(u"%.2f %f %.0Lf", 1234.5, 0.25, 2.5L), QStringLiteral("1234.50 0.250000 2")},
        {vcl::Format(u"%s=%5s|%-4s|%.2s", QStringLiteral("品番"), QStringLiteral("ab"), QStringLiteral("c"),
                     QStringLiteral("xyz")),
         QStringLiteral("品番=   ab|c   |xy")},
        {vcl::Format(u"%s %s", AnsiString("\x95\x69"), u"幅"), QStringLiteral("品 幅")},
        {vcl::Format(u"100%% %c", QChar(u'円')), QStringLiteral("100% 円")},
        {vcl::Format(u"%*d|%.*f", 4, 7, 1, 2.25), QStringLiteral("   7|2.2")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Format, MismatchedArgumentsAreRefused)
{
    EXPECT_THROW(vcl::Format(u"%d %d", 1), std::invalid_argument);
    // C's printf ignores a surplus argument; here it throws, just as a missing one does.
    EXPECT_THROW(vcl::Format(u"%d", 1, 2), std::invalid_argument);
    EXPECT_THROW(vcl::Format(u"%s", 1), std::invalid_argument);
    EXPECT_THROW(vcl::Format(u"%f", QStringLiteral("x")), std::invalid_argument);
    EXPECT_THROW(vcl::Format(u"%n", 1), std::invalid_argument);
}

TEST(Format, NarrowFormatGivesCp932)
{
    // The colon also ends the \x69 escape, which would otherwise take in a following hex digit.
    EXPECT_EQ(vcl::FormatNarrow(AnsiString("%s:%d"), QStringLiteral("品"), 3), AnsiString("\x95\x69:3"));
}

} // namespace
