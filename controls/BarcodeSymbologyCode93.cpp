// Code 93 with its four shift characters and the two check characters C and K.
#include "controls/BarcodeSymbology.h"

#include <array>
#include <string_view>
#include <vector>

namespace BarcodeSymbology {
namespace {

// Positions are the values 0 to 42; kShifts carries on from 43, and kCode93Widths follows the same
// order.
constexpr std::u16string_view kChars = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// The shift characters are written "<$>", "<%>", "</>" and "<+>" (values 43 to 46).
constexpr std::u16string_view kShifts = u"$%/+";

// Bar and space widths in modules (bar first) of the values 0 to 46.
constexpr std::array<std::string_view, 47> kCode93Widths = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211",
};

std::string Code93Pattern(int value)
{
    return ElementsOfWidths(kCode93Widths[static_cast<std::size_t>(value)]);
}

int CheckValue(const std::vector<int>& values, int maxWeight)
{
    int sum = 0;
    int weight = 1;
    // Weights run from the last value backwards and restart at 1 after maxWeight. For the values
    // 10, 11 the sum is 11 * 1 + 10 * 2 = 31.
    for (auto i = values.size(); i > 0; --i) {
        sum += values[i - 1] * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

UnicodeString Shown(int value)
{
    if (value < 43)
        return QChar(kChars[static_cast<std::size_t>(value)]);
    // The same three-character form that the input uses.
    return QStringLiteral("<") + QChar(kShifts[static_cast<std::size_t>(value - 43)]) + u'>';
}

} // namespace

TBarcodeEncoding Make_CODE93(const TBarcodeSource& source)
{
    const UnicodeString& code = source.Code;
    std::vector<int> values;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // A '<' can only open a shift, as it has no value of its own. "A<$>" becomes 10, 43; a
        // missing '>' or an unknown middle character gives the empty result.
        if (c == u'<') {
            if (i + 2 >= code.size() || code[i + 2] != u'>')
                return {};
            const auto shift = kShifts.find(code[i + 1].unicode());
            if (shift == std::u16string_view::npos)
                return {};
            values.push_back(43 + static_cast<int>(shift));
            i += 2;
            continue;
        }
        const auto at = kChars.find(c.unicode());
        if (at == std::u16string_view::npos)
            return {};
        values.push_back(static_cast<int>(at));
    }
    // K also covers C, so C must be in the list before K is worked out. For "A", C is 10 and K is
    // 10 * 1 + 10 * 2 = 30.
    const int c = CheckValue(values, 20);
    values.push_back(c);
    const int k = CheckValue(values, 15);

    std::string elements = "101070";
    for (const int value : values)
        elements += Code93Pattern(value);
    elements += Code93Pattern(k);
    elements += "1010701";
    // Both checks fit one number since C stays below 47: C 10 and K 30 give 3010.
    return {elements, u'(' + code + Shown(c) + Shown(k) + u')', c + 100 * k};
}

} // namespace BarcodeSymbology
