#include "model/imaging/PhotoFiles.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "platform/vcl/Format.h"

#include <QFile>

#include <set>

namespace Tavrel {

UnicodeString PhotoNamesQuery(const UnicodeString& ref)
{
    UnicodeString counts;
    for (const char16_t* table : {u"商品マスタ", u"在庫データ"}) {
        if (!counts.isEmpty())
            counts += QStringLiteral(" + ");
        counts += vcl::Format(u"(SELECT count(*) FROM [%s] WHERE 写真１=%s OR 写真２=%s OR 写真３=%s)", table, ref, ref, ref);
    }
    return QStringLiteral("SELECT ") + counts;
}

void RemovePhotoFiles(const std::vector<UnicodeString>& refs)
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

} // namespace Tavrel
