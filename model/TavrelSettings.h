#pragma once
// The program-wide values of section SYSTEM_SETTING ("使用案件", "FONTSIZE" and each
// project's "<symbol>-最終品番") and the two folders every part of the program asks for.
#include "platform/vcl/UnicodeString.h"

#include <QStringView>

namespace Tavrel {

// Writes a string value of SYSTEM_SETTING; a failed write raises.
void SetINIValue(QStringView ident, QStringView value);
// Reads a string value of SYSTEM_SETTING, def when it is missing.
UnicodeString GetINIValue(QStringView ident, QStringView def);

// The folder of the program file, without a trailing separator.
UnicodeString GetMyFolderPath();
// The user's documents folder (the home folder when the desktop names none).
UnicodeString GetMyDocumentPath();

} // namespace Tavrel
