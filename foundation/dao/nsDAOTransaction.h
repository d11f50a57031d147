#pragma once
// A transaction on a database wrapper as an object: the constructor begins it, Commit()
// commits it and reports the engine's answer, and the destructor rolls back whatever was
// not committed, so that no early return or exception leaves a transaction open.
// Transactions nest (the engine keeps a savepoint per level).
// The program begins one only through Tavrel::WriteInTransaction (WriteTransaction.h), so that
// no write goes on after a begin another copy refused: the constructor asks for a key that
// only that function (and the tests of this class, through nsDAOTransactionTesting) can make.
#include "foundation/dao/nsDAO.h"

#include <functional>

class nsDAOTransaction;
namespace Tavrel {
bool WriteInTransaction(nsDAODataBase& db, const std::function<bool()>& writes);
}
struct nsDAOTransactionTesting;

class nsDAOTransaction {
public:
    class Key {
        Key() = default;
        friend bool Tavrel::WriteInTransaction(nsDAODataBase& db, const std::function<bool()>& writes);
        friend struct nsDAOTransactionTesting;
    };

    nsDAOTransaction(nsDAODataBase& db, Key);
    ~nsDAOTransaction();
    nsDAOTransaction(const nsDAOTransaction&) = delete;
    nsDAOTransaction& operator=(const nsDAOTransaction&) = delete;

    // False when the transaction could not begin (the database is closed or the engine
    // refused); every later Commit() then answers false too.
    [[nodiscard]] bool Started() const { return open_; }

    // True when the engine committed. A refused commit leaves the transaction open, and the
    // destructor rolls it back. A second Commit() answers false.
    [[nodiscard]] bool Commit();

    // Rolls back now; false when nothing was open or the engine refused.
    [[nodiscard]] bool Rollback();

    // True while a transaction is open on `db` that the engine has undone by itself (a full
    // disk, an I/O error): every write and commit in it fails with that reason until it is
    // rolled back, so a run of many writes stops there.
    [[nodiscard]] static bool Lost(const nsDAODataBase& db);

private:
    nsDAODataBase& db_;
    bool open_ = false;
};
