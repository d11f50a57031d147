#include "model/exchange/ExportPhotos.h"

#include "model/imaging/ImagePaths.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// Both paths name one file (the same path, a link, a folder reached two ways).
bool SameFile(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), error) &&
           !error;
}

bool IsAtOrUnder(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
}

// "p.png" as "p_2.png", "p_3.png", ...; a name without an extension takes the number at its end.
UnicodeString NumberedName(const UnicodeString& name, int n)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype cut = dot > 0 ? dot : name.size();
    return name.left(cut) + u'_' + QString::number(n) + name.mid(cut);
}

} // namespace

ExportPhotos::ExportPhotos(const UnicodeString& csvFolder) : folder_(csvFolder)
{
    const QString store = QFileInfo(GetImageRootPath()).canonicalFilePath();
    inStore_ = IsAtOrUnder(QFileInfo(csvFolder).canonicalFilePath(), store);
}

bool ExportPhotos::IsFree(const UnicodeString& name, const UnicodeString& source) const
{
    if (taken_.contains(name.toCaseFolded()))
        return false;
    if (!inStore_)
        return true;
    // Inside the store a file of that name is another photo of the project, unless it is this one.
    const QString target = folder_ + u'/' + name;
    return !QFileInfo::exists(target) || SameFile(target, source);
}

UnicodeString ExportPhotos::Field(const UnicodeString& ref, bool keepFolder)
{
    if (const auto known = fields_.constFind(ref); known != fields_.cend())
        return *known;
    UnicodeString field = ref;
    UnicodeString name = UnicodeString(ref).replace(u'\\', u'/');
    if (!keepFolder) {
        const UnicodeString source = GetImageFullPath(ref);
        const UnicodeString own = PhotoFileName(ref);
        name = own;
        for (int n = 2; !IsFree(name, source); ++n)
            name = NumberedName(own, n);
        field = name;
    }
    taken_.insert(name.toCaseFolded());
    copies_.push_back({ref, name});
    fields_.insert(ref, field);
    return field;
}

std::vector<UnicodeString> ExportPhotos::CopyAll() const
{
    std::vector<UnicodeString> notCopied;
    for (const Copy& copy : copies_) {
        const QString source = GetImageFullPath(copy.Ref);
        const QString target = folder_ + u'/' + copy.Name;
        bool copied = false;
        if (!source.isEmpty() && QFileInfo(source).isFile()) {
            const QString folder = QFileInfo(target).absolutePath();
            if (QFileInfo::exists(target) && SameFile(target, source))
                copied = true; // the photo is there already: it is the source
            else if (QFileInfo::exists(folder) || QDir().mkdir(folder))
                copied = vcl::CopyFileWhole(source, target);
        }
        if (!copied)
            notCopied.push_back(copy.Ref);
    }
    return notCopied;
}

} // namespace Tavrel
