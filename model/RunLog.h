#pragma once
// The run log: one temporary text file per opened project that collects diagnostic text,
// above all the SQL of every stock-list search, for a support request. CP932, every line
// feed stored as CR LF, nothing added: the file is exactly the appended texts. Its path is
// LogTempFile (model/Globals.h).
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// A new file in the user's temporary folder with a name no other run can guess or
// take: the file is created empty (readable by the user alone) and its path returned;
// empty when none could be made.
UnicodeString GetTimpFilePath();
// Appends `text` (nothing added) to LogTempFile and closes it again; false when there is
// no run log or it cannot be opened.
[[nodiscard]] bool AddLogString(const UnicodeString& text);
// Deletes the run log at a normal close and forgets its path.
void DeleteLogFile();
// The failure log of the program (vcl::SetFailureLog): each reason a line of the run log,
// so that a support request carries why something failed. Nothing while no project is open.
vcl::FailureLog RunLogFailureLog();

} // namespace Tavrel
