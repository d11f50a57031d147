#include "model/BackupSettings.h"

#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"

#include <QDir>

namespace Tavrel {

UnicodeString LoadBackupDir()
{
    const TVRegIni ini;
    return ini.ReadString(INI_DEF_STANDARD, INI_MANAGE_BACKUPDIR, QDir::home().filePath(QStringLiteral("tv_backup")));
}

void SaveBackupDir(const UnicodeString& folder)
{
    TVRegIni ini;
    ini.WriteString(INI_DEF_STANDARD, INI_MANAGE_BACKUPDIR, folder);
}

int LoadIntervalOfBackup()
{
    const TVRegIni ini;
    return ini.ReadInteger(INI_DEF_STANDARD, INI_INTERVALOFBACKUP, 0);
}

void SaveIntervalOfBackup(int interval)
{
    TVRegIni ini;
    ini.WriteInteger(INI_DEF_STANDARD, INI_INTERVALOFBACKUP, interval);
}

} // namespace Tavrel
