#pragma once
// Names kept in fixed UTF-16 arrays (terminator included). A longer text is cut at the
// limit, never written past it, and never between the halves of a surrogate pair.
#include "platform/vcl/UnicodeString.h"

#include <QStringView>

#include <algorithm>
#include <cstddef>

namespace Tavrel {

// How many units of text fit into an array of `capacity` units with its terminator.
inline qsizetype FixedTextFit(QStringView text, std::size_t capacity)
{
    qsizetype units = std::min<qsizetype>(text.size(), static_cast<qsizetype>(capacity) - 1);
    if (units > 0 && units < text.size() && QChar::isHighSurrogate(text[units - 1].unicode()))
        --units;
    return units;
}

template <std::size_t N>
void StoreFixedText(char16_t (&dest)[N], QStringView text)
{
    static_assert(N > 0);
    const qsizetype units = FixedTextFit(text, N);
    std::fill(std::begin(dest), std::end(dest), u'\0');
    std::copy_n(text.utf16(), units, dest);
}

// The text of a fixed array, up to its terminator or its end.
template <std::size_t N>
UnicodeString FixedTextString(const char16_t (&text)[N])
{
    const auto end = std::find(std::begin(text), std::end(text), u'\0');
    return QString::fromUtf16(text, end - std::begin(text));
}

} // namespace Tavrel
