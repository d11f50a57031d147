#pragma once
// The one road of every movement commit. The writes of a movement run in one transaction
// of the project database; the in-memory lists they touch keep what the writes put in
// them only when the commit went through. Any other end (the writes answering false, the
// transaction not begun, the commit refused, an exception) rolls the writes back and then
// reads the lists again from the database, so that memory never shows what the file does
// not hold:
//     const bool stored = Tavrel::CommitMovement({.GoodsTurns = {goodsTurn}, .Sales = true},
//                                                [&] { return Sales.AddSales(&row, true) && ...; });
// Inside a caller's transaction the road nests: its commit then only ends a savepoint, and
// the caller's own road reads the lists again when the outer commit fails.
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <vector>

class ClsStockData;
class ClsWarehousingHistoryList;

namespace Tavrel {

// The in-memory lists a movement may change, for the goods numbers its writes touch. What
// "read again" means for each: the list holds of these goods numbers what the database
// holds, within what it held of them before (a goods number the list did not hold is not
// added, and one it held is not dropped unless the database no longer has it).
struct MovementLists {
    // The goods numbers whose rows the writes add, change or remove.
    // A row of them that this copy's list holds is acted on as this copy read it.
    std::vector<UnicodeString> GoodsTurns{};
    // Their records in Stock, and their sums in AllSSList and AllWSList.
    bool Stock = true;
    // Their rows in Sales.
    bool Sales = false;
    // The remembered inputs (Inpts), read whole.
    bool Inputs = false;
    // A form's warehousing history: their rows as the form loads them (within the current
    // condition's purchase-date bounds).
    ClsWarehousingHistoryList* WarehousingHistory = nullptr;
    // A form's pointer at a record of Stock: pointed at the record of its goods number again
    // (null when the list no longer holds one).
    ClsStockData** CurrentStock = nullptr;
    // A form's own lists, read again last.
    std::function<void()> ReadAgain{};
    // Where the commit names the goods number of a row it refused so (another copy moved it
    // into the trash since this copy read it), for the caller's words and its list's drop.
    UnicodeString* Trashed = nullptr;
};

// Runs writes in one transaction of DB and commits it; true when the writes answered true
// and the commit went through. Before the writes, under the lock, every row of the goods
// numbers this copy read outside the trash box is read again: one another copy moved into
// the trash since refuses the movement (`RowsTrashedSinceRead`), nothing is written, its
// reason is reported and `lists.Trashed` names it. Otherwise the transaction is rolled back, the lists are read
// again, and false is returned or the exception goes on to the caller unchanged.
[[nodiscard]] bool CommitMovement(const MovementLists& lists, const std::function<bool()>& writes);

// What runs after a movement's writes went through and before its commit: nothing in the
// program; tests put there a failure at that moment, the hardest one for the lists (an
// exception, another copy holding the file). Hands back the step in place before.
std::function<void()> SetBeforeMovementCommit(std::function<void()> step);

} // namespace Tavrel
