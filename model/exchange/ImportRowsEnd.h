#pragma once
// How a run of an import of rows ended, alike for the stock and the shipment import: what the
// dialog's end boxes tell.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

struct ImportRowsEnd {
    enum class End { Committed, Cancelled, Failed };
    End Outcome = End::Failed;
    // Why a failed run was undone.
    UnicodeString Error;
    int Imported = 0;
    // Rows left out (what leaves a row out is the import's own).
    int Skipped = 0;
    // The goods numbers of the first rows left out that have one.
    std::vector<UnicodeString> SkippedGoods;
};

} // namespace Tavrel
