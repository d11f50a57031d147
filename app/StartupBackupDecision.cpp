/*
 * Decides whether an opening is due for a backup by matching the folder's names against today's
 * date and the project's symbol.
 */
#include "app/StartupBackupDecision.h"

#include <algorithm>

namespace Tavrel {

namespace {

bool IsBackupOf(const UnicodeString& name, const QString& date, const UnicodeString& symbol)
{
    constexpr qsizetype kTimeDigits = 6;
    const qsizetype timeAt = date.size();
    const qsizetype symbolAt = timeAt + kTimeDigits + 1;
    // With "20240131" the time starts at 8 and the symbol at 15, so ABC needs exactly 18
    // characters. The length is compared first, which keeps the at() below within the name.
    if (name.size() != symbolAt + symbol.size() || !name.startsWith(date) || name.at(symbolAt - 1) != u'_')
        return false;
    const QStringView time = QStringView(name).mid(timeAt, kTimeDigits);
    return std::all_of(time.begin(), time.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
           QStringView(name).mid(symbolAt) == symbol;
}

} // namespace

bool IsStartupBackupDue(int interval, const QStringList& backupEntries, const QDate& today, const UnicodeString& symbol)
{
    if (interval != kBackupOncePerDay)
        return true;
    const QString date = today.toString(QStringLiteral("yyyyMMdd"));
    return std::none_of(backupEntries.begin(), backupEntries.end(),
                        [&](const UnicodeString& name) { return IsBackupOf(name, date, symbol); });
}

} // namespace Tavrel
