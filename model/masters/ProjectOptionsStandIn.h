#pragma once
// STAND-IN until the per-project options record is built: only the members that the goods
// master reads, under the names the whole record will use (its registry value names).
// The full record replaces this file; nothing here is read from or written to the
// settings store.
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

// Three sort keys of a list in priority order: a direction (0 no key, positive ascending,
// negative descending) and the column to sort by (empty for no key).
struct SortStru {
    std::int32_t SortVect[3] = {};
    UnicodeString SortFld[3];
};

struct RateStru {
    bool GMREFLECT_TRADENAME = false;
    bool GMREFLECT_PRDEXPLAN = false;
    bool GMREFLECT_URL = false;
    bool GMREFLECT_NOTE = false;
    bool GMREFLECT_STOCKINGFEE = false;
    bool GMREFLECT_STOCKINGTAX = false;
    bool GMREFLECT_PLANNEDPRICE = false;
    bool GMREFLECT_PHOTO = false;
    bool GMREFLECT_PHOTO2 = false;
    bool GMREFLECT_PHOTO3 = false;
    bool ISUPDATEGOODSMASTER = false;
    bool ISSTOCKPLACESETTING = false;
    bool ISSUPPLIERMASTERSETTING = false;
    bool GMREFLECT_EXSTR1 = false;
    bool GMREFLECT_EXSTR2 = false;
    bool GMREFLECT_EXSTR3 = false;
    bool GMREFLECT_EXSTR4 = false;
    bool GMREFLECT_STOCKPLACE = false;
    bool GMREFLECT_CHARGEPERSON = false;
    bool GMREFLECT_SUPPLIERNAME = false;
    bool GMREFLECT_UNIT = false;
};

// The open project's options and the goods master list's sort keys.
extern RateStru RateInf;
extern SortStru SortGoodsMasterList;
