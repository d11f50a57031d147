#pragma once
// Whether a folder may hold a project's data or its backups.
#include "platform/vcl/UnicodeString.h"

#include <system_error>

namespace Tavrel {

enum : int {
    kFolderUsable = 0,        // an existing folder, or one just made
    kFolderUnusable = 1,      // missing and not made, not makeable, or not a folder
    kFolderSystem = 2,        // a system folder or the program's own folder
    kFolderOnlineStorage = 3, // kept by an online storage service
};

// With create, a missing folder (one level) is made; it is removed again when the
// folder turns out refused. Shows no message: the callers word their own.
int testFolderPath(const UnicodeString& path, bool create);

// The access refusals of the file system, as against a path that cannot be made.
bool IsAccessRefused(const std::error_code& error);

} // namespace Tavrel
