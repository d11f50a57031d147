#pragma once
// The eighteen goods-master copy flags: which fields of a goods-master row a new stock entry
// takes. Each box is captioned with its stock-list column's display name; fifteen of them
// also stand on the options dialog.
#include "model/ProjectOptions.h"

namespace Tavrel {

struct ReflectFlag {
    const char* Box;          // the check box's component name
    int Column;               // the stock-list column it is named after
    bool RateStru::*Flag;
    bool InOptions;
};

inline constexpr ReflectFlag kReflectFlags[] = {
    {"TradeNameCBox", 7, &RateStru::GMREFLECT_TRADENAME, true},
    {"PrdExplanCBox", 8, &RateStru::GMREFLECT_PRDEXPLAN, true},
    {"URLCBox", 9, &RateStru::GMREFLECT_URL, true},
    {"NoteCBox", 10, &RateStru::GMREFLECT_NOTE, true},
    {"StockingFeeCBox", 17, &RateStru::GMREFLECT_STOCKINGFEE, true},
    {"StockingTaxCBox", 18, &RateStru::GMREFLECT_STOCKINGTAX, true},
    {"PlannedPriceCBox", 23, &RateStru::GMREFLECT_PLANNEDPRICE, true},
    {"Photo1CBox", 37, &RateStru::GMREFLECT_PHOTO, true},
    {"Photo2CBox", 38, &RateStru::GMREFLECT_PHOTO2, true},
    {"Photo3CBox", 39, &RateStru::GMREFLECT_PHOTO3, true},
    {"ExStr1CBox", 33, &RateStru::GMREFLECT_EXSTR1, true},
    {"ExStr2CBox", 34, &RateStru::GMREFLECT_EXSTR2, true},
    {"ExStr3CBox", 35, &RateStru::GMREFLECT_EXSTR3, false},
    {"ExStr4CBox", 36, &RateStru::GMREFLECT_EXSTR4, false},
    {"StockPlaceCBox", 4, &RateStru::GMREFLECT_STOCKPLACE, true},
    {"SupplierNameCBox", 5, &RateStru::GMREFLECT_SUPPLIERNAME, false},
    {"ChargePersonCBox", 6, &RateStru::GMREFLECT_CHARGEPERSON, true},
    {"UnitCBox", 15, &RateStru::GMREFLECT_UNIT, true},
};

} // namespace Tavrel
