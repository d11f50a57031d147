#pragma once
// Filling a history grid from a merged history: one grid row per merged row, one grid
// column per shown history column.
#include "platform/vcl/UnicodeString.h"

#include <cstddef>
#include <functional>
#include <vector>

class ClsWSHistory;
class XnsGrid;
struct DFldStru;
struct GridSortStru;

namespace Tavrel {

// Puts history into grid below its two fixed title rows (which the form builds from the
// same column settings). History column k goes into grid column OSets[k].GridCol +
// columnOffset when that GridCol is above 0. columnOffset 0: column 0 holds the line
// number; 3: columns 0 to 3 hold goods number, goods ID, trade name and storage place.
// Each data row's object of column 0 is its merged row, so history must outlive the
// showing. The rows are then sorted by the grid's header sort. An empty history leaves a
// hidden grid with one empty data row and gives false; otherwise true.
bool SetGridShipmentData(std::vector<ClsWSHistory>& history, XnsGrid* grid, int columnOffset);
// The same, filled in steps: step(rowsWritten) is called after every `rows` rows written and
// stops the filling with a false answer. The grid stays hidden until it is filled, so that a paint
// between two steps never shows a part of the rows as the whole; a filling stopped leaves it
// hidden with one empty data row, as an empty history does, and gives false.
bool SetGridShipmentData(std::vector<ClsWSHistory>& history, XnsGrid* grid, int columnOffset, std::size_t rows,
                         const std::function<bool(std::size_t rowsWritten)>& step);

// A column title with the sort mark in front when the grid is sorted by its field: "▽"
// ascending, "△" descending.
UnicodeString SortMarkedTitle(const UnicodeString& title, const UnicodeString& fieldName, const GridSortStru& sort);

// The order of two cells of a sorted column, below 0, 0 or above 0, times direction: texts
// by their UTF-16 units; numbers as nsDouble reads them (commas ignored), a cell that is
// none before any number.
int CompareSortCells(const UnicodeString& a, const UnicodeString& b, bool byNumber, int direction);

// The sums of grid columns, in their order, over the data rows below the two title rows, each
// cell read as a decimal number (commas ignored, none counts 0), as the totals row shows it:
// two decimals truncated, trailing zeros trimmed, thousands separators. A data row holding a
// merged history row (in column 0) adds to a column only where Tavrel::AddsToHistoryTotal
// says so of the history column shown there (defs, by grid column; a column without one
// adds every row).
std::vector<UnicodeString> HistoryColumnTotals(XnsGrid& grid, const std::vector<int>& columns,
                                               const std::vector<DFldStru>& defs);

} // namespace Tavrel
