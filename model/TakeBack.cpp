#include "model/TakeBack.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsNumber.h"
#include "model/MovementColumns.h"
#include "model/SalesData.h"
#include "model/WarehousingHistory.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

#include <algorithm>
#include <cmath>

namespace Tavrel {
namespace {

// One shipment-side row as stored, and, with `around`, the sums of the goods number's history
// around it: the shipments other than that row, and all the take-backs (left 0 without).
struct StoredShipmentSums {
    bool Found = false;
    bool IsShipment = false;
    double Count = 0.0;
    double OtherShipments = 0.0;
    double TakenBack = 0.0;
};

std::optional<StoredShipmentSums> ReadShipmentSums(const UnicodeString& goodsTurn, const UnicodeString& shipmentID,
                                                   bool around)
{
    const UnicodeString goods = QuotedSqlText(goodsTurn);
    const UnicodeString id = QuotedSqlText(shipmentID);
    const UnicodeString aroundSums =
        around ? vcl::Format(u"(SELECT SUM(出庫数) FROM %s WHERE 品番=%s AND %s=%d AND ID<>%s),"
                             u"(SELECT SUM(入庫数) FROM %s WHERE 品番=%s AND 種別=%d)",
                             kSalesTable, goods, SalesKindSql(kSalesTable), static_cast<int>(skShipment), id,
                             kWareHistTable, goods, static_cast<int>(whTakeBack))
               : QStringLiteral("0,0");
    const UnicodeString sql = vcl::Format(
        u"SELECT (SELECT COUNT(*) FROM %s WHERE 品番=%s AND ID=%s),"
        u"(SELECT %s FROM %s WHERE 品番=%s AND ID=%s),"
        u"(SELECT SUM(出庫数) FROM %s WHERE 品番=%s AND ID=%s),%s",
        kSalesTable, goods, id, SalesKindSql(kSalesTable), kSalesTable, goods, id, kSalesTable, goods, id, aroundSums);
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return std::nullopt;
    const auto number = [&table](std::uint32_t column) {
        const nsDouble value = table.GetCellDouble(1u, column);
        return value.IsNull() ? 0.0 : value.value;
    };
    StoredShipmentSums sums;
    sums.Found = number(1u) > 0;
    sums.IsShipment = sums.Found && static_cast<int>(number(2u)) == static_cast<int>(skShipment);
    sums.Count = number(3u);
    sums.OtherShipments = number(4u);
    sums.TakenBack = number(5u);
    return sums;
}

// The sums of decimal quantities come out of binary arithmetic: kept to the four decimals a
// stored quantity has, so that taking back exactly what is left is never refused.
double StoredQuantity(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

} // namespace

std::optional<TakeBackRoom> TakeBackOutstanding(const UnicodeString& goodsTurn, const UnicodeString& shipmentID)
{
    const std::optional<StoredShipmentSums> sums = ReadShipmentSums(goodsTurn, shipmentID, true);
    if (!sums)
        return std::nullopt;
    TakeBackRoom room;
    room.Gone = !sums->IsShipment;
    if (room.Gone)
        return room;
    room.Shipped = sums->Count;
    const double all = sums->OtherShipments + sums->Count;
    room.Left = std::max(0.0, std::min(sums->Count, StoredQuantity(all - sums->TakenBack)));
    return room;
}

ShipmentCover CheckShipmentCover(const UnicodeString& goodsTurn, const UnicodeString& shipmentID, double after)
{
    // The row alone decides every change that lowers nothing; only a lowering sums the item's
    // other shipments and its take-backs, which on a long history is most of the check.
    const std::optional<StoredShipmentSums> row = ReadShipmentSums(goodsTurn, shipmentID, false);
    if (!row)
        return ShipmentCover::Unread;
    if (!row->IsShipment || after >= row->Count)
        return ShipmentCover::Covered;
    const std::optional<StoredShipmentSums> sums = ReadShipmentSums(goodsTurn, shipmentID, true);
    if (!sums)
        return ShipmentCover::Unread;
    if (!sums->IsShipment || after >= sums->Count)
        return ShipmentCover::Covered;
    return StoredQuantity(sums->OtherShipments + after - sums->TakenBack) >= 0.0 ? ShipmentCover::Covered
                                                                                 : ShipmentCover::Below;
}

bool ShipmentMayBecome(const UnicodeString& goodsTurn, const UnicodeString& shipmentID, double after)
{
    switch (CheckShipmentCover(goodsTurn, shipmentID, after)) {
    case ShipmentCover::Covered:
        return true;
    case ShipmentCover::Below:
        vcl::ReportFailure(QStringLiteral("出庫数の合計が取戻された数量を下回ります。"));
        return false;
    case ShipmentCover::Unread:
        break;
    }
    return false;
}

} // namespace Tavrel
