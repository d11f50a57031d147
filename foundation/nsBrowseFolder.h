#pragma once
// The folder picker of the project, backup and import dialogs.
#include "platform/vcl/UnicodeString.h"

class QWidget;

namespace nsLib {

// Shows the folder picker with title as its prompt, opened at initialFolder; newStyle
// offers the button for a new folder. True and the chosen folder in result on OK.
// The path passes through CP932, so a character outside it comes back as "?".
// Cancelled: false, and result becomes empty.
bool ShowBrowseFolderDlg(QWidget* owner, const UnicodeString& title, const UnicodeString& initialFolder,
                         UnicodeString& result, bool newStyle);

// The same with CP932 texts. result must hold 520 bytes; a chosen path that does not
// fit gives false. Cancelled: false, and result is left as it was.
bool ShowBrowseFolderDlg(QWidget* owner, const char* title, const char* initialFolder, char* result,
                         bool newStyle);

} // namespace nsLib
