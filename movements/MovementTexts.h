#pragma once
// Texts of the movement forms' fields. Dates are read and written without the user's
// regional settings: year, month and day as numbers separated by "/" or "." ("2016/1/5",
// "2016.1.5" and "2016/01/05" alike) or as eight digits ("20160105"), written back as
// "yyyy/mm/dd". Figures are truncated, trailing zeros
// trimmed, with thousands separators; unset gives the empty text.
#include "foundation/TextConversions.h"
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <QDate>

#include <optional>

namespace Tavrel {

// "yyyy/mm/dd".
UnicodeString MovementDateText(const QDate& date);

// A money figure with the project's ACCURACY decimals.
UnicodeString MoneyText(const nsDouble& value);
// A quantity with two decimals, and the shipment window's money, which keeps two whatever
// the project's accuracy.
UnicodeString QuantityText(const nsDouble& value);

// Turns a typed lower-case letter into its upper case (goods numbers and goods IDs).
void UpperCaseKey(char16_t& key);

// The display name of a stock-list column (by its index), which labels and messages use.
UnicodeString StockColumnDispName(int index);

} // namespace Tavrel
