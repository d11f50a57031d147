#pragma once
// The five small masters (storage places, persons in charge, shipment destinations,
// units, suppliers): each a table of the project database and, while a project is open,
// a global vector in rank order (model/Globals.h) that the input forms offer as
// candidates. A read replaces the vector by the table; a write replaces the table by the
// vector, all or nothing.
namespace Tavrel {

// False when the query fails; the vector is then left as it was.
[[nodiscard]] bool GetStockPlaceMasterData();
[[nodiscard]] bool GetChargePersonMasterData();
[[nodiscard]] bool GetShipmentNameMasterData();
[[nodiscard]] bool GetUnitNameMasterData();
[[nodiscard]] bool GetSupplierMasterData();

// Deletes every row and inserts the vector in one transaction. False, with the table's
// previous rows kept, when any statement or the commit fails.
[[nodiscard]] bool SetStockPlaceMasterData();
[[nodiscard]] bool SetChargePersonMasterData();
[[nodiscard]] bool SetShipmentNameMasterData();
[[nodiscard]] bool SetUnitNameMasterData();
[[nodiscard]] bool SetSupplierMasterData();

} // namespace Tavrel
