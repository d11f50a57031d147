#include "model/TakeBack.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsNumber.h"
#include "model/MovementColumns.h"
#include "model/SalesData.h"
#include "model/WarehousingHistory.h"
#include "platform/vcl/Format.h"

#include <algorithm>
#include <cmath>

namespace Tavrel {

std::optional<double> TakeBackOutstanding(const UnicodeString& goodsTurn, double shipped)
{
    const UnicodeString goods = QuotedSqlText(goodsTurn);
    const UnicodeString sql =
        vcl::Format(u"SELECT (SELECT SUM(出庫数) FROM %s WHERE 品番=%s AND %s=%d),"
                    u"(SELECT SUM(入庫数) FROM %s WHERE 品番=%s AND 種別=%d)",
                    kSalesTable, goods, SalesKindSql(kSalesTable), static_cast<int>(skShipment), kWareHistTable, goods,
                    static_cast<int>(whTakeBack));
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return std::nullopt;
    const auto sum = [&table](std::uint32_t column) {
        const nsDouble value = table.GetCellDouble(1u, column);
        return value.IsNull() ? 0.0 : value.value;
    };
    // The sums of decimal quantities come out of binary arithmetic: kept to the four decimals
    // a stored quantity has, so that taking back exactly what is left is never refused.
    const double untaken = std::round((sum(1u) - sum(2u)) * 10000.0) / 10000.0;
    return std::max(0.0, std::min(shipped, untaken));
}

} // namespace Tavrel
