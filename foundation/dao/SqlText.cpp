/*
 * Builds a quoted SQL literal from a copy, leaving the caller's text unchanged.
 */
#include "foundation/dao/SqlText.h"

namespace Tavrel {

UnicodeString QuotedSqlText(const UnicodeString& text)
{
    UnicodeString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

} // namespace Tavrel
