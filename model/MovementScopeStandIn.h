#pragma once
// Stand-in until the folder records and the current search condition have their home in
// the model: the values of them that the movement loaders and the summary sums read. When
// those arrive, the readers take the selected folder's ID and the condition's bounds from
// there and this file goes.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

struct MovementScopeStandIn {
    nsLong SelectStockFolderID;   // the ID of the selected folder; unset when none
    UnicodeString PurchaseDayLower; // the current condition's 下限_仕入日, "yyyy/mm/dd" or empty
    UnicodeString PurchaseDayUpper; // its 上限_仕入日
    UnicodeString ShipmentName;     // its 出庫先: a prefix of the shipment destination, or empty
    UnicodeString SalesDayLower;    // its 販売日下限, "yyyy/mm/dd" or empty
    UnicodeString SalesDayUpper;    // its 販売日上限
};

extern MovementScopeStandIn MovementScope;
