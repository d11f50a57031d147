#pragma once
// The abnormal-end flag: set while a project is open, cleared when the main window closes
// normally, so that a start after a crash can offer the restore.

namespace Tavrel {

[[nodiscard]] bool LoadErrorEnd();
void SaveErrorEnd(bool errorEnd);

} // namespace Tavrel
