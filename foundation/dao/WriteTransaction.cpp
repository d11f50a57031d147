#include "foundation/dao/WriteTransaction.h"

#include "foundation/dao/nsDAOTransaction.h"

namespace Tavrel {

bool WriteInTransaction(nsDAODataBase& db, const std::function<bool()>& writes)
{
    // The transaction's scope ends with this function: what was not committed is rolled back
    // before the caller goes on, an exception included.
    nsDAOTransaction trans(db, {});
    return trans.Started() && writes() && trans.Commit();
}

} // namespace Tavrel
