#pragma once
// The writes shared by the movement lists: a new row identity, and one statement run on
// the project database with what the database did reported back.
#include "platform/vcl/UnicodeString.h"

#include <vector>

class TSLtabCL;

namespace Tavrel {

// A new GUID in registry text form: 38 characters, braces around 32 upper-case hexadecimal
// digits grouped 8-4-4-4-12.
UnicodeString NewMovementID();

// Runs one statement on DB: in a transaction of its own when ownTransaction, else inside
// the caller's. True only when the statement changed at least one row and, with its own
// transaction, the commit went through; a transaction it opened is rolled back otherwise.
bool RunMovementStatement(const UnicodeString& sql, bool ownTransaction);

// The INSERT of row 1 of rows into table, run as above; false (nothing run) when the
// statement cannot be built.
bool InsertMovementRow(TSLtabCL& rows, const UnicodeString& table, bool ownTransaction);
// The UPDATE of row 1 of rows in table, the row found by the columns named in keys; run in
// a transaction of its own.
bool UpdateMovementRow(TSLtabCL& rows, const UnicodeString& table, const std::vector<UnicodeString>& keys);

} // namespace Tavrel
