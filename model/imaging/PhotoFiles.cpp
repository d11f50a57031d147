#include "model/imaging/PhotoFiles.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/PendingPhotos.h"
#include "model/printing/DocumentStore.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

#include <QFile>
#include <QFileInfo>

#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace Tavrel {

UnicodeString PhotoNamesQuery(const UnicodeString& ref)
{
    // The image store reads "\" and "/" as one separator, so both sides are spelled with "/";
    // the columns' own comparison (letter case and width ignored) is kept, so that no row that
    // may name the file is missed.
    const UnicodeString file = vcl::Format(u"replace(%s, '\\', '/')", ref);
    UnicodeString counts;
    for (const char16_t* table : {u"商品マスタ", u"在庫データ"}) {
        if (!counts.isEmpty())
            counts += QStringLiteral(" + ");
        UnicodeString named;
        for (const char16_t* column : {u"写真１", u"写真２", u"写真３"}) {
            if (!named.isEmpty())
                named += QStringLiteral(" OR ");
            named += vcl::Format(u"replace(%s, '\\', '/')=%s COLLATE NOCASE", column, file);
        }
        counts += vcl::Format(u"(SELECT count(*) FROM [%s] WHERE %s)", table, named);
    }
    return QStringLiteral("SELECT ") + counts;
}

namespace {

// One file however a path reaches it: links resolved, as far as it exists.
QString SameFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

DocumentFiles::DocumentFiles()
{
    for (const QString& file : DocumentImageFiles())
        files_.append(SameFileKey(file));
}

bool DocumentFiles::Names(const UnicodeString& fullPath) const { return files_.contains(SameFileKey(fullPath)); }

void RemovePhotoWithThumbnail(const UnicodeString& fullPath)
{
    if (QFile photo(fullPath); photo.exists() && !photo.remove())
        vcl::ReportFailure(u"[%1]を削除できません: %2"_s.arg(fullPath, photo.errorString()));
    QFile::remove(GetSmallImageFullPath(fullPath));
}

namespace {

PhotoReadWatch& ReadWatch()
{
    static PhotoReadWatch watch;
    return watch;
}

// The references whose files no row and no document names, as the project reads now.
std::vector<UnicodeString> UnnamedPhotos(const std::vector<UnicodeString>& refs)
{
    const DocumentFiles documents;
    std::vector<UnicodeString> unnamed;
    for (const UnicodeString& ref : std::set<UnicodeString>(refs.begin(), refs.end())) {
        const UnicodeString full = GetImageFullPath(ref);
        if (full.isEmpty() || !QFile::exists(full) || documents.Names(full))
            continue;
        TSLtabCL named;
        if (!named.ReadDAOSQL(DB, PhotoNamesQuery(QuotedSqlText(ref)), true) || named.GetRecordCount() < 1 ||
            named.GetCell(1, 1u) != "0")
            continue;
        unnamed.push_back(ref);
        if (const PhotoReadWatch& watch = ReadWatch())
            watch();
    }
    return unnamed;
}

} // namespace

PhotoReadWatch SetPhotoReadWatch(PhotoReadWatch watch) { return std::exchange(ReadWatch(), std::move(watch)); }

void RemovePhotoFiles(const std::vector<UnicodeString>& refs)
{
    if (refs.empty() || !DB.GetDataBase())
        return;
    dao::Database& db = *DB.GetDataBase();
    // A form of another copy may hold one by its reference, to write it into a row of its own,
    // and a backup may be copying the project: that copy's uncommitted work is not in the
    // count, nor is a file the backup has still to copy, so the files wait for a start where
    // no copy holds the project. Asked first, so that no scan runs for nothing.
    if (!db.WhileAlone([] {})) {
        NoteLeftPhotos(refs);
        return;
    }
    // The rows are read under the shared lock, so that another desk may open the project
    // meanwhile: the exclusive hold is only the last look and the removal of what it found.
    // A desk that opened meanwhile and still has the project open keeps every file; one that
    // committed and closed meanwhile may have named one of them, which the engine's data
    // version tells.
    std::vector<UnicodeString> unnamed;
    bool changed = false;
    try {
        const long long before = db.DataVersion();
        unnamed = UnnamedPhotos(refs);
        if (unnamed.empty())
            return;
        const bool alone = db.WhileAlone([&] {
            changed = db.DataVersion() != before;
            if (!changed)
                for (const UnicodeString& ref : unnamed)
                    RemovePhotoWithThumbnail(GetImageFullPath(ref));
        });
        changed = changed || !alone;
    } catch (const Exception& e) {
        vcl::ReportFailure(u"写真のファイルを確かめられません: "_s + e.Message);
        changed = true;
        if (unnamed.empty())
            unnamed = refs;
    }
    if (changed)
        NoteLeftPhotos(unnamed);
}

} // namespace Tavrel
