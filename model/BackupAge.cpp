/*
 * Converts between date-times and serial days, and grades a backup by the difference of two
 * whole-day numbers, the clock's minus the stored one's. The time of day therefore does not count:
 * a backup made at 23:59 is one day old two minutes later.
 */
#include "model/BackupAge.h"

#include "platform/vcl/Clock.h"

#include <cmath>

namespace Tavrel {

namespace {

const QDate kSerialZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// Whole days of a serial time, as the date part of the stored value.
long long WholeDays(double serial)
{
    return static_cast<long long>(std::trunc(serial));
}

long long DaysBeforeNow(double lastBackup)
{
    return WholeDays(DateTimeToSerial(vcl::Now())) - WholeDays(lastBackup);
}

} // namespace

double DateTimeToSerial(const QDateTime& time)
{
    const double days = static_cast<double>(kSerialZero.daysTo(time.date()));
    return days + time.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime SerialToDateTime(double serial)
{
    const double days = std::floor(serial);
    const auto ms = static_cast<int>(std::llround((serial - days) * kMsPerDay));
    // Rounding can give 86400000 ms for a fraction just below 1; added to midnight, they carry
    // into the next day. Serial 1.5 gives 1899-12-31 12:00.
    return QDateTime(kSerialZero.addDays(static_cast<qint64>(days)), QTime::fromMSecsSinceStartOfDay(0)).addMSecs(ms);
}

int getBkTimeDateCheckResult(double lastBackup)
{
    const long long days = DaysBeforeNow(lastBackup);
    if (days < 0)
        return 3;
    if (days <= 2)
        return 0;
    if (days <= 4)
        return 1;
    return 3;
}

UnicodeString BackupDateText(double lastBackup)
{
    if (lastBackup > DateTimeToSerial(vcl::Now()) || DaysBeforeNow(lastBackup) >= 366)
        return QStringLiteral("不明");
    return SerialToDateTime(lastBackup).toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace Tavrel
