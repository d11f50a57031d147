#pragma once
// How the shipment window reads and writes its numbers, and the column names its
// labels and messages use.
#include "foundation/nsNumber.h"
#include "model/FldDef.h"
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The value of a money or quantity input: commas removed, the leading number read (none
// reads 0); an empty text, or one of 130 characters and more, is unset.
nsDouble DeliveryValue(const UnicodeString& text);

// The rounding of the fee and the transfer amount by the project's rate type: 0 truncates,
// 1 rounds up, any other value rounds half up.
TValuateType FeeRounding(int rateType);

// The display name of a history column.
UnicodeString HistoryName(OFldDef id);

} // namespace Tavrel
