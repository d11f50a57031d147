/*
 * Builds the texts an import shows for a failed run and for the rows it left out.
 */
#include "model/exchange/ImportRefusal.h"

#include <QStringList>

namespace Tavrel {

UnicodeString ImportFailureReason(const vcl::FailureWatch& since, const UnicodeString& words)
{
    const UnicodeString reason = since.Reason();
    if (words.isEmpty() || reason.isEmpty())
        return words + reason;
    return words + u'\n' + reason;
}

UnicodeString RefusalLines(const std::vector<ImportRefusal>& refused)
{
    QStringList list;
    // simplified() turns tabs and line breaks inside the reason into single spaces, which keeps
    // each row on one line.
    for (const ImportRefusal& row : refused)
        list << vcl::Format(u"%d行目\t%s\t%s", row.Line, row.Goods, row.Reason.simplified());
    return list.join(u'\n');
}

} // namespace Tavrel
