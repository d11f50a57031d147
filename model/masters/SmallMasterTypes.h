#pragma once
// One entry of each small master: its rank (順位, the position in the list) and its
// name; a person also has KEYSTR, a free text kept with the master and used nowhere else.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

struct typStockPlaceMaster {
    nsLong 順位;
    UnicodeString 保管場所;
};

struct typChargePersonMaster {
    nsLong 順位;
    UnicodeString 担当者;
    UnicodeString KEYSTR;
};

struct typShipmentNameMaster {
    nsLong 順位;
    UnicodeString 出庫先;
};

struct typUnitNameMaster {
    nsLong 順位;
    UnicodeString 単位;
};

struct typSupplierMaster {
    nsLong 順位;
    UnicodeString 仕入先;
};
