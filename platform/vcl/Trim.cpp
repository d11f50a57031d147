#include "platform/vcl/Trim.h"

namespace vcl {

namespace {

bool isTrimmed(QChar c)
{
    return c.unicode() <= u' ';
}

qsizetype firstKept(const UnicodeString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isTrimmed(text[start]))
        ++start;
    return start;
}

qsizetype endKept(const UnicodeString& text, qsizetype start)
{
    qsizetype end = text.size();
    while (end > start && isTrimmed(text[end - 1]))
        --end;
    return end;
}

} // namespace

UnicodeString Trim(const UnicodeString& text)
{
    const qsizetype start = firstKept(text);
    return text.mid(start, endKept(text, start) - start);
}

UnicodeString TrimLeft(const UnicodeString& text)
{
    return text.mid(firstKept(text));
}

UnicodeString TrimRight(const UnicodeString& text)
{
    return text.left(endKept(text, 0));
}

} // namespace vcl
