/*
 * Builds text fragments for WHERE clauses, passing each value through QuotedSqlText.
 */
#include "model/SqlConditions.h"

#include "foundation/dao/SqlQuoting.h"
#include "platform/vcl/Format.h"

#include <QStringList>

namespace Tavrel {

// The column goes in unquoted, so it must be a name chosen by the program, never typed text.
UnicodeString DateRangeCondition(const UnicodeString& column, const UnicodeString& from, const UnicodeString& to)
{
    if (!from.isEmpty() && !to.isEmpty())
        return vcl::Format(u"%s BETWEEN %s AND %s", column, QuotedSqlText(from), QuotedSqlText(to));
    if (!from.isEmpty())
        return vcl::Format(u"%s >= %s", column, QuotedSqlText(from));
    if (!to.isEmpty())
        return vcl::Format(u"%s <= %s", column, QuotedSqlText(to));
    return {};
}

// Order and duplicates are kept; an empty vector gives empty text, which the caller must handle
// before writing IN ().
UnicodeString QuotedSqlList(const std::vector<UnicodeString>& texts)
{
    QStringList quoted;
    for (const UnicodeString& text : texts)
        quoted << QuotedSqlText(text);
    return quoted.join(u',');
}

} // namespace Tavrel
