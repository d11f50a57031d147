#include "model/imaging/PhotoFiles.h"

#include "model/imaging/ImagePaths.h"

#include <QFile>

namespace Tavrel {

void RemovePhotoFiles(const std::vector<UnicodeString>& refs)
{
    for (const UnicodeString& ref : refs) {
        const UnicodeString full = GetImageFullPath(ref);
        if (full.isEmpty())
            continue;
        QFile::remove(full);
        QFile::remove(GetSmallImageFullPath(full));
    }
}

} // namespace Tavrel
