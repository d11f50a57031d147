#pragma once
// Work that an opening does once per project: a flag in the open project's section of the
// per-project options says it went through, so that later openings skip it.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// With the open project's (SelectAnken) flag off: runs the work and sets the flag when it went
// through. True when the flag was on or is now; false, the flag left off for the next opening,
// when there is no open project, the work failed, or the flag could not be read or stored (the
// reason, naming `what`, in the run log).
[[nodiscard]] bool OncePerProject(const char16_t* flag, bool (*work)(), const UnicodeString& what);

} // namespace Tavrel
