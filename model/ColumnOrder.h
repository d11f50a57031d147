#pragma once
// The order of a grid's columns, as their ranks give it, and a move of columns that one copy
// of the program made, applied onto an order another copy may have changed meanwhile.
#include <vector>

namespace Tavrel {

// The column ids (the indexes of `ranks`) in rank order, equal ranks in id order.
std::vector<int> ColumnsInRankOrder(const std::vector<int>& ranks);

// The columns that moved between the orders `from` and `to` (the fewest whose leaving keeps
// the others in the same order), taken out of `onto` and put back where the move put them:
// before every column it moved up past, or after every column it moved down past, wherever
// those stand in `onto`. The three are orders of the same ids; the answer is one too, so no
// two columns share a place.
std::vector<int> ApplyColumnMove(const std::vector<int>& from, const std::vector<int>& to, const std::vector<int>& onto);

} // namespace Tavrel
