#include "model/HeldComponent.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

namespace Tavrel {

bool FindHeldComponent(const UnicodeString& goingSql, HeldComponent& held)
{
    held = {};
    // A set deleted with its component is no hindrance, nor are the rows of a set whose
    // stock row is gone.
    const UnicodeString sql = vcl::Format(u"SELECT 子品番, 親品番 FROM 群体マスタ WHERE 子品番 IN (%s) AND 親品番 NOT IN (%s)"
                                          u" AND 親品番 IN (SELECT 品番 FROM 在庫データ) ORDER BY 子品番, 親品番",
                                          goingSql, goingSql);
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, sql, true))
        return false;
    if (ltab.GetRecordCount() > 0)
        held = {ToWideString(ltab.GetCell(1, 1u)), ToWideString(ltab.GetCell(1, 2u))};
    return true;
}

} // namespace Tavrel
