#pragma once
// The abnormal-end mark: set while a project is open, cleared when the main window closes
// normally, so that a start after a crash can offer the restore. Several copies of the
// program may run under one person's settings (another login, another host with the same
// home): each copy that opens a project leaves its own process mark, so that a copy still
// running is never taken for one that ended abnormally.

namespace Tavrel {

// True when a copy that opened a project ended without closing normally: its mark names a
// process that no longer runs (or this very process). A copy still running on this host, or
// one on another host, which cannot be looked at, counts as running.
[[nodiscard]] bool LoadErrorEnd();
// true: this copy has a project open; false: it closed normally, and the marks of copies that
// ended are dropped with its own.
void SaveErrorEnd(bool errorEnd);

} // namespace Tavrel
