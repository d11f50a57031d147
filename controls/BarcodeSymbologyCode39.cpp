// Code 39 and Codabar (NW-7): two-width symbologies, one narrow space after each character.
#include "controls/BarcodeSymbology.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace BarcodeSymbology {
namespace {

// A character's position here is its value, which both indexes kCode39Wide and counts in the check
// sum, so the two tables must keep the same order.
constexpr std::u16string_view kCode39Chars = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Nine elements (bar, space ... bar) per character, first element in the highest bit,
// a set bit for a wide element.
constexpr std::array<std::uint16_t, 43> kCode39Wide = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, // 0-9
    0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, // A-J
    0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, // K-T
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0,                             // U-Z
    0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A,                      // - . space $ / + %
};
// The star frames the symbol and has no value: it stays out of kCode39Chars, so a '*' inside the
// data is rejected.
constexpr std::uint16_t kCode39Star = 0x094;

// Values 0 to 15 are data characters and can be check characters; the letters A to D, 16 to 19,
// serve as start and stop.
constexpr std::u16string_view kCodabarChars = u"0123456789-$:/.+ABCD";

// Seven elements (bar, space ... bar) per character, as above.
constexpr std::array<std::uint16_t, 20> kCodabarWide = {
    0x003, 0x006, 0x009, 0x060, 0x012, 0x042, 0x021, 0x024, 0x030, 0x048, // 0-9
    0x00C, 0x018, 0x045, 0x051, 0x054, 0x015, 0x01A, 0x029, 0x00B, 0x00E, // - $ : / . + A B C D
};

// The elements of one character followed by the narrow gap to the next one.
std::string TwoWidthCharacter(std::uint16_t wide, int count)
{
    // 0x034 with count 9 has the bits 000110100, giving 101230301 and then the gap 0. The count
    // must be odd, so that the last element is a bar and the gap does not meet another space.
    std::string elements;
    for (int i = 0; i < count; ++i) {
        const bool isWide = (wide >> (count - 1 - i)) & 1U;
        const bool isBar = i % 2 == 0;
        elements += isBar ? (isWide ? '3' : '1') : (isWide ? '2' : '0');
    }
    return elements + '0';
}

int ValueIn(std::u16string_view set, QChar c)
{
    const auto at = set.find(c.unicode());
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

TBarcodeEncoding Make_CODE39(const TBarcodeSource& source)
{
    std::string elements = TwoWidthCharacter(kCode39Star, 9);
    int sum = 0;
    for (const QChar c : source.Code) {
        const int value = ValueIn(kCode39Chars, c);
        if (value < 0)
            return {};
        sum += value;
        elements += TwoWidthCharacter(kCode39Wide[static_cast<std::size_t>(value)], 9);
    }
    TBarcodeEncoding result;
    result.Symbol = u'*' + source.Code;
    if (source.CD) {
        // "AB" sums to 10 + 11 = 21, so the check character is L, value 21. The stars do not
        // count.
        const int check = sum % 43;
        elements += TwoWidthCharacter(kCode39Wide[static_cast<std::size_t>(check)], 9);
        result.Symbol += QChar(kCode39Chars[static_cast<std::size_t>(check)]);
        result.CDN = check;
    }
    elements += TwoWidthCharacter(kCode39Star, 9);
    result.Symbol += u'*';
    result.Elements = elements;
    return result;
}

TBarcodeEncoding Make_NW7(const TBarcodeSource& source)
{
    const int start = ValueIn(kCodabarChars, source.StartChar);
    const int stop = ValueIn(kCodabarChars, source.StopChar);
    // One comparison turns away both a character outside the set (-1) and a data character such as
    // '5' given as start or stop.
    if (start < 16 || stop < 16)
        return {};
    std::string elements = TwoWidthCharacter(kCodabarWide[static_cast<std::size_t>(start)], 7);
    // Unlike the stars of Code 39, the start and stop letters count in the sum.
    int sum = start + stop;
    for (const QChar c : source.Code) {
        const int value = ValueIn(kCodabarChars, c);
        if (value < 0)
            return {};
        sum += value;
        elements += TwoWidthCharacter(kCodabarWide[static_cast<std::size_t>(value)], 7);
    }
    TBarcodeEncoding result;
    result.Symbol = source.StartChar + source.Code;
    if (source.CD) {
        // Brings the whole sum to a multiple of 16: A, 12, B gives 16 + 1 + 2 + 17 = 36, remainder
        // 4, check 12, shown as ':'. The result stays within 0 to 15, so it is never a start or
        // stop letter.
        const int check = sum % 16 == 0 ? 0 : 16 - sum % 16;
        elements += TwoWidthCharacter(kCodabarWide[static_cast<std::size_t>(check)], 7);
        result.Symbol += QChar(kCodabarChars[static_cast<std::size_t>(check)]);
        result.CDN = check;
    }
    elements += TwoWidthCharacter(kCodabarWide[static_cast<std::size_t>(stop)], 7);
    result.Symbol += source.StopChar;
    result.Elements = elements;
    return result;
}

} // namespace BarcodeSymbology
