/*
 * Runs single statements on the project database and turns an Exception raised while building or
 * running them into a logged false. UpdateMovementRow has its SQL built from a row table and
 * passes it to RunMovementStatement; inserts go through InsertMovementValues with bound values.
 * With ownTransaction false the statement joins the caller's transaction, which then decides its
 * fate.
 */
#include "model/MovementWrite.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Exception.h"

#include <QUuid>

namespace Tavrel {

UnicodeString NewMovementID()
{
    // QUuid writes its hexadecimal digits in lower case, hence toUpper.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool RunMovementStatement(const UnicodeString& sql, bool ownTransaction)
{
    try {
        if (!ownTransaction)
            return DB.Execute(sql);
        return WriteInTransaction(DB, [&] { return DB.Execute(sql); });
    } catch (const Exception& e) {
        nsDebug::sprintf(u"movement write failed: %s", e.Message);
        return false;
    }
}

bool PrepareMovementInsert(BoundRowInsert& insert, const UnicodeString& table, BoundRowTitles titles)
{
    return insert.Prepare(DB, table, titles);
}

bool InsertMovementValues(const UnicodeString& sql, const std::vector<Variant>& values, bool ownTransaction)
{
    const auto insert = [&] {
        const std::optional<long long> changed = DB.ExecuteBound(sql, values);
        // No count and a count of 0 both answer false, which also stops the commit below.
        return changed.has_value() && *changed > 0;
    };
    try {
        if (!ownTransaction)
            return insert();
        return WriteInTransaction(DB, [&] { return insert(); });
    } catch (const Exception& e) {
        nsDebug::sprintf(u"movement write failed: %s", e.Message);
        return false;
    }
}

bool UpdateMovementRow(TSLtabCL& rows, const UnicodeString& table, const std::vector<UnicodeString>& keys)
{
    UnicodeString sql;
    try {
        if (!rows.MakeUpdateSQL(DB, 1, table, keys, sql))
            return false;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"movement update not built: %s", e.Message);
        return false;
    }
    return RunMovementStatement(sql, true);
}

} // namespace Tavrel
