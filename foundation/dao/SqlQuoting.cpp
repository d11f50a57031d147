/*
 * Turns plain text into parts of an SQL statement, with DoubledQuotes as the one place where
 * quotes are escaped for literals and exact matches.
 */
#include "foundation/dao/SqlQuoting.h"

namespace Tavrel {

UnicodeString DoubledQuotes(const UnicodeString& text)
{
    UnicodeString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return doubled;
}

UnicodeString QuotedSqlText(const UnicodeString& text)
{
    return u'\'' + DoubledQuotes(text) + u'\'';
}

UnicodeString ExactTextMatch(const UnicodeString& column, const UnicodeString& text)
{
    return column + u'=' + QuotedSqlText(text) + QStringLiteral(" COLLATE BINARY");
}

bool IsLikeWildcard(QChar c)
{
    return c == u'*' || c == u'?' || c == u'#' || c == u'[';
}

UnicodeString LiteralLikePattern(const UnicodeString& text)
{
    UnicodeString pattern;
    pattern.reserve(text.size());
    // Each wildcard becomes a class of one character: a[1]* turns into a[[]1][*]. A closing
    // bracket needs none.
    for (const QChar c : text) {
        if (IsLikeWildcard(c))
            pattern += u'[' + UnicodeString(c) + u']';
        else
            pattern += c;
    }
    return pattern;
}

} // namespace Tavrel
