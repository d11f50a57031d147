#pragma once
// The stock step of loading a project, on its own so that its time can be measured.
namespace Tavrel {

// The sums of every goods number into AllSSList and AllWSList, the goods numbers that have a
// stocktaking row into InventoryList with their sums from their histories, which count from
// the stocktaking; Stock is emptied, its rows read by the main window's list. False when the
// stock table cannot be read.
bool LoadProjectStock();

} // namespace Tavrel
