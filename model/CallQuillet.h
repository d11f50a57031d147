#pragma once
// Hands one shipment to the maker's invoicing program, Quillet (free edition): checks that
// a recent enough version is installed, writes the invoice line, customer and date into the
// settings section the program reads, and starts it with the switch that makes it take them.
//
// The invoicing program is found through "INSTALL_EXE" and "VERSION" in section
// SYSTEM_SETTING of "Software\Orvane\QuilletFree" in the settings store.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace Tavrel {

// What the hand-over takes of a shipment row and its stock row.
struct QuilletShipment {
    UnicodeString TradeName;     // the stock row's 商品名
    nsDouble Quantity;           // the shipment's 出庫数
    nsDouble Price;              // the shipment's 販売価格
    UnicodeString Destination;   // the shipment's 出庫先
    UnicodeString SalesDate;     // the shipment's 販売日, "yyyy/mm/dd"
};

// True when the invoicing program was started; false after an error box owned by owner.
[[nodiscard]] bool CallQuillet(QWidget* owner, const QuilletShipment& shipment);

// The invoice line: "１", the trade name, the quantity, the unit price and the amount, each
// in double quotes (a quote inside doubled), separated by commas.
UnicodeString MakeQuilletLine(const QuilletShipment& shipment);

// a × b from their shortest decimal texts, exactly, truncated toward zero to a whole number
// (so 4.35 × 100 is 435); nothing when the product does not fit in 64 bits.
std::optional<std::int64_t> TruncatedDecimalProduct(double a, double b);

} // namespace Tavrel
