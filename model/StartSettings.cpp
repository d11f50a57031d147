// The start and tool settings, in the settings store; nothing is cached.
#include "model/StartSettings.h"

#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"

namespace Tavrel {

int LoadStockListFontSize()
{
    bool isNumber = false;
    // The whole text must be a number: "12" gives 12, while "12pt" gives 0. The size is not
    // limited to a range here.
    const int size = GetINIValue(u"FONTSIZE", u"9").toInt(&isNumber);
    return isNumber ? size : 0;
}

void SaveStockListFontSize(int size)
{
    SetINIValue(u"FONTSIZE", QString::number(size));
}

bool LoadMinimizeRun()
{
    // A missing value reads as 0, so the option is off until it is saved; a number other than 0
    // counts as on.
    return TVRegIni().ReadInteger(INI_DEF_STANDARD, INI_MINIMIZERUN, 0) != 0;
}

void SaveMinimizeRun(bool minimize)
{
    TVRegIni().WriteInteger(INI_DEF_STANDARD, INI_MINIMIZERUN, minimize ? 1 : 0);
}

bool LoadMinimizeTrayIcon()
{
    return TVRegIni().ReadInteger(INI_DEF_STANDARD, INI_MINIMIZETRAYICON, 0) != 0;
}

void SaveMinimizeTrayIcon(bool toTray)
{
    TVRegIni().WriteInteger(INI_DEF_STANDARD, INI_MINIMIZETRAYICON, toTray ? 1 : 0);
}

void LoadImgEdit(UnicodeString& name, UnicodeString& path)
{
    const TVRegIni ini;
    name = ini.ReadString(INI_DEF_STANDARD, INI_IMGEDIT_NAME, u"");
    path = ini.ReadString(INI_DEF_STANDARD, INI_IMGEDIT_PATH, u"");
}

void SaveImgEdit(const UnicodeString& name, const UnicodeString& path,
                 const std::optional<std::pair<UnicodeString, UnicodeString>>& shown)
{
    // Builds the old and the new pair under the same two value names, so that ChangesFrom can
    // match them up.
    const auto values = [](const UnicodeString& n, const UnicodeString& p) {
        return std::vector<registry::NamedValue>{registry::TextValue(QString::fromUtf16(INI_IMGEDIT_NAME), n),
                                                 registry::TextValue(QString::fromUtf16(INI_IMGEDIT_PATH), p)};
    };
    // If only the path differs from what was shown, only the path is written. Without a shown pair
    // the old list is empty, so name and path both count as changed.
    TVRegIni().WriteChanges(INI_DEF_STANDARD, registry::ChangesFrom(shown ? values(shown->first, shown->second)
                                                                          : std::vector<registry::NamedValue>{},
                                                                    values(name, path)));
}

} // namespace Tavrel
