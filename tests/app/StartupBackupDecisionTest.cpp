/*
 * Runs a table of cases through IsStartupBackupDue, which works out from an interval, the backup
 * folder's entry names, a day and a project name whether a backup is due.
 */
#include "app/StartupBackupDecision.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupBackupDecision, OnceADayCountsOnlyTodaysBackupOfTheSameProject)
{
    const QDate today(2026, 12, 13);
    // With interval 1, an entry settles the day only when 14 digits starting with that day, an
    // underscore and the exact project name make up its name: 20261213093000_ABC counts,
    // 2026121309300_ABC has 13 digits and does not.
    const struct {
        const char* name;
        int interval;
        QStringList entries;
        QDate day;
        bool due;
    } cases[] = {
        {"today's backup of ABC", 1, {QStringLiteral("20261213093000_ABC")}, today, false},
        {"the next day", 1, {QStringLiteral("20261213093000_ABC")}, today.addDays(1), true},
        {"today's backup of XABC", 1, {QStringLiteral("20261213093000_XABC")}, today, true},
        {"today's backup of ABCD", 1, {QStringLiteral("20261213093000_ABCD")}, today, true},
        {"not a time after the date", 1, {QStringLiteral("20261213_x_ABC"), QStringLiteral("2026121309300_ABC")}, today, true},
        {"among other entries", 1, {QStringLiteral("item.dat"), QStringLiteral("20261212235959_ABC"), QStringLiteral("20261213000000_ABC")}, today, false},
        {"empty backup folder", 1, {}, today, true},
        {"every opening", 0, {QStringLiteral("20261213093000_ABC")}, today, true},
        {"any other interval", 2, {QStringLiteral("20261213093000_ABC")}, today, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tavrel::IsStartupBackupDue(c.interval, c.entries, c.day, QStringLiteral("ABC")), c.due);
    }
}

} // namespace
