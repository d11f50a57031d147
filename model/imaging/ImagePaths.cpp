#include "model/imaging/ImagePaths.h"

#include "foundation/nsSearchDir.h"
#include "model/Globals.h"
#include "model/imaging/MediaType.h"
#include "platform/vcl/NarrowText.h"

#include <QStringList>

#include <algorithm>

namespace Tavrel {

namespace {

// Stored references and old paths use "\"; on disk the separator is "/".
UnicodeString ToDiskSeparators(UnicodeString path)
{
    path.replace(u'\\', u'/');
    return path;
}

bool LeadsOutOfImageFolder(const UnicodeString& ref)
{
    const UnicodeString path = ToDiskSeparators(ref);
    if (path.startsWith(u'/'))
        return true;
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        return true; // a drive letter
    const QStringList parts = path.split(u'/');
    return parts.contains(QStringLiteral(".."));
}

} // namespace

UnicodeString ImageFolderName(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

UnicodeString GetImageRootPath()
{
    if (SelectAnken == nullptr || SelectAnken->DIR.isEmpty())
        return {};
    UnicodeString dir = ToDiskSeparators(SelectAnken->DIR);
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir + QStringLiteral("/IMAGE");
}

UnicodeString GetImageFullPath(const UnicodeString& ref)
{
    const UnicodeString root = GetImageRootPath();
    if (root.isEmpty() || LeadsOutOfImageFolder(ref))
        return {};
    return root + u'/' + ToDiskSeparators(ref);
}

UnicodeString GetSmallImageFullPath(const UnicodeString& fullPath)
{
    if (fullPath.isEmpty())
        return {};
    const qsizetype slash = std::max(fullPath.lastIndexOf(u'/'), fullPath.lastIndexOf(u'\\'));
    const UnicodeString folder = fullPath.left(slash + 1);
    UnicodeString name = fullPath.mid(slash + 1);
    const UnicodeString ext = ExtractFileExt(name);
    if (GetMediaType(ext) == mtMovie)
        name = name.left(name.size() - ext.size()) + QStringLiteral(".jpg");
    return folder + QStringLiteral("SI") + name;
}

UnicodeString GetDisplaySmallImageFullPath(const UnicodeString& ref)
{
    return GetSmallImageFullPath(GetImageFullPath(ref));
}

std::vector<int> ListImageFolderNumbers(const UnicodeString& root)
{
    std::vector<int> numbers;
    nsSearchDir dir;
    if (dir.MakeDirList(root + QStringLiteral("/*")) != 0)
        return numbers;
    for (int i = 0; i < dir.GetCount(); ++i) {
        const ffblk* entry = dir.GetDirList(i);
        if ((entry->ff_attrib & nsSearchDir::FA_DIREC) == 0)
            continue;
        const UnicodeString name = ToWideString(entry->ff_name);
        // Nine digits at most, so the number always fits.
        if (name.isEmpty() || name.size() > 9)
            continue;
        if (!std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const int n = name.toInt();
        if (ImageFolderName(n) == name)
            numbers.push_back(n);
    }
    return numbers;
}

UnicodeString PhotoFileName(const UnicodeString& ref)
{
    const qsizetype cut = std::max(ref.lastIndexOf(u'\\'), ref.lastIndexOf(u'/'));
    return ref.mid(cut + 1);
}

} // namespace Tavrel
