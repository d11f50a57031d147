#pragma once
// What the imports tell of the rows they leave out, and the check that leaves out a row whose
// number cell holds no finite number.
#include "foundation/nsNumber.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/UnicodeString.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavrel {

// A row left out, named for the person: its line in the file, its goods number or ID and why.
struct ImportRefusal {
    int Line = 0;
    UnicodeString Goods;
    UnicodeString Reason;
};

// Why a number cell cannot be taken: read (the import's own reading of a number cell) makes
// infinity or NaN of it ("1e400", "inf", "NaN"), which would be stored as text and break every
// later sum. Empty when it is taken (a finite number, or no number at all).
template <class Read>
UnicodeString NotFiniteReason(const UnicodeString& fieldName, const UnicodeString& cell, Read read)
{
    // Only a letter names infinity or NaN or carries an exponent: plain digits, signs, points
    // and commas always read as a finite number (the readers take fewer than 65 characters),
    // and most cells are such.
    if (std::none_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isLetter(); }))
        return {};
    const nsDouble number = read(cell);
    if (number.IsNull() || std::isfinite(number.value))
        return {};
    return vcl::Format(u"[%s]の値[%s]は数値として扱えません。", fieldName, cell);
}

// Why an import's writes failed, for the box that tells it: the import's own words and, under
// them, the latest reason the engine or a file reported since `since` began (a statement
// refused, a full disk), never an older statement's error. Either part may be missing.
UnicodeString ImportFailureReason(const vcl::FailureWatch& since, const UnicodeString& words);

// The rows left out, one a line, tab-separated so that they paste into a sheet: "N行目", the
// goods number and the reason on one line.
UnicodeString RefusalLines(const std::vector<ImportRefusal>& refused);

} // namespace Tavrel
