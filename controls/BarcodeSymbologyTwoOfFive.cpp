// The 2 of 5 family: Interleaved, Industrial, IATA, Matrix and NEC 2 of 5.
#include "controls/BarcodeSymbology.h"

#include <array>
#include <string_view>

namespace BarcodeSymbology {
namespace {

// Narrow (n) and wide (w) elements of each digit.
constexpr std::array<std::string_view, 10> kTwoOfFive = {
    "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn",
};
constexpr std::array<std::string_view, 10> kNecTwoOfFive = {
    "wwnnn", "nnnww", "nnwnw", "nnwwn", "nwnnw", "nwnwn", "nwwnn", "wnnnw", "wnnwn", "wnwnn",
};

char Bar(char width) { return width == 'w' ? '3' : '1'; }
char Space(char width) { return width == 'w' ? '2' : '0'; }

std::string_view PatternOf(const std::array<std::string_view, 10>& table, QChar digit)
{
    return table[static_cast<std::size_t>(digit.unicode() - u'0')];
}

// The digits with the check digit appended when wanted; empty when a character is no digit.
struct CheckedDigits {
    UnicodeString Digits;
    int Check = -1;
};

bool WithCheck(const UnicodeString& code, bool appendCheck, CheckedDigits& out)
{
    if (!AllDigits(code))
        return false;
    out.Digits = code;
    if (appendCheck) {
        out.Check = EanCheckDigit(code);
        out.Digits += QChar(u'0' + out.Check);
    }
    return true;
}

// Industrial and IATA 2 of 5: all five elements of a digit are bars, each with a gap.
std::string BarsOnly(std::string_view pattern)
{
    std::string elements;
    for (const char width : pattern) {
        elements += Bar(width);
        elements += '0';
    }
    return elements;
}

// Matrix and NEC 2 of 5: bar, space, bar, space, bar, then the gap.
std::string BarsAndSpaces(std::string_view pattern)
{
    std::string elements;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        elements += i % 2 == 0 ? Bar(pattern[i]) : Space(pattern[i]);
    return elements + '0';
}

enum class Layout { BarsOnly, BarsAndSpaces };

TBarcodeEncoding Discrete(const TBarcodeSource& source, bool appendCheck, std::string_view start,
                          std::string_view stop, const std::array<std::string_view, 10>& table,
                          Layout layout)
{
    CheckedDigits checked;
    if (!WithCheck(source.Code, appendCheck, checked))
        return {};
    std::string elements(start);
    for (const QChar digit : checked.Digits) {
        const std::string_view pattern = PatternOf(table, digit);
        elements += layout == Layout::BarsOnly ? BarsOnly(pattern) : BarsAndSpaces(pattern);
    }
    // The stop character is followed by its gap like every other character.
    elements += stop;
    elements += '0';
    return {elements, checked.Digits, checked.Check};
}

} // namespace

TBarcodeEncoding Make_ITF(const TBarcodeSource& source)
{
    if (!AllDigits(source.Code))
        return {};
    UnicodeString digits = source.Code;
    if ((digits.size() + (source.CD ? 1 : 0)) % 2 != 0)
        digits.prepend(u'0');
    int check = -1;
    if (source.CD) {
        check = EanCheckDigit(digits);
        digits += QChar(u'0' + check);
    }
    std::string elements = "1010";
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const std::string_view bars = PatternOf(kTwoOfFive, digits[i]);
        const std::string_view spaces = PatternOf(kTwoOfFive, digits[i + 1]);
        for (std::size_t k = 0; k < 5; ++k) {
            elements += Bar(bars[k]);
            elements += Space(spaces[k]);
        }
    }
    elements += "301";
    return {elements, digits, check};
}

TBarcodeEncoding Make_CTF(const TBarcodeSource& source)
{
    return Discrete(source, source.CD, "303010", "30103", kTwoOfFive, Layout::BarsOnly);
}

TBarcodeEncoding Make_IATA(const TBarcodeSource& source)
{
    // IATA 2 of 5 always carries its check digit.
    return Discrete(source, true, "1010", "301", kTwoOfFive, Layout::BarsOnly);
}

TBarcodeEncoding Make_MATRIX(const TBarcodeSource& source)
{
    return Discrete(source, source.CD, "301010", "30101", kTwoOfFive, Layout::BarsAndSpaces);
}

TBarcodeEncoding Make_NEC(const TBarcodeSource& source)
{
    return Discrete(source, source.CD, "3030", "123", kNecTwoOfFive, Layout::BarsAndSpaces);
}

} // namespace BarcodeSymbology
