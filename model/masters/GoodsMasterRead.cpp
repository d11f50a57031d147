// Reading the goods master: the whole list in its sort order, the rows a typed pattern
// matches, and whether a goods ID is known.
#include "model/masters/GoodsMaster.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlText.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/masters/GoodsMasterColumns.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/Trim.h"

#include <optional>

namespace Tavrel {

namespace {

using namespace goods_master;

void ReadRecords(TSLtabCL& table, std::vector<typGoodsMasterData>& list)
{
    for (uint32_t row = 1; row <= table.GetRowNum(); ++row) {
        typGoodsMasterData data;
        for (const TextColumn& column : TextColumns())
            data.*column.Field = ToWideString(table.GetCell(row, column.Name));
        for (const NumberColumn& column : NumberColumns())
            data.*column.Field = table.GetCellDouble(row, column.Name);
        list.push_back(data);
    }
}

// The column of 商品マスタ that a sort key names, as the table spells it; none when the
// key names no column, so that no other text reaches the statement.
std::optional<UnicodeString> MasterColumn(const UnicodeString& name)
{
    std::vector<nsDaoDef::FieldInf> fields;
    if (name.isEmpty() || !DB.GetTableFieldDef(UnicodeString::fromUtf16(kTable), fields))
        return std::nullopt;
    for (const nsDaoDef::FieldInf& field : fields)
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0)
            return field.Name;
    return std::nullopt;
}

UnicodeString OrderBy(const SortStru& sort)
{
    UnicodeString keys;
    for (int k = 0; k < 3; ++k) {
        if (sort.Keys[k].Vect == 0)
            continue;
        const std::optional<UnicodeString> column = MasterColumn(sort.Keys[k].FldName);
        if (!column)
            continue;
        if (!keys.isEmpty())
            keys += QStringLiteral(", ");
        keys += *column + (sort.Keys[k].Vect < 0 ? QStringLiteral(" DESC ") : QStringLiteral(" "));
    }
    return keys.isEmpty() ? keys : QStringLiteral(" ORDER BY ") + keys;
}

} // namespace

bool GetGoodsMasterData(std::vector<typGoodsMasterData>& list)
{
    TSLtabCL table;
    const UnicodeString sql = QStringLiteral("SELECT * FROM ") + UnicodeString::fromUtf16(kTable) + OrderBy(SortGoodsMasterList);
    if (!table.ReadDAOSQL(DB, sql, true))
        return false;
    list.clear();
    ReadRecords(table, list);
    return true;
}

bool GetGoodsMasterDataFromGoodsID(const UnicodeString& pattern, std::vector<typGoodsMasterData>& list)
{
    list.clear();
    if (pattern.isEmpty())
        return false;
    // The pattern keeps its wildcards; only a quote is doubled, so it cannot end the literal.
    const UnicodeString quoted = QuotedSqlText(pattern);
    const UnicodeString sql = QStringLiteral("SELECT * FROM %1 WHERE (%2 LIKE %3) or (%4 LIKE %3)")
                                  .arg(UnicodeString::fromUtf16(kTable), ColumnName(dfGoodsID), quoted, ColumnName(dfTradeName));
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true))
        return false;
    ReadRecords(table, list);
    return !list.empty();
}

std::optional<bool> GoodsIDInMaster(const UnicodeString& goodsID)
{
    const UnicodeString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3")
                                  .arg(ColumnName(dfGoodsID), UnicodeString::fromUtf16(kTable), QuotedSqlText(vcl::Trim(goodsID)));
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true))
        return std::nullopt;
    return table.GetRowNum() > 0;
}

bool CheckExisitGoodIDFromGoodsMaster(const UnicodeString& goodsID)
{
    return GoodsIDInMaster(goodsID).value_or(false);
}

} // namespace Tavrel
