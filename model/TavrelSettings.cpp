/*
 * Reads and writes single string values through a settings object made anew in each call, so a
 * read goes to the store itself, and leaves the folder questions to the shell layer.
 */
#include "model/TavrelSettings.h"

#include "model/TVRegIni.h"
#include "platform/shell/KnownFolders.h"

namespace Tavrel {

namespace {
constexpr const char16_t* kSystemSetting = u"SYSTEM_SETTING";
} // namespace

void SetINIValue(QStringView ident, QStringView value)
{
    TVRegIni ini;
    ini.WriteString(kSystemSetting, ident, value);
}

UnicodeString GetINIValue(QStringView ident, QStringView def)
{
    const TVRegIni ini;
    return ini.ReadString(kSystemSetting, ident, def);
}

UnicodeString GetMyFolderPath()
{
    return shell::ProgramFolder();
}

UnicodeString GetMyDocumentPath()
{
    return shell::DocumentsFolder();
}

} // namespace Tavrel
