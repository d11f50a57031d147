/*
 * Tests a path in order: empty, system folder, existence, being a folder, then attribute letters.
 * The first failing test decides the code returned.
 */
#include "foundation/FolderPathCheck.h"

#include "foundation/nsFolerAtter.h"
#include "platform/shell/SystemFolders.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QFileInfo>

namespace Tavrel {

int testFolderPath(const UnicodeString& path, bool create)
{
    if (path.isEmpty())
        return kFolderUnusable;
    if (shell::IsSystemFolder(path))
        return kFolderSystem;

    bool madeHere = false;
    if (!QFileInfo::exists(path)) {
        // mkdir makes only the last level, so a missing parent ends here as unusable.
        if (!create || !QDir().mkdir(path) || !QFileInfo::exists(path))
            return kFolderUnusable;
        madeHere = true;
    }
    // Refusals after this point go through here; only a folder made by this call is removed, never
    // one that was already there.
    const auto refuse = [&](int result) {
        if (madeHere)
            QDir().rmdir(path);
        return result;
    };

    const QFileInfo info(path);
    if (!info.isDir())
        return refuse(kFolderUnusable);

    // Judged by the folder's own name even when the path ends in "/".
    nsFolerAtter details(false);
    details.loadFolerAtter(ToNarrowString(QDir::cleanPath(path)).c_str());
    const QString letters = ToWideString(details.getValueOfAttrName(ToNarrowString(QStringLiteral("属性")).c_str())).toUpper();
    if (letters.contains(u'L') || letters.contains(u'P'))
        return refuse(kFolderOnlineStorage);
    return kFolderUsable;
}

bool IsAccessRefused(const std::error_code& error)
{
    // Compared with portable conditions, so platform codes match too; a missing parent folder
    // gives false.
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

} // namespace Tavrel
