/*
 * Swaps line breaks by plain text replacement in both directions, and filters a number's
 * characters before converting them.
 */
#include "model/CellText.h"

#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Tavrel {

namespace {
const UnicodeString kStoredBreak = QStringLiteral("\\r\\n");
const UnicodeString kLineBreak = QStringLiteral("\r\n");
} // namespace

UnicodeString EscapeLineBreaks(const UnicodeString& text)
{
    // QString's replace edits in place, so it runs on a copy.
    return UnicodeString(text).replace(kLineBreak, kStoredBreak);
}

UnicodeString RestoreLineBreaks(const UnicodeString& stored)
{
    return UnicodeString(stored).replace(kStoredBreak, kLineBreak);
}

nsLong WholeNumberFromCell(const std::string& cell)
{
    if (cell.empty() || cell.size() > 32)
        return {};
    std::string digits;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == ',')
            continue;
        // The position is the cell's own: "-1,234" gives -1234, but ",-5" gives unset.
        if ((c == '-' && i == 0) || (c >= '0' && c <= '9'))
            digits += c;
        else
            return {};
    }
    if (digits.empty() || digits == "-")
        return {}; // only commas or a sign: no number at all
    // Digits too many for 64 bits make strtoll return its nearest limit, which the clamp then
    // narrows: "9999999999" gives 2147483647, as do 30 nines.
    const long long v = std::strtoll(digits.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace Tavrel
