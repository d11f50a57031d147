#include "model/SrchCondName.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/Trim.h"

namespace Tavrel {

namespace {

constexpr QStringView kTable = u"検索条件マスタ";
constexpr QStringView kIdColumn = u"検索ID";
constexpr QStringView kNameColumn = u"検索名称１５２１";

} // namespace

UnicodeString GetSrchCondName(const UnicodeString& searchId)
{
    TSLtabCL ltab;
    const UnicodeString sql =
        vcl::Format(u"SELECT %s FROM %s WHERE %s=%s", kNameColumn, kTable, kIdColumn, QuotedSqlText(searchId));
    if (!ltab.ReadDAOSQL(DB, sql, true) || ltab.GetRecordCount() != 1)
        return {};
    return vcl::Trim(ToWideString(ltab.GetCell(1, kNameColumn.toString())));
}

bool SetSrchCondName(const UnicodeString& searchId, const UnicodeString& name)
{
    const UnicodeString id = QuotedSqlText(searchId);
    return WriteInTransaction(DB, [&] {
        TSLtabCL found;
        // A read that fails tells nothing of the rows: a row added then would be a second one.
        if (!found.ReadDAOSQL(
                DB, vcl::Format(u"SELECT %s,%s FROM %s WHERE %s=%s", kIdColumn, kNameColumn, kTable, kIdColumn, id), true))
            return false;
        const int rows = found.GetRecordCount();
        bool update = rows == 1 && !vcl::Trim(ToWideString(found.GetCell(1, 1))).isEmpty();
        if (rows > 1) {
            // The first row keeps the user's criteria; the copies go. The engine's row id is
            // the only thing that tells rows of one search ID apart.
            const UnicodeString dropCopies =
                vcl::Format(u"DELETE FROM %s WHERE %s=%s AND rowid<>(SELECT MIN(rowid) FROM %s WHERE %s=%s)", kTable,
                            kIdColumn, id, kTable, kIdColumn, id);
            if (DB.ExecuteCount(dropCopies).value_or(-1) < 0)
                return false;
            update = true;
        }

        TSLtabCL row;
        row.SetTitle(1, kIdColumn.toString());
        row.SetTitle(2, kNameColumn.toString());
        row.SetCell(1, 1, searchId);
        row.SetCell(1, 2, name);
        UnicodeString sql;
        if (update)
            row.MakeUpdateSQL(DB, 1, kTable.toString(), {kIdColumn.toString()}, sql);
        else
            row.MakeInsertSQL(DB, 1, kTable.toString(), sql);
        return !sql.isEmpty() && DB.ExecuteCount(sql).value_or(-1) >= 0;
    });
}

} // namespace Tavrel
