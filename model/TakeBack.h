#pragma once
// How much of a shipment may still be taken back into stock, and how far the shipments may
// fall under what was taken back of them. Every answer is read from the file as it stands
// now, so that inside a commit's transaction it decides on what another copy stored.
#include "platform/vcl/UnicodeString.h"

#include <optional>

namespace Tavrel {

// The most a take-back from the shipment of `shipmentID` may bring back now: the shipment's
// stored quantity less what was taken back already, never below 0. A take-back row keeps no
// mark of the shipment it came from, so what was taken back from this one is bounded by the
// goods number's whole history: all its take-backs (kind 1) together never pass all its
// shipments (kind 2, an empty kind among them), counted over every row whatever the search's
// bounds.
struct TakeBackRoom {
    bool Gone = false;   // the shipment is stored no more (another copy cancelled it)
    double Shipped = 0;  // its quantity as stored
    double Left = 0;     // what may still come back of it
};
// None when the history cannot be read.
[[nodiscard]] std::optional<TakeBackRoom> TakeBackOutstanding(const UnicodeString& goodsTurn,
                                                              const UnicodeString& shipmentID);

// Whether the shipment-side row of `shipmentID`, as stored now, may become `after` pieces (0
// when it is cancelled) with all the shipments of its goods number still holding what the
// take-backs brought back. Only a shipment is held so; a change that lowers nothing always
// may; a row stored no more is left to the write, which finds nothing to change.
enum class ShipmentCover { Covered, Below, Unread };
[[nodiscard]] ShipmentCover CheckShipmentCover(const UnicodeString& goodsTurn, const UnicodeString& shipmentID,
                                               double after);

// The same inside a write's transaction: false, with the reason reported, when the shipment
// may not become `after` pieces. Every write that cancels or lowers a shipment row calls it.
[[nodiscard]] bool ShipmentMayBecome(const UnicodeString& goodsTurn, const UnicodeString& shipmentID, double after);

} // namespace Tavrel
