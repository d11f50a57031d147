// Deleting the thumbnails of the open project. A photo of the old version may be named
// "SI..." itself ("SIGN.jpg"), so a file goes only when its source lies beside it.
#include "model/imaging/ImagePaths.h"

#include "foundation/nsSearchDir.h"
#include "model/imaging/MediaType.h"
#include "platform/vcl/NarrowText.h"

#include <QFile>

#include <set>

namespace Tavrel {

namespace {

UnicodeString Stem(const UnicodeString& name)
{
    return name.left(name.size() - ExtractFileExt(name).size());
}

// "SIp1.jpg" counts when "p1.jpg" is among the names, or when a movie has the stem "p1";
// "SIGN.jpg" stays unless "GN.jpg" or a movie "GN" lies beside it.
bool IsThumbnail(const UnicodeString& name, const std::set<UnicodeString>& names, const std::set<UnicodeString>& movieStems)
{
    if (!name.startsWith(QStringLiteral("SI")))
        return false;
    const UnicodeString source = name.mid(2);
    if (names.contains(source))
        return true;
    return ExtractFileExt(source) == u".jpg" && movieStems.contains(Stem(source));
}

void DeleteThumbnailsIn(const UnicodeString& folder)
{
    nsSearchDir dir;
    if (dir.MakeDirList(folder + QStringLiteral("/*.*")) != 0)
        return;
    // The whole folder is gathered before anything is removed, since a thumbnail may be listed
    // before its source. Judging by these sets also means that a file already removed still counts
    // as the source of another.
    std::set<UnicodeString> names;
    std::set<UnicodeString> movieStems;
    for (int i = 0; i < dir.GetCount(); ++i) {
        const ffblk* entry = dir.GetDirList(i);
        if (entry->ff_attrib & nsSearchDir::FA_DIREC)
            continue;
        const UnicodeString name = ToWideString(entry->ff_name);
        names.insert(name);
        if (GetMediaType(ExtractFileExt(name)) == mtMovie)
            movieStems.insert(Stem(name));
    }
    for (const UnicodeString& name : names)
        if (IsThumbnail(name, names, movieStems))
            QFile::remove(folder + u'/' + name);
}

} // namespace

void DeleteSmallPhoto()
{
    // Without this test an empty root would give paths such as "/000", at the top of the file
    // system.
    const UnicodeString root = GetImageRootPath();
    if (root.isEmpty())
        return;
    for (const int n : ListImageFolderNumbers(root))
        DeleteThumbnailsIn(root + u'/' + ImageFolderName(n));
}

} // namespace Tavrel
