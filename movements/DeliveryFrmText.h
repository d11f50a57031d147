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

// The display name of a history column.
UnicodeString HistoryName(OFldDef id);

} // namespace Tavrel
