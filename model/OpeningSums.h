#pragma once
// The sums of every goods number, read once by a project's load and taken by the main
// window's first showing instead of reading every row and sum again.
namespace Tavrel {

// Reads the sums of every goods number into AllSSList and AllWSList (the goods under
// stocktaking from their histories, which count from the stocktaking) and notes that they
// are held. False, nothing noted, when the stock table or a history cannot be read.
[[nodiscard]] bool LoadEverySum();

// True once after LoadEverySum when nothing has been written to the project since, by this
// copy of the program or another; the note is gone afterwards.
[[nodiscard]] bool TakeEverySumRead();

} // namespace Tavrel
