/*
 * Reads and writes the backup values in section STANDARD, opening the settings anew on each call,
 * so nothing is cached between calls.
 */
#include "model/BackupSettings.h"

#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"

#include <QDir>
#include <QFileInfo>

namespace Tavrel {

UnicodeString LoadBackupDir()
{
    const TVRegIni ini;
    return ini.ReadString(INI_DEF_STANDARD, INI_MANAGE_BACKUPDIR, DefaultBackupDir());
}

UnicodeString DefaultBackupDir()
{
    return QDir::home().filePath(QStringLiteral("tv_backup"));
}

void MakeDefaultBackupDir()
{
    const UnicodeString folder = DefaultBackupDir();
    // An unset setting also passes this comparison, since LoadBackupDir then returns the default
    // itself. A folder chosen elsewhere is not created here.
    if (LoadBackupDir() == folder && !QFileInfo::exists(folder))
        static_cast<void>(QDir().mkdir(folder)); // a failure shows in the caller's check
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

void SaveIntervalOfBackup(int shown, int interval)
{
    const QString name = QString::fromUtf16(INI_INTERVALOFBACKUP);
    // The store receives the difference between the shown and the new value, not the new value
    // outright.
    TVRegIni().WriteChanges(INI_DEF_STANDARD, registry::ChangesFrom({registry::IntegerValue(name, shown)},
                                                                    {registry::IntegerValue(name, interval)}));
}

} // namespace Tavrel
