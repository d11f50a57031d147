#pragma once
// Running numbers (通し番号): one counter per project, in 通し番号テーブル, shared by stock,
// warehousing and shipment rows. They are display numbers, never keys.

#include <optional>

class nsDAODataBase;

namespace Tavrel {

// Draws the next number from the open project's counter and raises the counter, in one
// transaction, so that two copies of the program never receive the same number. A null
// counter gives 0. -1 when the counter cannot be read (no row, or more than one) or cannot
// be raised; the counter is then unchanged.
int GetSerialNumber();
// The same on another connection to a project database.
int GetSerialNumber(nsDAODataBase& db);
// The first of count consecutive numbers, drawn and the counter raised past them at once.
int GetSerialNumbers(int count);
int GetSerialNumbers(nsDAODataBase& db, int count);

// Many draws inside one transaction of the caller on the open project: the first draws as
// GetSerialNumbers does, which claims the write lock the transaction then keeps, so the
// later ones count on without reading the counter again; Store() raises the stored counter
// past the last number drawn. The same numbers and the same counter as a GetSerialNumbers
// per draw.
class SerialDraws {
public:
    // The first of count consecutive numbers; -1 as GetSerialNumbers.
    int Draw(int count);
    // Raises the stored counter past every number drawn; false when it could not.
    [[nodiscard]] bool Store();
    // The caller's transaction was undone: the next draw reads the counter again.
    void Forget() { next_.reset(); }

private:
    std::optional<int> next_;
    int stored_ = 0;
};

} // namespace Tavrel
