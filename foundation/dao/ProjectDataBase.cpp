#include "foundation/dao/ProjectDataBase.h"

#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/SchemaUpgrade.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "platform/dao/Database.h"
#include "platform/dao/LockFile.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"

#include <QFileInfo>

#include <exception>
#include <optional>

namespace Tavrel {

namespace {

// Gives an unprotected database the project password. The engine rewrites the file
// encrypted into a new file that replaces it. False when the file cannot be had
// exclusively (another copy has it open): then nothing is changed.
bool ProtectDataBase(const UnicodeString& path, const UnicodeString& password)
{
    DB.Close();
    if (!DB.GetDataBaseFromPath(path, true, false, std::nullopt))
        return false;
    DB.GetDataBase()->NewPassword(AnsiString(), ToNarrowString(password));
    DB.Close();
    // When this open fails DB stays closed, and the upgrade reports that it cannot write.
    static_cast<void>(DB.GetDataBaseFromPath(path, false, false, password));
    return true;
}

} // namespace

bool ConnectDAO()
{
    try {
        return DB.Init();
    } catch (...) {
        return false;
    }
}

bool OpenDataBase(const UnicodeString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    // A lock file left by an abnormal end goes; one that another open copy holds stays, and
    // the open goes on either way: the engine itself decides whether the file can be shared.
    static_cast<void>(dao::DeleteLockFile(dao::LockFile::PathFor(path)));

    const UnicodeString password = GetProjectDBPassword();
    try {
        if (!DB.GetDataBaseFromPath(path, false, false, password)) {
            if (!DB.GetDataBaseFromPath(path, false, false, std::nullopt))
                return false;
            if (!ProtectDataBase(path, password)) {
                DB.Close();
                return false;
            }
        }
    } catch (const Exception& e) {
        nsDebug::sprintf(u"OpenDataBase: %s", e.Message);
        DB.Close();
        return false;
    }

    try {
        if (!UpgradeDataBase(DB))
            return false;
        // Without them the project works as before, only slower. A file of a newer version
        // belongs to a newer program and is left as it is.
        if (ReadDataBaseVersion(DB) == ProjectSchema::kCurrentVersion)
            static_cast<void>(EnsureGoodsTurnIndexes());
        return true;
    } catch (const std::exception& e) {
        // Never leave the caller a half-upgraded database open.
        nsDebug::sprintf(u"OpenDataBase: upgrade stopped: %s", UnicodeString::fromStdString(e.what()));
        DB.Close();
        return false;
    }
}

bool CloseDataBase()
{
    try {
        DB.Close();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Tavrel
