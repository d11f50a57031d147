#include "platform/vcl/NarrowText.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

namespace {

// The converter's own CP932 bytes for one character, "?" when it has none.
std::string ConverterBytes(char16_t c)
{
    const iconv_t cd = iconv_open("CP932", "UTF-16LE");
    char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    const bool converted = iconv(cd, &src, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    return converted ? std::string(out, static_cast<size_t>(dst - out)) : std::string("?");
}

TEST(NarrowText, EveryCharacterHasTheConvertersBytesAloneAndAmongOthers)
{
    std::u16string all;
    std::string expected;
    std::vector<int> wrong;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const auto unit = static_cast<char16_t>(c);
        const std::string bytes = ConverterBytes(unit);
        if (ToNarrowString(QString(QChar(unit))) != bytes)
            wrong.push_back(static_cast<int>(c));
        all += unit;
        all += u'a';
        expected += bytes + "a";
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " characters differ, the first U+" << std::hex << wrong.front();
    // Looked up the second time, each in the company of others.
    EXPECT_EQ(ToNarrowString(QString::fromStdU16String(all)), expected);
}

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
