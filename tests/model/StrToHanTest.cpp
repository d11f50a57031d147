/*
 * Checks the narrowing of full-width text and the reading of numbers typed in either width. One
 * table pairs literal inputs with their half-width results. A sweep over the single-unit
 * characters above ASCII then ties the narrowing to the code page of the store. The last table
 * sends each text through three number readings of rising strictness. The tests share no state and
 * can run in any order.
 */
#include "model/StrToHan.h"

#include "foundation/dao/CodePagePassage.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct HanCase {
    const char* name;
    const char16_t* input;
    const char16_t* expected;
};

// GoogleTest finds this overload through the namespace of HanCase and prints the case name instead
// of the raw struct.
void PrintTo(const HanCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

class StrToHan : public ::testing::TestWithParam<HanCase> {};

TEST_P(StrToHan, ConvertsToHalfWidth)
{
    // The fixture class is also called StrToHan, so the call needs its namespace.
    const QString result = Tavrel::StrToHan(QString::fromUtf16(GetParam().input));
    EXPECT_EQ(result, QString::fromUtf16(GetParam().expected)) << result.toStdString();
}

// A voiced katakana splits into a base letter and a mark, so the result can be longer than the
// input: データ has three characters and ﾃﾞｰﾀ four.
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
    // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop.
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        // A surrogate is half of a pair and no character by itself.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // Look-alikes are taken first, so the sweep starts from text in the form the store would
        // keep; what still does not pass is left out.
        const QString stored = Tavrel::TakeLookAlikes(QString(QChar(static_cast<char16_t>(c))));
        if (!Tavrel::PassesCodePageUnchanged(stored))
            continue;
        // Upper-casing follows the narrowing, so the check covers the result of both steps.
        const QString half = Tavrel::StrToHan(stored).toUpper();
        EXPECT_TRUE(Tavrel::PassesCodePageUnchanged(half)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

// The readings of a typed number: as the digits it shows, whatever their width; the whole text
// must be the number for TypedNumberOnly, and a whole one for TypedWholeNumber.
TEST(TypedNumber, ReadsTheDigitsATextShowsInEitherWidth)
{
    // "７mm" shows the difference: TypedNumber takes the leading 7, the other two give nothing.
    // "abc" reads as 0 in TypedNumber, whereas empty or blank text is unset.
    struct Case {
        const char* name;
        QString text;
        std::optional<double> number;     // TypedNumber, none for unset
        std::optional<double> only;       // TypedNumberOnly
        // Wholeness goes by value, not spelling: 12.0 gives 12, 12.5 gives none, and 3000000000
        // gives none because it exceeds an int.
        std::optional<int> whole;         // TypedWholeNumber
    } const cases[] = {
        {"full-width digits", QStringLiteral("１２"), 12, 12, 12},
        {"full-width separator", QStringLiteral("１，２３４"), 1234, 1234, 1234},
        {"full-width point", QStringLiteral("１２．５"), 12.5, 12.5, std::nullopt},
        {"full-width minus", QStringLiteral("－３"), -3, -3, -3},
        {"minus sign of a table", QString(QChar(0x2212)) + QStringLiteral("3"), -3, -3, -3},
        {"ideographic blanks", QStringLiteral("　７　"), 7, 7, 7},
        {"half-width", QStringLiteral("1,234.5"), 1234.5, 1234.5, std::nullopt},
        {"a whole number written with a point", QStringLiteral("12.0"), 12, 12, 12},
        {"a number and a unit", QStringLiteral("７mm"), 7, std::nullopt, std::nullopt},
        {"no number", QStringLiteral("abc"), 0, std::nullopt, std::nullopt},
        {"empty", QString(), std::nullopt, std::nullopt, std::nullopt},
        {"blanks", QStringLiteral("　"), std::nullopt, std::nullopt, std::nullopt},
        {"not finite", QStringLiteral("inf"), 0, std::nullopt, std::nullopt},
        {"too large for a double", QStringLiteral("1e999"), 0, std::nullopt, std::nullopt},
        {"beyond an int", QStringLiteral("３０００００００００"), 3e9, 3e9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nsDouble number = Tavrel::TypedNumber(c.text);
        // Null becomes an empty optional, which keeps an unset number apart from a real 0.
        EXPECT_EQ(number.IsNull() ? std::optional<double>() : std::optional<double>(number.value), c.number);
        EXPECT_EQ(Tavrel::TypedNumberOnly(c.text), c.only);
        EXPECT_EQ(Tavrel::TypedWholeNumber(c.text), c.whole);
    }
}
