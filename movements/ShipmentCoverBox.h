#pragma once
// The one check every road that cancels or lowers a shipment makes before its question:
// what was taken back of the goods number stays covered by its shipments.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

class ClsSalesData;
class QWidget;

namespace Tavrel {

// The shipment-side row as its window shows it, to be cancelled (`after` unset) or changed
// to `after` pieces. Refused with the shipment window's box when the shipments as stored now
// would no longer hold what was taken back; a history that cannot be read gives the failure
// box of `failedText` (its %s the goods number). True when the road may go on to its
// question; the write checks again inside its transaction.
[[nodiscard]] bool ShipmentLoweringAllowed(QWidget* owner, const ClsSalesData& row, const nsDouble& after,
                                           const char16_t* failedText);

} // namespace Tavrel
