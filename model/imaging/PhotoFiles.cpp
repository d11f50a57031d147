#include "model/imaging/PhotoFiles.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/PendingPhotos.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Format.h"

#include <QFile>

#include <set>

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

void RemoveUnnamed(const std::vector<UnicodeString>& refs)
{
    for (const UnicodeString& ref : std::set<UnicodeString>(refs.begin(), refs.end())) {
        const UnicodeString full = GetImageFullPath(ref);
        if (full.isEmpty())
            continue;
        TSLtabCL named;
        if (!named.ReadDAOSQL(DB, PhotoNamesQuery(QuotedSqlText(ref)), true) || named.GetRecordCount() < 1 ||
            named.GetCell(1, 1u) != "0")
            continue;
        QFile::remove(full);
        QFile::remove(GetSmallImageFullPath(full));
    }
}

} // namespace

void RemovePhotoFiles(const std::vector<UnicodeString>& refs)
{
    if (refs.empty() || !DB.GetDataBase())
        return;
    // A form of another copy may hold one by its reference, to write it into a row of its own:
    // that copy's uncommitted work is not in the count, so the files wait for a start where no
    // copy holds the project.
    if (!DB.GetDataBase()->WhileAlone([&refs] { RemoveUnnamed(refs); }))
        NoteLeftPhotos(refs);
}

} // namespace Tavrel
