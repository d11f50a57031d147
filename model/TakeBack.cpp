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
namespace {

// All the shipments of the goods number and all its take-backs, each summed over every row.
struct TakeBackSums {
    double Shipped = 0.0;
    double TakenBack = 0.0;
};

// The shipments leave out the one of `shipmentID`, when one is given.
std::optional<TakeBackSums> ReadTakeBackSums(const UnicodeString& goodsTurn, const UnicodeString& shipmentID = {})
{
    const UnicodeString goods = QuotedSqlText(goodsTurn);
    const UnicodeString others = shipmentID.isEmpty() ? UnicodeString() : QStringLiteral(" AND ID<>") + QuotedSqlText(shipmentID);
    const UnicodeString sql =
        vcl::Format(u"SELECT (SELECT SUM(出庫数) FROM %s WHERE 品番=%s AND %s=%d%s),"
                    u"(SELECT SUM(入庫数) FROM %s WHERE 品番=%s AND 種別=%d)",
                    kSalesTable, goods, SalesKindSql(kSalesTable), static_cast<int>(skShipment), others, kWareHistTable,
                    goods, static_cast<int>(whTakeBack));
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return std::nullopt;
    const auto sum = [&table](std::uint32_t column) {
        const nsDouble value = table.GetCellDouble(1u, column);
        return value.IsNull() ? 0.0 : value.value;
    };
    return TakeBackSums{sum(1u), sum(2u)};
}

// The sums of decimal quantities come out of binary arithmetic: kept to the four decimals a
// stored quantity has, so that taking back exactly what is left is never refused.
double StoredQuantity(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

} // namespace

std::optional<double> TakeBackOutstanding(const UnicodeString& goodsTurn, double shipped)
{
    const std::optional<TakeBackSums> sums = ReadTakeBackSums(goodsTurn);
    if (!sums)
        return std::nullopt;
    return std::max(0.0, std::min(shipped, StoredQuantity(sums->Shipped - sums->TakenBack)));
}

std::optional<bool> ShipmentsStillCoverTakeBacks(const UnicodeString& goodsTurn, const UnicodeString& shipmentID,
                                                 double before, double after)
{
    if (after >= before)
        return true;
    // The others as the file holds them now: a shipment another copy removed counts for nothing.
    const std::optional<TakeBackSums> sums = ReadTakeBackSums(goodsTurn, shipmentID);
    if (!sums)
        return std::nullopt;
    return StoredQuantity(sums->Shipped + after - sums->TakenBack) >= 0.0;
}

} // namespace Tavrel
