#pragma once
// The stock step of loading a project, on its own so that its time can be measured.
namespace Tavrel {

// Every row of 在庫データ into Stock with its sums; then the goods numbers that have a
// stocktaking row into InventoryList, and those goods' rows take their sums from their
// histories, which count from the stocktaking. False, Stock empty, when the stock table
// cannot be read.
bool LoadProjectStock();

} // namespace Tavrel
