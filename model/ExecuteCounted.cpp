/*
 * Runs a statement directly on the engine's database object and folds a closed database and any
 * exception into -1, which leaves 0 to mean that the statement changed no row.
 */
#include "model/ExecuteCounted.h"

#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"

namespace Tavrel {

long long ExecuteCounted(const UnicodeString& sql)
{
    dao::Database* db = DB.getIsDBOpen() ? DB.GetDataBase() : nullptr;
    if (!db)
        return -1;
    try {
        return db->Execute(ToWideString(ToNarrowString(sql)));
    } catch (const Exception& e) {
        nsDebug::sprintf(u"statement refused: %s (%s)", e.Message, sql);
        return -1;
    } catch (...) {
        return -1;
    }
}

} // namespace Tavrel
