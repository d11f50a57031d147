#pragma once
// The time of a project's last backup as the store keeps it (days since 1899-12-30, the
// fraction being the time of day, local time) and how old that backup is.
#include "platform/vcl/UnicodeString.h"

#include <QDateTime>

namespace Tavrel {

double DateTimeToSerial(const QDateTime& time);
QDateTime SerialToDateTime(double serial);

// The age class of a backup by whole days before now: 0 for 0 to 2 days, 1 for 3 or 4,
// 3 for 5 or more and for a time in the future.
int getBkTimeDateCheckResult(double lastBackup);

// The backup's date "yyyy/mm/dd", or "不明" for a time in the future or one 366 or more
// whole days ago (a project never backed up has time 0).
UnicodeString BackupDateText(double lastBackup);

} // namespace Tavrel
