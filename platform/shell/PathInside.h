#pragma once
// Whether an absolute path is a folder or lies below it, judged by the paths' texts alone
// (both already cleaned: no "..", no trailing '/').
#include <QString>

namespace shell {

inline bool IsInsideFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (folder == u"/")
        return true;
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace shell
