#pragma once
// What a database holds, as one fingerprint: every entry of its schema and every row of its
// tables as the engine reads them. It tells whether two files hold the same where their bytes
// cannot: the cipher writes every page with fresh random bytes, so a file whose journal was
// played back holds what it held before in other bytes.
#include <QByteArray>

struct sqlite3;

namespace dao {

// The fingerprint (hex SHA-256) of what the open database holds. Throws Exception.
QByteArray ContentFingerprint(sqlite3* db);

} // namespace dao
