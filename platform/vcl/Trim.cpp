/*
 * Finds the first character to keep and the end of the kept range, then copies that range; the
 * source text is not changed.
 */
#include "platform/vcl/Trim.h"

namespace vcl {

namespace {

bool IsTrimmed(QChar c)
{
    return c.unicode() <= u' ';
}

qsizetype FirstKept(const UnicodeString& text)
{
    qsizetype start = 0;
    while (start < text.size() && IsTrimmed(text[start]))
        ++start;
    return start;
}

qsizetype EndKept(const UnicodeString& text, qsizetype start)
{
    qsizetype end = text.size();
    // Stopping at start keeps the length from going negative: for three blanks start and end are
    // both 3, giving an empty text.
    while (end > start && IsTrimmed(text[end - 1]))
        --end;
    return end;
}

} // namespace

UnicodeString Trim(const UnicodeString& text)
{
    const qsizetype start = FirstKept(text);
    return text.mid(start, EndKept(text, start) - start);
}

UnicodeString TrimLeft(const UnicodeString& text)
{
    return text.mid(FirstKept(text));
}

UnicodeString TrimRight(const UnicodeString& text)
{
    return text.left(EndKept(text, 0));
}

} // namespace vcl
