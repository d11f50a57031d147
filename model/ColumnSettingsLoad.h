#pragma once
// The project loading's read of the three column-settings tables: a table that cannot be
// read is offered for a reset to the installation settings.
#include "platform/vcl/UnicodeString.h"

#include <optional>

namespace Tavrel {

enum class ColumnSettingsTable { Shipment, Stock, GoodsMaster };

// Reads the table's settings (ReadOSets, ReadDSets or ReadGSets with false). When that
// fails, asks whether to return the table to the installation settings: on Yes resets it
// (unless, read again under the lock, it has become readable meanwhile: then it is kept)
// and reads again, falling back to the defaults (result 1) when it is still unreadable;
// on No gives nothing and `reason` names the table for the loading's failure message.
std::optional<int> LoadColumnSettings(ColumnSettingsTable table, UnicodeString& reason);

} // namespace Tavrel
