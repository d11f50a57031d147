#include "platform/vcl/NarrowText.h"

#include <gtest/gtest.h>

namespace {

TEST(NarrowText, JapaneseRoundTripsThroughCp932)
{
    const QString text = QStringLiteral("在庫データ　ｶﾀｶﾅ ～①");
    const AnsiString narrow = ToNarrowString(text);
    // 在 is 0x8DDD in CP932; ～ (U+FF5E) and ① only exist in CP932, not in plain Shift_JIS.
    EXPECT_EQ(narrow.substr(0, 2), std::string("\x8D\xDD", 2));
    EXPECT_EQ(ToWideString(narrow), text);
}

TEST(NarrowText, CharacterOutsideCp932BecomesQuestionMark)
{
    EXPECT_EQ(ToNarrowString(QStringLiteral("a😀b丂c")), "a?b?c");
    // A lone surrogate is one bad character: the text after it survives.
    const char16_t loneHigh[] = {u'a', 0xD800, u'b', u'c', 0};
    const char16_t loneLow[] = {u'a', 0xDC00, u'b', 0};
    const char16_t highAtEnd[] = {u'a', 0xD83D, 0};
    EXPECT_EQ(ToNarrowString(QStringView(loneHigh).toString()), "a?bc");
    EXPECT_EQ(ToNarrowString(QStringView(loneLow).toString()), "a?b");
    EXPECT_EQ(ToNarrowString(QStringView(highAtEnd).toString()), "a?");
}

TEST(NarrowText, InvalidBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(ToWideString(AnsiString("A\xA0" "B")), QStringLiteral("A\uFFFDB"));
}

TEST(NarrowText, EmptyStaysEmpty)
{
    EXPECT_TRUE(ToNarrowString(QString()).empty());
    EXPECT_TRUE(ToWideString(AnsiString()).isEmpty());
    EXPECT_TRUE(ToWideString(static_cast<const char*>(nullptr)).isEmpty());
}

} // namespace
