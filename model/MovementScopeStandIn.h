#pragma once
// Stand-in until the folder records and the current search condition have their home in
// the model: the three values of them that the movement loaders read. When those arrive,
// the loaders read the selected folder's ID and the condition's purchase-date bounds from
// there and this file goes.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

struct MovementScopeStandIn {
    nsLong SelectStockFolderID;   // the ID of the selected folder; unset when none
    UnicodeString PurchaseDayLower; // the current condition's 下限_仕入日, "yyyy/mm/dd" or empty
    UnicodeString PurchaseDayUpper; // its 上限_仕入日
};

extern MovementScopeStandIn MovementScope;
