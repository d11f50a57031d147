// Choosing the folder and the name of a new photo or movie of the open project.
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"

#include "foundation/nsSearchDir.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Tavrel {

namespace {

constexpr int kFolderFull = 256; // entries, thumbnails included

// Creates IMAGE and its folder "000"; failures show in the listing that follows.
void MakeFirstFolder(const UnicodeString& root)
{
    QDir().mkdir(root);
    QDir().mkdir(root + u'/' + ImageFolderName(0));
}

// Whether an entry of the folder other than `except` has the stem `stem` or is a thumbnail of
// one: a photo and a movie of one stem would share the thumbnail "SI<stem>.jpg", and one item
// would show the other's picture.
bool StemTaken(const QString& folderPath, const QString& stem, const QString& except)
{
    const QStringList entries = QDir(folderPath).entryList({stem + u".*"_qs, u"SI"_qs + stem + u".*"_qs},
                                                           QDir::Files | QDir::System | QDir::Hidden);
    return std::any_of(entries.begin(), entries.end(), [&except](const QString& name) { return name != except; });
}

int CountEntries(const UnicodeString& folder)
{
    nsSearchDir dir;
    return dir.MakeDirList(folder + QStringLiteral("/*.*")) == 0 ? dir.GetCount() : 0;
}

} // namespace

UnicodeString GetSaveImageRefPath(const char* ext)
{
    return GetSaveImageRefPath(ToWideString(ext ? ext : ""));
}

UnicodeString GetSaveImageRefPath(const UnicodeString& ext)
{
    return GetSaveImageRefPath(ext, {});
}

UnicodeString GetSaveImageRefPath(const UnicodeString& ext, const std::function<bool(const UnicodeString& ref)>& claiming)
{
    Err_GetSaveImageRefPath = srNone;
    const UnicodeString root = GetImageRootPath();
    if (root.isEmpty()) {
        Err_GetSaveImageRefPath = srNoImageFolder;
        return {};
    }

    std::vector<int> numbers = ListImageFolderNumbers(root);
    if (numbers.empty()) {
        const bool hadRoot = QFileInfo(root).isDir();
        MakeFirstFolder(root);
        numbers = ListImageFolderNumbers(root);
        if (numbers.empty()) {
            Err_GetSaveImageRefPath = hadRoot ? srEmptyImageFolder : srNoImageFolder;
            return {};
        }
    }

    int folder = *std::max_element(numbers.begin(), numbers.end());
    if (CountEntries(root + u'/' + ImageFolderName(folder)) >= kFolderFull) {
        if (!QDir().mkdir(root + u'/' + ImageFolderName(folder + 1))) {
            Err_GetSaveImageRefPath = srNextFolder;
            return {};
        }
        ++folder;
    }

    const UnicodeString stamp = vcl::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    const UnicodeString folderPath = root + u'/' + ImageFolderName(folder) + u'/';
    // The counter has two digits at least and goes on past 99, so that a name is found
    // however many files one second stores. The name is claimed by creating its file, empty,
    // only when no file has it: another copy of the program choosing in the same second (or
    // still writing a long movie under its name) takes another name, never this one.
    // The stem is claimed, not only the name: the name is claimed first, and given back when
    // another entry of its stem turns up, mine or another copy's claimed at the same moment.
    for (int counter = 0;; ++counter) {
        const UnicodeString stem = stamp + QStringLiteral("%1").arg(counter, 2, 10, QChar(u'0'));
        const UnicodeString name = stem + ext;
        const QString path = folderPath + name;
        if (QFileInfo::exists(path) || StemTaken(folderPath, stem, {}))
            continue;
        const UnicodeString ref = ImageFolderName(folder) + u'\\' + name;
        if (claiming && !claiming(ref))
            return {};
        const vcl::NameClaim claim = vcl::ClaimNewFile(path);
        if (claim == vcl::NameClaim::Claimed) {
            if (!StemTaken(folderPath, stem, name))
                return ref;
            // Empty and ours: nothing else can name it yet.
            static_cast<void>(QFile::remove(path));
        }
        if (claim == vcl::NameClaim::Failed) {
            // A folder that is there refused the file (its reason is reported): a save that
            // failed, not a folder that is missing.
            Err_GetSaveImageRefPath = QFileInfo(folderPath).isDir() ? srFileRefused : srFolderGone;
            return {};
        }
    }
}

} // namespace Tavrel
