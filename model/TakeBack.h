#pragma once
// How much of a shipment may still be taken back into stock, and how far the shipments may
// fall under what was taken back of them.
#include "platform/vcl/UnicodeString.h"

#include <optional>

namespace Tavrel {

// The most a take-back from a shipment of `shipped` pieces of the goods number may bring back
// now: the shipment's quantity less what was taken back already, never below 0. A take-back row
// keeps no mark of the shipment it came from, so what was taken back from this one is bounded by
// the goods number's whole history: all its take-backs (kind 1) together never pass all its
// shipments (kind 2, an empty kind among them), counted over every row whatever the search's
// bounds. None when the history cannot be read.
[[nodiscard]] std::optional<double> TakeBackOutstanding(const UnicodeString& goodsTurn, double shipped);

// The same bound seen from the shipments: whether the shipment of `shipmentID`, changed from
// `before` to `after` pieces (0 when it is cancelled), leaves all of them together holding at
// least what all the take-backs brought back. A change that lowers nothing always does. None
// when the history cannot be read.
[[nodiscard]] std::optional<bool> ShipmentsStillCoverTakeBacks(const UnicodeString& goodsTurn,
                                                               const UnicodeString& shipmentID, double before,
                                                               double after);

} // namespace Tavrel
