#include "model/SrchCondName.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/SrchCondTable.h"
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
    bool update = false;
    const bool written = WriteInTransaction(DB, [&] {
        TSLtabCL found;
        // A read that fails tells nothing of the rows: a row added then would be a second one.
        if (!found.ReadDAOSQL(
                DB, vcl::Format(u"SELECT %s,%s FROM %s WHERE %s=%s", kIdColumn, kNameColumn, kTable, kIdColumn, id), true))
            return false;
        const int rows = found.GetRecordCount();
        update = rows == 1 && !vcl::Trim(ToWideString(found.GetCell(1, 1))).isEmpty();
        // Copies under one ID read as no condition, and that is what the button showed: they all
        // go, and the one row of ID and name that replaces them holds no condition either.
        if (rows > 1
            && DB.ExecuteCount(vcl::Format(u"DELETE FROM %s WHERE %s=%s", kTable, kIdColumn, id)).value_or(-1) < 0)
            return false;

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
    // A row inserted beside none or in place of copies leaves the ID's condition empty, as a
    // read of it showed; an updated name leaves the criteria as they were.
    if (written && !update)
        NoteSrchCondStoredEmpty(searchId);
    return written;
}

} // namespace Tavrel
