/*
 * Runs six key filters over the 7-bit characters and some bytes above them, comparing each filter
 * with a table of the characters it should let through. The three parameterised tests run once per
 * table row and split the narrow range between them: printable codes, control codes, and bytes
 * from 0x80 up. A filter answers with the key itself when it passes and with 0 when it is dropped.
 * The last test covers the char16_t overloads, which must agree with the narrow ones on 7-bit keys
 * and drop the rest.
 */
#include "foundation/KeyFilters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Filter = char (*)(char);

// The type of the filter member selects the char overload when a row names a function that also
// has a char16_t overload.
struct FilterCase {
    const char* name;
    Filter filter;
    std::string accepted; // every printable 7-bit character the filter lets through
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase.
void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kDigits = "0123456789";
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

class KeyFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(KeyFilter, AcceptsExactlyItsCharacters)
{
    const FilterCase& c = GetParam();
    // The range ends with 127, a control code that no row lists, so each filter must drop it.
    for (int code = 32; code < 128; ++code) {
        const char key = static_cast<char>(code);
        const bool accepted = c.accepted.find(key) != std::string::npos;
        EXPECT_EQ(c.filter(key), accepted ? key : 0) << "character " << code;
    }
}

TEST_P(KeyFilter, EnterIsDroppedAndOtherControlKeysPass)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(c.filter('\r'), 0);
    for (const char key : {'\b', '\t', '\x01', '\x03', '\x16', '\x18', '\x1A', '\n', '\x1B'})
        EXPECT_EQ(c.filter(key), key) << static_cast<int>(key);
}

TEST_P(KeyFilter, BytesAboveSevenBitsAreDropped)
{
    // Where char is signed these codes arrive as negative values, for example 0x80 as -128.
    for (const int code : {0x80, 0x82, 0xA0, 0xB1, 0xFF})
        EXPECT_EQ(GetParam().filter(static_cast<char>(code)), 0) << code;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyFilter,
    ::testing::Values(FilterCase{"number", Tavrel::checkNumberKey, kDigits + "."},
                      FilterCase{"real number", Tavrel::checkRealNumberKey, kDigits + "."},
                      FilterCase{"alphanumeric", Tavrel::checkAlphanumericKey, kDigits + kLetters + "-_"},
                      FilterCase{"day", Tavrel::checkDayKey, kDigits + "/"},
                      FilterCase{"goods number", Tavrel::checkGoodTurnKey, kDigits + kLetters + "%*+-._"},
                      FilterCase{"zip code", Tavrel::checkPostCodeKey, kDigits}));

TEST(KeyFilterWide, SevenBitKeysFollowTheNarrowFilterAndOthersAreDropped)
{
    EXPECT_EQ(Tavrel::checkNumberKey(u'7'), u'7');
    EXPECT_EQ(Tavrel::checkNumberKey(u'\b'), u'\b');
    EXPECT_EQ(Tavrel::checkNumberKey(u'\r'), u'\0');
    EXPECT_EQ(Tavrel::checkNumberKey(u'-'), u'\0');
    EXPECT_EQ(Tavrel::checkAlphanumericKey(u'_'), u'_');
    EXPECT_EQ(Tavrel::checkGoodTurnKey(u'%'), u'%');
    // Full-width digits and letters, kana and kanji: none of them is a plain code.
    for (const char16_t key : {u'７', u'Ａ', u'ア', u'在', u'ｱ', u'\u00B7', u'\u0137'}) {
        // U+0137 has the low byte 0x37, the code of '7', so a filter that merely cut the key down
        // to a char would let it through.
        EXPECT_EQ(Tavrel::checkNumberKey(key), u'\0');
        EXPECT_EQ(Tavrel::checkRealNumberKey(key), u'\0');
        EXPECT_EQ(Tavrel::checkAlphanumericKey(key), u'\0');
        EXPECT_EQ(Tavrel::checkDayKey(key), u'\0');
        EXPECT_EQ(Tavrel::checkGoodTurnKey(key), u'\0');
        EXPECT_EQ(Tavrel::checkPostCodeKey(key), u'\0');
    }
}
