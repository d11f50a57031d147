#pragma once
// The five small masters (storage places, persons in charge, shipment destinations,
// units, suppliers): each a table of the project database and, while a project is open,
// a global vector in rank order (model/Globals.h) that the input forms offer as
// candidates. A read replaces the vector by the table. A save writes onto the table only
// what its dialog changed in the rows it showed, so that a name another copy of the program
// stored meanwhile stays.
#include "platform/vcl/UnicodeString.h"

#include <cstddef>
#include <optional>
#include <vector>

// A small master's row as a dialog showed it: the engine's number of the row and its name as
// stored. The number stays with the row while it lives, but the engine may give it again to
// a name added after the row was deleted: the row is known by both.
struct SmallMasterRow {
    long long Row = 0;
    UnicodeString Name;
};

// An item of a dialog's list when it is saved: the shown row it stands for (its index among
// the rows shown), none for a name added in the dialog; and its name as the store holds it.
struct SmallMasterItem {
    std::optional<std::size_t> Shown;
    UnicodeString Name;
};

namespace Tavrel {

// False when the query fails; the vector (and `shown`) is then left as it was. With `shown`
// also the rows as a dialog shows them, each with its row number.
[[nodiscard]] bool GetStockPlaceMasterData();
[[nodiscard]] bool GetChargePersonMasterData();
[[nodiscard]] bool GetShipmentNameMasterData();
[[nodiscard]] bool GetUnitNameMasterData();
[[nodiscard]] bool GetSupplierMasterData();
[[nodiscard]] bool GetStockPlaceMasterData(std::vector<SmallMasterRow>& shown);
[[nodiscard]] bool GetChargePersonMasterData(std::vector<SmallMasterRow>& shown);
[[nodiscard]] bool GetShipmentNameMasterData(std::vector<SmallMasterRow>& shown);
[[nodiscard]] bool GetUnitNameMasterData(std::vector<SmallMasterRow>& shown);
[[nodiscard]] bool GetSupplierMasterData(std::vector<SmallMasterRow>& shown);

// Saves a dialog's list `items` over the rows it showed (`shown`, as the read gave them), in
// one transaction on the rows read again under the write lock. A shown row is changed or
// deleted only while it still holds the name the dialog showed in it (its number alone may
// have been given again to a name another copy added): a shown row left out is deleted, a
// renamed one takes its new name, and when another copy deleted or renamed that row meanwhile
// the new name is stored anew and the other copy's row stays; a new name is inserted, and
// rows this dialog did not touch keep what another copy stored, their names and, when the
// dialog kept the order it showed, their order. A row another copy added meanwhile keeps its
// place after the row it followed. The ranks are renumbered 1, 2, 3 ... in the list's order,
// and every person's KEYSTR is cleared. On success the vector becomes the stored list; false,
// with the table and the vector as they were, when the transaction cannot begin or any
// statement or the commit fails.
[[nodiscard]] bool SetStockPlaceMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items);
[[nodiscard]] bool SetChargePersonMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items);
[[nodiscard]] bool SetShipmentNameMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items);
[[nodiscard]] bool SetUnitNameMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items);
[[nodiscard]] bool SetSupplierMasterData(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items);

} // namespace Tavrel
