#pragma once
// Filling a history grid from a merged history: one grid row per merged row, one grid
// column per shown history column.
#include <vector>

class ClsWSHistory;
class XnsGrid;

namespace Tavrel {

// Puts history into grid below its two fixed title rows (which the form builds from the
// same column settings). History column k goes into grid column OSets[k].GridCol +
// columnOffset when that GridCol is above 0. columnOffset 0: column 0 holds the line
// number; 3: columns 0 to 3 hold goods number, goods ID, trade name and storage place.
// Each data row's object of column 0 is its merged row, so history must outlive the
// showing. The rows are then sorted by the grid's header sort. An empty history leaves a
// hidden grid with one empty data row and gives false; otherwise true.
bool SetGridShipmentData(std::vector<ClsWSHistory>& history, XnsGrid* grid, int columnOffset);

} // namespace Tavrel
