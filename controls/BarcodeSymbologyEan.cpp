// JAN (EAN-13, EAN-8) and UPC (UPC-A, UPC-E of number system 0) with their conversions.
#include "controls/BarcodeSymbology.h"

#include <array>
#include <string_view>

namespace BarcodeSymbology {
namespace {

// Left-hand odd (set A) patterns; set C is their complement and set B set C reversed.
constexpr std::array<std::string_view, 10> kSetA = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

// Parity of digits 2 to 7 of an EAN-13 code by its first digit (A odd, B even).
constexpr std::array<std::string_view, 10> kEan13Parity = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

// Parity of the six UPC-E digits of number system 0 by the check digit.
constexpr std::array<std::string_view, 10> kUpcEParity = {
    "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
    "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB",
};

int DigitAt(const UnicodeString& text, qsizetype index)
{
    // Expects a digit at the index; Make_JAN and Make_UPC test with AllDigits before they come
    // here.
    return text[index].unicode() - u'0';
}

std::string Pattern(char set, int digit)
{
    // Digit 0 is 0001101 in set A, 1110010 in set C and 0100111 in set B.
    std::string a(kSetA[static_cast<std::size_t>(digit)]);
    if (set == 'A')
        return a;
    std::string c;
    for (const char m : a)
        c += m == '0' ? '1' : '0';
    if (set == 'C')
        return c;
    return std::string(c.rbegin(), c.rend());
}

} // namespace

TBarcodeEncoding Make_JAN(const TBarcodeSource& source)
{
    UnicodeString digits = source.Code;
    int givenCheck = -1;
    switch (digits.size()) {
    case 7:
    case 12:
        break;
    case 8:
    case 13: {
        // The given check digit leaves the text before AllDigits runs, so it has to be tested here
        // on its own.
        const QChar last = digits.back();
        if (last < u'0' || last > u'9')
            return {};
        givenCheck = last.unicode() - u'0';
        digits.chop(1);
        break;
    }
    default:
        return {};
    }
    if (!AllDigits(digits))
        return {};
    const int check = EanCheckDigit(digits);
    // A supplied check digit is compared, never corrected; with 7 or 12 digits there is none to
    // compare and -1 skips the test.
    if (givenCheck >= 0 && givenCheck != check)
        return {};
    digits += QChar(u'0' + check);

    std::string elements = "101";
    if (digits.size() == 13) {
        // The first of the 13 digits gets no bars: it shows only in the choice of set A or B for
        // the next six. With a first digit 4, ABAABB, the third digit is drawn from set B.
        const std::string_view parity = kEan13Parity[static_cast<std::size_t>(DigitAt(digits, 0))];
        for (int i = 1; i <= 6; ++i)
            elements += Pattern(parity[static_cast<std::size_t>(i - 1)], DigitAt(digits, i));
        elements += "01010";
        for (int i = 7; i <= 12; ++i)
            elements += Pattern('C', DigitAt(digits, i));
    } else {
        for (int i = 0; i < 4; ++i)
            elements += Pattern('A', DigitAt(digits, i));
        elements += "01010";
        for (int i = 4; i < 8; ++i)
            elements += Pattern('C', DigitAt(digits, i));
    }
    elements += "1010";
    return {elements, digits, check};
}

TBarcodeEncoding Make_UPC(const TBarcodeSource& source)
{
    const UnicodeString& code = source.Code;
    if ((code.size() != 11 && code.size() != 7) || !AllDigits(code))
        return {};
    // The check digit of a short code is that of its long form, hence the expansion first. A
    // 7-digit code that does not start with 0 or has no long form ends here.
    const UnicodeString upcA = code.size() == 7 ? UPCE2A(code) : code;
    if (upcA.isEmpty())
        return {};
    const int check = EanCheckDigit(upcA);
    const UnicodeString symbol = code + QChar(u'0' + check);

    std::string elements = "101";
    if (code.size() == 11) {
        for (int i = 0; i < 6; ++i)
            elements += Pattern('A', DigitAt(code, i));
        elements += "01010";
        for (int i = 6; i < 11; ++i)
            elements += Pattern('C', DigitAt(code, i));
        elements += Pattern('C', check);
        elements += "1010";
    } else {
        // Neither the leading 0 nor the check digit is drawn: the check digit only picks the
        // parity of the six digits between them.
        const std::string_view parity = kUpcEParity[static_cast<std::size_t>(check)];
        for (int i = 1; i <= 6; ++i)
            elements += Pattern(parity[static_cast<std::size_t>(i - 1)], DigitAt(code, i));
        elements += "0101010";
    }
    return {elements, symbol, check};
}

UnicodeString UPCE2A(const UnicodeString& text)
{
    if (text.size() != 7 || text[0] != u'0')
        return {};
    // t(n) is the n-th character counted from 1.
    const auto t = [&](int n) { return text[n - 1]; };
    const auto range = [&](int from, int to) { return text.mid(from - 1, to - from + 1); };
    // The last digit tells where the zeros were taken out: 0123456 gives 01234500006, 0123454
    // gives 01234000005, 0123453 gives 01230000045 and 0123451 gives 01210000345. The extra tests
    // turn down a second spelling of the same number: 0123405 would also give 01234000005.
    const QChar t7 = t(7);
    if (t7 >= u'5' && t7 <= u'9' && t(6) != u'0')
        return range(1, 6) + QStringLiteral("0000") + t7;
    if (t7 == u'4' && t(5) != u'0')
        return range(1, 5) + QStringLiteral("00000") + t(6);
    if (t7 == u'3' && t(4) >= u'3' && t(4) <= u'9')
        return range(1, 4) + QStringLiteral("00000") + t(5) + t(6);
    if (t7 == u'0' || t7 == u'1' || t7 == u'2')
        return range(1, 3) + t7 + QStringLiteral("0000") + range(4, 6);
    return {};
}

UnicodeString UPCA2E(const UnicodeString& text)
{
    if (text.size() != 11 || text[0] != u'0')
        return {};
    const auto a = [&](int n) { return text[n - 1]; };
    const auto range = [&](int from, int to) { return text.mid(from - 1, to - from + 1); };
    const auto zeros = [&](int from, int to) {
        for (int n = from; n <= to; ++n)
            if (a(n) != u'0')
                return false;
        return true;
    };
    // Each branch undoes one in UPCE2A, so a change in either has to be made in both: 01234500006
    // returns to 0123456. The check digit is not part of either form.
    if (zeros(7, 10) && a(6) != u'0' && a(11) >= u'5' && a(11) <= u'9')
        return range(1, 6) + a(11);
    if (zeros(6, 10) && a(5) != u'0')
        return range(1, 5) + a(11) + u'4';
    if (zeros(5, 9) && a(4) >= u'3' && a(4) <= u'9')
        return range(1, 4) + a(10) + a(11) + u'3';
    // Here the fourth digit moves to the end: 01210000345 becomes 0123451.
    if (zeros(5, 8) && (a(4) == u'0' || a(4) == u'1' || a(4) == u'2'))
        return range(1, 3) + range(9, 11) + a(4);
    // There is no short form, as the zeros are not where one needs them.
    return {};
}

} // namespace BarcodeSymbology
