#include "model/FolderIdMark.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "model/CellText.h"
#include "model/Globals.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Format.h"

#include <algorithm>

namespace Tavrel {

namespace {

// Made on first use: a project older than the mark has none, and its highest stored folder
// stands in for it until the first folder is made or deleted.
constexpr const char16_t* kMarkTable = u"フォルダＩＤ採番";

bool MarkTableExists()
{
    dao::Database* engine = DB.GetDataBase();
    return engine && engine->TableFields(QString::fromUtf16(kMarkTable)).has_value();
}

// The single value of a one-cell query: 0 for NULL, unset when the query failed.
nsLong HighestOf(const UnicodeString& sql)
{
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, sql, true) || ltab.GetRecordCount() < 1)
        return {};
    const nsLong value = WholeNumberFromCell(ltab.GetCell(1, 1));
    return value.IsNull() ? 0 : value.value;
}

} // namespace

nsLong HighestFolderIDEver()
{
    const nsLong stored = HighestOf(u"SELECT MAX(フォルダＩＤ) FROM 在庫フォルダ"_qs);
    if (stored.IsNull() || !MarkTableExists())
        return stored;
    const nsLong mark = HighestOf(vcl::Format(u"SELECT MAX(番号) FROM %s", kMarkTable));
    if (mark.IsNull())
        return {};
    return std::max(stored.value, mark.value);
}

bool RaiseFolderIDMark(int32_t id)
{
    if (!MarkTableExists() && !DB.ExecuteCount(vcl::Format(u"CREATE TABLE %s (番号 INTEGER)", kMarkTable)))
        return false;
    const nsLong rows = HighestOf(vcl::Format(u"SELECT COUNT(*) FROM %s", kMarkTable));
    if (rows.IsNull())
        return false;
    if (rows.value == 0)
        return DB.ExecuteBound(vcl::Format(u"INSERT INTO %s (番号) VALUES(?)", kMarkTable), {id}).value_or(-1) == 1;
    return DB.ExecuteBound(vcl::Format(u"UPDATE %s SET 番号=? WHERE 番号 IS NULL OR 番号<?", kMarkTable), {id, id})
        .has_value();
}

} // namespace Tavrel
