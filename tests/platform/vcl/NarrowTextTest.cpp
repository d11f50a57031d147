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
