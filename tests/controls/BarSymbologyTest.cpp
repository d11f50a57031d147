// The encoders on their own: element strings of the symbologies no decoder reads, check
// characters, the UPC conversions and the refusals.
#include "controls/BarcodeSymbology.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace BarcodeSymbology;

// Compares encoder results with element strings, symbol texts and check values worked out by hand,
// so a wrong table entry or checksum shows without drawing anything. A small helper packs code,
// start, stop and check flag into a source and sends it through the general entry point, while
// several Code 128 tests call their encoder directly with a source they own. Refusals and the
// two-of-five family run from tables, one test per row. Symbol lookup and the UPC conversions are
// tested as plain functions.
TBarcodeEncoding Encoded(TBarTypes type, const char* code, bool cd = false, QChar start = u'A',
                         QChar stop = u'A')
{
    TBarcodeSource source{QString::fromUtf8(code), start, stop, cd};
    return Encode(type, source);
}

TEST(BarSymbology, JanWithOrWithoutItsCheckDigitGivesTheSameCode)
{
    const TBarcodeEncoding twelve = Encoded(cbarJAN, "490123456789");
    const TBarcodeEncoding thirteen = Encoded(cbarJAN, "4901234567894");
    ASSERT_TRUE(twelve.IsValid());
    EXPECT_EQ(twelve.Elements, thirteen.Elements);
    EXPECT_EQ(twelve.Symbol, thirteen.Symbol);
    EXPECT_EQ(twelve.Symbol, u"4901234567894");
    // The check digit is reported although the flag is off. With weights 1 and 3 in turn from the
    // left, 24 + 3 x 34 = 126, and 4 more make 130.
    EXPECT_EQ(twelve.CDN, 4);
    EXPECT_EQ(twelve.Elements.size(), 96u);
    // Eight digits make two halves of 4 x 7 elements around a centre of 5. The closing 4 is the
    // three-element guard and one element more, which is also why the long form has 96 and not 95.
    EXPECT_EQ(Encoded(cbarJAN, "4901234").Elements.size(), 3u + 28u + 5u + 28u + 4u);
}

struct Refusal {
    const char* name;
    TBarTypes type;
    const char* code;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.name; }

class BarSymbologyRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(BarSymbologyRefusal, GivesNoElementsNoSymbolAndNoCheckValue)
{
    // The check flag is on, so a refusal must also hold back the check value. It is -1 and not 0,
    // because 0 is a possible check digit.
    const TBarcodeEncoding encoding = Encoded(GetParam().type, GetParam().code, true);
    EXPECT_TRUE(encoding.Elements.empty());
    EXPECT_TRUE(encoding.Symbol.isEmpty());
    EXPECT_EQ(encoding.CDN, -1);
}

// The Code 128 rows use the default start A, which is why the "b" in "Ab" is refused although set
// B has it. A JAN code may bring its own check digit if it is right (4 for 490123456789, so the 0
// here fails), whereas twelve UPC digits are refused.
const Refusal kRefusals[] = {
    {"JanWrongCheckDigit", cbarJAN, "4901234567890"},
    {"JanCheckDigitNotADigit", cbarJAN, "490123456789X"},
    {"JanLetter", cbarJAN, "49012345678A"},
    {"JanElevenDigits", cbarJAN, "49012345678"},
    {"JanFourteenDigits", cbarJAN, "49012345678940"},
    {"Jan8WrongCheckDigit", cbarJAN, "49012340"},
    {"UpcWithItsCheckDigit", cbarUPC, "036000291452"},
    {"UpcLetter", cbarUPC, "0360002914A"},
    {"UpcENumberSystem1", cbarUPC, "1234565"},
    {"UpcEWithoutExpansion", cbarUPC, "0120003"},
    {"Code39LowerCase", cbarCODE39, "abc"},
    {"Code39Star", cbarCODE39, "A*B"},
    {"Nw7Letter", cbarNW7, "12E4"},
    {"ItfLetter", cbarITF, "12A4"},
    {"IndustrialLetter", cbarCTF, "12A4"},
    {"IataLetter", cbarIATA, "1-2"},
    {"MatrixLetter", cbarMATRIX, "1 2"},
    {"NecLetter", cbarNEC, "x"},
    {"Code93LowerCase", cbarCODE93, "test"},
    {"Code93UnclosedShift", cbarCODE93, "TEST<$"},
    {"Code93UnknownShift", cbarCODE93, "TEST<A>"},
    {"Code128UnknownName", cbarCODE128, "AB<NOPE>"},
    {"Code128LowerCaseInSetA", cbarCODE128, "Ab"},
    {"Code128EndsInEscape", cbarCODE128, "AB>"},
    {"Code128OnlyEscape", cbarCODE128, ">"},
    {"Code128EmptyName", cbarCODE128, "AB<>"},
    {"Code128UnclosedEmptyName", cbarCODE128, "AB<"},
};

// The row names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Invalid, BarSymbologyRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarSymbology, Code39CheckCharacter)
{
    const TBarcodeEncoding encoding = Encoded(cbarCODE39, "ABC", true);
    // A, B and C count 10, 11 and 12; the sum 33 is below the modulus 43 and stands for X.
    EXPECT_EQ(encoding.CDN, 33);
    EXPECT_EQ(encoding.Symbol, u"*ABCX*");
    const TBarcodeEncoding plain = Encoded(cbarCODE39, "ABC", false);
    EXPECT_EQ(plain.CDN, -1);
    EXPECT_EQ(plain.Symbol, u"*ABC*");
    // Six characters (*, A, B, C, X, *) of nine elements, each with its gap.
    EXPECT_EQ(encoding.Elements.size(), 6u * 10u);
}

TEST(BarSymbology, CodabarCheckCharacterStandsBeforeTheStop)
{
    const TBarcodeEncoding encoding = Encoded(cbarNW7, "1", true, u'A', u'A');
    // Start and stop count too: 16 + 1 + 16 = 33, and 15 more reach 48, a multiple of 16. The
    // value 15 is the "+".
    EXPECT_EQ(encoding.CDN, 15);
    EXPECT_EQ(encoding.Symbol, u"A1+A");
    EXPECT_EQ(Encoded(cbarNW7, "1", false, u'C', u'D').Symbol, u"C1D");
}

TEST(BarSymbology, InterleavedPadsToAnEvenNumberOfDigits)
{
    const TBarcodeEncoding plain = Encoded(cbarITF, "123", false);
    // Digits are drawn in pairs, so three digits need a leading 0.
    EXPECT_EQ(plain.Symbol, u"0123");
    EXPECT_EQ(plain.CDN, -1);
    const TBarcodeEncoding checked = Encoded(cbarITF, "123", true);
    // The check digit makes the count even here, so no 0 is added. From the right the weights are
    // 3, 1, 3: 9 + 2 + 3 = 14, and 6 completes 20.
    EXPECT_EQ(checked.Symbol, u"1236");
    EXPECT_EQ(checked.CDN, 6);
    // Start, two pairs of ten elements, stop.
    EXPECT_EQ(checked.Elements, "1010" "3012101032" "3032121010" "301");
}

// A row expects cdn -1 where no check digit is added. The IATA row expects one with cd false: 2 x
// 3 + 1 = 7, so 3 completes the ten. The element strings are split by character for reading; the
// compiler joins them.
struct ElementCase {
    const char* name;
    TBarTypes type;
    const char* code;
    bool cd;
    const char* elements;
    const char* symbol;
    int cdn;
};

std::ostream& operator<<(std::ostream& out, const ElementCase& c) { return out << c.name; }

class BarSymbologyElement : public ::testing::TestWithParam<ElementCase> {};

TEST_P(BarSymbologyElement, GivesTheElementStringOfTheStandardTables)
{
    const ElementCase& c = GetParam();
    const TBarcodeEncoding encoding = Encoded(c.type, c.code, c.cd);
    EXPECT_EQ(encoding.Elements, c.elements);
    EXPECT_EQ(encoding.Symbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(encoding.CDN, c.cdn);
}

// Every character is followed by a narrow space, the stop character too.
const ElementCase kElementCases[] = {
    {"Industrial", cbarCTF, "1", false, "303010" "3010101030" "30103" "0", "1", -1},
    {"IndustrialWithCheck", cbarCTF, "1", true, "303010" "3010101030" "1010103030" "30103" "0", "17", 7},
    {"IataAlwaysChecked", cbarIATA, "12", false,
     "1010" "3010101030" "1030101030" "3030101010" "301" "0", "123", 3},
    {"Matrix", cbarMATRIX, "1", false, "301010" "301030" "30101" "0", "1", -1},
    {"MatrixWithCheck", cbarMATRIX, "90", true, "301010" "121210" "103210" "301030" "30101" "0", "901", 1},
    {"Nec", cbarNEC, "0", false, "3030" "321010" "123" "0", "0", -1},
    {"NecAllDigits", cbarNEC, "0123456789", false,
     "3030" "321010" "101230" "103030" "103210" "121030" "121210" "123010" "301030" "301210" "303010"
     "123" "0",
     "0123456789", -1},
};

INSTANTIATE_TEST_SUITE_P(TwoOfFive, BarSymbologyElement, ::testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarSymbology, CustomerBarcodeLettersTakeTwoPositions)
{
    const TBarcodeEncoding encoding = Encoded(cbarCUSTOMER, "ABC");
    // CC1 and the digit 0, 1, 2 for the letters, then fourteen fillers (CC4).
    std::string expected = "007030";
    // Each string is one letter in two positions: 306020 is CC1, followed by 702020, 707020 or
    // 703060 for the digit 0, 1 or 2.
    for (const char* letter : {"306020702020", "306020707020", "306020703060"})
        expected += letter;
    // Three letters fill six of the twenty positions, which leaves fourteen.
    for (int i = 0; i < 14; ++i)
        expected += "203060";
    // s = 3 x 11 + 0 + 1 + 2 + 14 x 14 = 232; 19 - 232 mod 19 = 15, CC5.
    expected += "602030";
    expected += "307000";
    EXPECT_EQ(encoding.Elements, expected);
    EXPECT_EQ(encoding.CDN, 15);
    // The text is padded to twenty characters, not positions, hence 17 spaces. The last space is
    // the check character: CC5 has no printable form, unlike the hyphen and the "6" in the next
    // two tests.
    EXPECT_EQ(encoding.Symbol, QStringLiteral("ABC") + QString(17, u' ') + u' ');
}

TEST(BarSymbology, CustomerBarcodeLetterInTheLastPositionBecomesAFiller)
{
    const TBarcodeEncoding encoding = Encoded(cbarCUSTOMER, "1234567890123456789A");
    // 19 digits summing to 90 and one filler: 104; 19 - 104 mod 19 = 10, the hyphen.
    EXPECT_EQ(encoding.CDN, 10);
    // The symbol text keeps the "A" although the bars hold a filler in its place.
    EXPECT_EQ(encoding.Symbol, u"1234567890123456789A-");
    // Stepping back over the stop (6) and two characters (12) reaches the twentieth position and
    // the check character.
    const std::string lastTwo = encoding.Elements.substr(encoding.Elements.size() - 6 - 12, 12);
    EXPECT_EQ(lastTwo, "203060" "207020"); // CC4, then the hyphen as check character
}

TEST(BarSymbology, CustomerBarcodeSkipsCharactersOutsideItsSet)
{
    // The code is padded to twenty characters before it is read, so "a" takes a
    // character but writes nothing: 1, 2 and seventeen fillers (s = 241, check 6).
    const TBarcodeEncoding skipped = Encoded(cbarCUSTOMER, "1a2");
    EXPECT_EQ(skipped.Elements.size(), 6u + 19u * 6u + 6u + 6u);
    // Offset 6 skips the start; the patterns of 1 and 2 follow each other with no gap for the "a".
    EXPECT_EQ(skipped.Elements.substr(6, 12), "707020" "703060");
    EXPECT_EQ(skipped.Symbol, QStringLiteral("1a2") + QString(17, u' ') + u'6');
}

TEST(BarSymbology, Code128NamesAndEscapes)
{
    TBarcodeSource source{QStringLiteral("A<FNC1>b"), u'B', u'A', false};
    const TBarcodeEncoding encoding = Make_CODE128(source);
    // Start, three tokens, check value and the stop with its final bar.
    EXPECT_EQ(encoding.Elements.size(), 6u + 3u * 6u + 6u + 7u);
    // (104 + 33 x 1 + 102 x 2 + 66 x 3) mod 103 = 24, "8" in set B.
    EXPECT_EQ(encoding.CDN, 24);
    // The symbol text begins with the start character and ends with the check character.
    EXPECT_EQ(encoding.Symbol, u"BA<FNC1>b8");

    TBarcodeSource digits{QStringLiteral("12"), u'C', u'A', false};
    // Bare digits are refused in set C, whose values have two-digit names; the pair has to be
    // written as a name in angle brackets.
    EXPECT_FALSE(Make_CODE128(digits).IsValid());
    TBarcodeSource pair{QStringLiteral("<12>"), u'C', u'A', false};
    const TBarcodeEncoding named = Make_CODE128(pair);
    ASSERT_TRUE(named.IsValid());
    // (105 + 12) mod 103 = 14, shown as a name in set C.
    EXPECT_EQ(named.Symbol, u"C<12><14>");
}

TEST(BarSymbology, Code128StartDIsCorrectedToA)
{
    TBarcodeSource source{QStringLiteral("AB"), u'D', u'A', false};
    EXPECT_TRUE(Make_CODE128(source).IsValid());
    // The encoder writes the corrected start back into the caller's source, so the source must be
    // a variable that can be read afterwards.
    EXPECT_EQ(source.StartChar, u'A');
}

TEST(BarSymbology, Code128ShowsAngleBracketsOfTheCheckValueDoubled)
{
    // (104 + 27) mod 103 = 28: the code ";" (27) in set B has the check value "<" (28).
    TBarcodeSource source{QStringLiteral(";"), u'B', u'A', false};
    // A single "<" would read as the opening of a name, so the character itself is written twice.
    EXPECT_EQ(Make_CODE128(source).Symbol, u"B;<<");
}

TEST(BarSymbology, SearchCodeFindsNamesOfEachSet)
{
    // The result is the code value, or -1 if the set lacks the name. Set A starts at the space, so
    // "_" is 95 - 32 = 63 and NUL follows at 64; lower case exists only in set B.
    EXPECT_EQ(SearchCode(code128SetA, QStringLiteral("NUL")), 64);
    EXPECT_EQ(SearchCode(code128SetA, QStringLiteral("_")), 63);
    EXPECT_EQ(SearchCode(code128SetA, QStringLiteral("a")), -1);
    EXPECT_EQ(SearchCode(code128SetB, QStringLiteral("DEL")), 95);
    EXPECT_EQ(SearchCode(code128SetB, QStringLiteral("CODEA")), 101);
    EXPECT_EQ(SearchCode(code128SetC, QStringLiteral("07")), 7);
    EXPECT_EQ(SearchCode(code128SetC, QStringLiteral("7")), -1);
    EXPECT_EQ(SearchCode(code128SetC, QStringLiteral("FNC1")), 102);
}

TEST(BarSymbology, Code93ShiftTokensAndCheckCharacters)
{
    const TBarcodeEncoding encoding = Encoded(cbarCODE93, "TEST<$>");
    ASSERT_TRUE(encoding.IsValid());
    EXPECT_EQ(encoding.Symbol, u"(TEST<$>AM)");
    // Both check values share one number, C + 100 x K. With T 29, E 14, S 28 and <$> 43, C is 386
    // mod 47 = 10 (A) and K is 539 mod 47 = 22 (M).
    EXPECT_EQ(encoding.CDN, 10 + 100 * 22);
    // Start, five characters, C, K, and the stop with its final bar.
    EXPECT_EQ(encoding.Elements.size(), 6u + 7u * 6u + 7u);
}

struct UpcConversion {
    const char* upcE;
    const char* upcA;
};

TEST(BarSymbology, UpcConversionsGoBothWays)
{
    // The last digit of the short form selects where the zeros go: 0123451 gives 0 12 1 0000 345,
    // 0654323 gives 0 654 00000 32, 0123414 gives 0 1234 00000 1 and 0987659 gives 0 98765 0000 9.
    const UpcConversion conversions[] = {
        {"0123450", "01200000345"}, {"0123451", "01210000345"}, {"0123452", "01220000345"},
        {"0654323", "06540000032"}, {"0123414", "01234000001"}, {"0987659", "09876500009"},
    };
    for (const UpcConversion& c : conversions) {
        EXPECT_EQ(UPCE2A(QString::fromUtf8(c.upcE)), QString::fromUtf8(c.upcA)) << c.upcE;
        EXPECT_EQ(UPCA2E(QString::fromUtf8(c.upcA)), QString::fromUtf8(c.upcE)) << c.upcA;
    }
    // No run of zeros can be left out here, so there is no short form; the next two fail on a
    // number system other than 0.
    EXPECT_TRUE(UPCA2E(QStringLiteral("01234567890")).isEmpty());
    EXPECT_TRUE(UPCA2E(QStringLiteral("11200000345")).isEmpty());
    EXPECT_TRUE(UPCE2A(QStringLiteral("1123450")).isEmpty());
    EXPECT_TRUE(UPCE2A(QStringLiteral("012345")).isEmpty());
    // Expanded by the rule for a last digit of 3, this would give 01200000000, the same number as
    // 0120000, so it is refused.
    EXPECT_TRUE(UPCE2A(QStringLiteral("0120003")).isEmpty());
}

TEST(BarSymbology, UpcEGetsTheCheckDigitOfItsExpansion)
{
    const TBarcodeEncoding e = Encoded(cbarUPC, "0123450");
    const TBarcodeEncoding a = Encoded(cbarUPC, "01200000345");
    // The check digit comes from the long form: 3 x (2 + 3 + 5) + 1 + 4 = 35, so 5.
    EXPECT_EQ(e.CDN, a.CDN);
    EXPECT_EQ(e.Symbol, u"01234505");
    EXPECT_EQ(a.Symbol, u"012000003455");
    // Only six of the digits are drawn, at seven elements each; the leading 0 and the check digit
    // have no bars of their own.
    EXPECT_EQ(e.Elements.size(), 3u + 42u + 7u);
    EXPECT_EQ(a.Elements.size(), 96u);
}

} // namespace
