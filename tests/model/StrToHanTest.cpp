#include "model/StrToHan.h"

#include "foundation/dao/CodePagePassage.h"

#include <gtest/gtest.h>

namespace {

struct HanCase {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

void PrintTo(const HanCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

class StrToHan : public ::testing::TestWithParam<HanCase> {};

TEST_P(StrToHan, ConvertsToHalfWidth)
{
    const QString result = Tavrel::StrToHan(QString::fromUtf16(GetParam().input));
    EXPECT_EQ(result, QString::fromUtf16(GetParam().expected)) << result.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrToHan,
    ::testing::Values(
        HanCase{"digits", u"０１２３４５６７８９", u"0123456789"},
        HanCase{"letters", u"ＡＢＣＸＹＺａｂｃｘｙｚ", u"ABCXYZabcxyz"},
        HanCase{"symbols", u"－＿．／％＊＋＃！～", u"-_./%*+#!~"},
        HanCase{"ideographic space", u"Ａ　Ｂ", u"A B"},
        HanCase{"signs without a 7-bit form stay", u"￥￠￡￢￣￤", u"￥￠￡￢￣￤"},
        HanCase{"plain katakana", u"アイウエオンヲ", u"ｱｲｳｴｵﾝｦ"},
        HanCase{"small katakana and long mark", u"ァッャー", u"ｧｯｬｰ"},
        HanCase{"voiced", u"ガギグゲゴ", u"ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
        HanCase{"semi-voiced", u"パピプペポ", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        HanCase{"vu", u"ヴ", u"ｳﾞ"},
        HanCase{"word with a voiced letter grows", u"データ", u"ﾃﾞｰﾀ"},
        HanCase{"punctuation", u"「テ」、。・", u"｢ﾃ｣､｡･"},
        HanCase{"spacing marks", u"゛゜", u"ﾞﾟ"},
        HanCase{"hiragana and kanji stay", u"がぱ在庫", u"がぱ在庫"},
        HanCase{"katakana without a half-width form stays", u"ヵヶヰヸ", u"ヵヶヰヸ"},
        HanCase{"half-width and ASCII stay", u"ABC-123 ｶﾞ", u"ABC-123 ｶﾞ"},
        HanCase{"mixed goods number", u"ＴＶ－００１２　ガラス", u"TV-0012 ｶﾞﾗｽ"},
        HanCase{"empty", u"", u""}));

// The store holds every character its code page keeps as itself or as a look-alike; made
// half-width, a goods number it holds stays one it holds as it stands: no full-width sign
// becomes a narrow one that the store would change ("￠" into "¢").
TEST(StrToHanStorable, EveryCharacterTheStoreHoldsStaysStorable)
{
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString stored = Tavrel::TakeLookAlikes(QString(QChar(static_cast<char16_t>(c))));
        if (!Tavrel::PassesCodePageUnchanged(stored))
            continue;
        const QString half = Tavrel::StrToHan(stored).toUpper();
        EXPECT_TRUE(Tavrel::PassesCodePageUnchanged(half)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}
