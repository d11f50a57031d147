/*
 * Builds SQL from the caller's values, each passed through QuotedSqlText, to set a stocking day,
 * search stock rows by part of a text and look up the latest warehousing day.
 */
#include "model/SetGoods.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/MovementColumns.h"
#include "model/MovementWrite.h"
#include "model/StockColumns.h"
#include "model/StockData.h"
#include "platform/vcl/NarrowText.h"

using namespace Qt::StringLiterals;

namespace Tavrel {

bool UpdateStockingDay(const UnicodeString& goodsTurn, const UnicodeString& day)
{
    const StockColumnNames& columns = StockColumns();
    return RunMovementStatement(u"UPDATE "_s + kStockTable + u" SET "_s + columns.仕入日 + u"="_s + QuotedSqlText(day)
                                    + u" WHERE "_s + columns.品番 + u"="_s + QuotedSqlText(goodsTurn),
                                true);
}

bool LoadStockContaining(ClsStockDataList& list, bool byTradeName, const UnicodeString& text)
{
    const StockColumnNames& columns = StockColumns();
    // The text goes through LiteralLikePattern before it is wrapped, so the added asterisks stay
    // wildcards: A1 becomes *A1*, a match anywhere in the column.
    const UnicodeString pattern = u"*"_s + LiteralLikePattern(text) + u"*"_s;
    return list.LoadStockList(u"SELECT * FROM "_s + kStockTable + u" WHERE "_s
                                  + (byTradeName ? columns.商品名 : columns.品番) + u" LIKE "_s + QuotedSqlText(pattern)
                                  + u" ORDER BY "_s + columns.品番,
                              false);
}

bool GetLatestWarehousingDay(const UnicodeString& goodsTurn, UnicodeString& day)
{
    // Cleared first, so a failed read leaves no earlier day behind.
    day.clear();
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, u"SELECT MAX(日付) FROM "_s + kWareHistTable + u" WHERE 品番="_s + QuotedSqlText(goodsTurn),
                          true))
        return false;
    // MAX without GROUP BY yields one row even when no history matches, so a row here does not
    // prove that a day exists.
    if (table.GetRowNum() > 0)
        day = ToWideString(table.GetCell(1u, 1u));
    return true;
}

} // namespace Tavrel
