#pragma once
// The tests of the transaction object itself, and the few that hold a transaction open on
// purpose (another copy's lock), begin one directly; the program goes through
// Tavrel::WriteInTransaction only.
#include "foundation/dao/nsDAOTransaction.h"

struct nsDAOTransactionTesting {
    static nsDAOTransaction::Key Key() { return {}; }
};
