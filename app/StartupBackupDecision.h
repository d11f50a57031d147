#pragma once
// Whether opening a project starts the backup program.
#include "platform/vcl/UnicodeString.h"

#include <QDate>
#include <QStringList>

namespace Tavrel {

// The interval setting's value for "at most once a day"; any other value backs up at
// every opening.
inline constexpr int kBackupOncePerDay = 1;

// Due at every opening, or, once a day, when `backupEntries` (the names in the backup
// folder) hold no backup of `symbol` made `today`: a name of today's date, the six digits
// of the time, "_" and exactly the symbol. A project whose symbol merely ends with this
// one (XABC for ABC) does not count.
bool IsStartupBackupDue(int interval, const QStringList& backupEntries, const QDate& today, const UnicodeString& symbol);

} // namespace Tavrel
