#include "model/imaging/ImagePaths.h"

#include "foundation/nsSearchDir.h"
#include "model/Globals.h"
#include "model/imaging/MediaType.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QStringView>

#include <algorithm>

namespace Tavrel {

namespace {

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Stored references and old paths use "\"; on disk the separator is "/". Replaced in place,
// so a path built for the disk is allocated once.
void MakeDiskSeparators(UnicodeString& path)
{
    path.replace(u'\\', u'/');
}

// A list cell asks for its paths at every draw, so the reference is judged without
// splitting it into parts.
bool LeadsOutOfImageFolder(QStringView ref)
{
    if (!ref.isEmpty() && IsSeparator(ref[0]))
        return true;
    if (ref.size() >= 2 && ref[1] == u':' && ref[0].isLetter())
        return true; // a drive letter
    qsizetype start = 0;
    for (qsizetype i = 0; i <= ref.size(); ++i) {
        if (i < ref.size() && !IsSeparator(ref[i]))
            continue;
        if (ref.sliced(start, i - start) == u"..")
            return true;
        start = i + 1;
    }
    return false;
}

// The IMAGE folder written into `path` with room kept for `more` characters after it, so a
// full path is allocated once; false, writing nothing, when no project is selected.
bool WriteImageRootPath(UnicodeString& path, qsizetype more)
{
    if (SelectAnken == nullptr || SelectAnken->DIR.isEmpty())
        return false;
    const QStringView image = u"/IMAGE";
    path.reserve(SelectAnken->DIR.size() + image.size() + more);
    path.append(SelectAnken->DIR);
    MakeDiskSeparators(path);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    path.append(image);
    return true;
}

} // namespace

UnicodeString ImageFolderName(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

UnicodeString GetImageRootPath()
{
    UnicodeString root;
    WriteImageRootPath(root, 0);
    return root;
}

UnicodeString GetImageFullPath(const UnicodeString& ref)
{
    UnicodeString path;
    if (LeadsOutOfImageFolder(ref) || !WriteImageRootPath(path, 1 + ref.size()))
        return {};
    path.append(u'/').append(ref);
    MakeDiskSeparators(path);
    return path;
}

UnicodeString GetImageFullPathIn(const UnicodeString& projectDir, const UnicodeString& ref)
{
    if (ref.isEmpty() || LeadsOutOfImageFolder(ref) || projectDir.isEmpty())
        return {};
    UnicodeString path = QDir::cleanPath(projectDir) + QStringLiteral("/IMAGE/") + ref;
    MakeDiskSeparators(path);
    return path;
}

UnicodeString GetSmallImageFullPath(const UnicodeString& fullPath)
{
    if (fullPath.isEmpty())
        return {};
    const qsizetype nameStart = std::max(fullPath.lastIndexOf(u'/'), fullPath.lastIndexOf(u'\\')) + 1;
    const UnicodeString ext = ExtractFileExt(fullPath);
    const bool movie = GetMediaType(ext) == mtMovie;
    const QStringView prefix = u"SI";
    const QStringView jpg = u".jpg";
    UnicodeString small;
    small.reserve(fullPath.size() + prefix.size() + (movie ? jpg.size() : 0));
    small.append(QStringView(fullPath).first(nameStart)).append(prefix);
    if (movie)
        small.append(QStringView(fullPath).sliced(nameStart, fullPath.size() - nameStart - ext.size())).append(jpg);
    else
        small.append(QStringView(fullPath).sliced(nameStart));
    return small;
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
