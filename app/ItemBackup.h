#pragma once
// One backup of a project: its folder and its settings section, into a folder of its own.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The file in a backup folder that holds the project's settings section.
inline constexpr char16_t kItemBackupFile[] = u"item.dat";

// Copies the project folder `folder` as `target` (the database by the engine, so that a
// copy of the program writing to it meanwhile does no harm) and exports the project's
// settings section with its subkeys into "item.dat" in it. The backup is written under a
// working name (backup/StagedBackup.h) and takes the name `target` only when whole; an empty
// folder at `target` is taken over. A `target` inside the project folder is left out of the
// copy, so the backup holds the project once. False when a step failed: nothing stays at
// `target` nor under the working name, and `reason` (when given) says why.
bool ItemBackup(const UnicodeString& symbol, const UnicodeString& folder, const UnicodeString& target,
                UnicodeString* reason = nullptr);

} // namespace Tavrel
