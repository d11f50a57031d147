#include "model/TableRewrite.h"

#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "platform/vcl/Format.h"

namespace Tavrel {

bool RewriteTable(const UnicodeString& table, const std::vector<UnicodeString>& inserts)
{
    return WriteInTransaction(DB, [&] {
        // An empty table deletes no row, which is no failure.
        if (DB.ExecuteCount(vcl::Format(u"DELETE FROM %s", table)).value_or(-1) < 0)
            return false;
        for (const UnicodeString& insert : inserts)
            if (DB.ExecuteCount(insert).value_or(-1) != 1)
                return false;
        return true;
    });
}

} // namespace Tavrel
