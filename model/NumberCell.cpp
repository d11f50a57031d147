/*
 * Reads a database text cell as a whole number in one pass over its characters, giving an unset
 * value for malformed text: "-1,234" gives -1234, "12a" gives unset.
 */
#include "model/NumberCell.h"

#include <algorithm>
#include <cstdint>

namespace Tavrel {

nsLong NumberCell(const std::string& text)
{
    if (text.empty() || text.size() > 32)
        return {};
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    long long value = 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == ',')
            continue;
        if (ch < '0' || ch > '9')
            return {};
        digits = true;
        // Capping after each digit keeps the product far inside 64 bits, even for 32 digits.
        value = std::min<long long>(value * 10 + (ch - '0'), INT32_MAX);
    }
    if (!digits)
        return {};
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace Tavrel
