#pragma once
// The rows of a query of two columns, a key and its value, held in memory and looked up by
// two functions of the connection's statements while the holder lives:
//   <name>(key)       the value of the key's row, as the query read it; null for a key not held
//   <name>_held(key)  1 for a key held, else 0
// The key is a column of a table; its values are texts or blobs (a text column). A key is held
// when it equals a row's key as "=" with that column on its left compares them: the same kind,
// the same bytes, texts case-blind when the column is (NOCASE, the program's text columns).
// A statement that finds each row's match in that table by such a key can read the match's
// value from memory through these instead of looking every row up in the table's index.
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

struct HeldKeys;

class HeldValues {
public:
    // Reads every row of `query` (prepared on `db`, columns key and value) and makes the two
    // functions named after `name`. Throws Exception when the query or the functions fail, or
    // when the key is no column of a table or has an order other than NOCASE or BINARY.
    HeldValues(sqlite3* db, sqlite3_stmt* query, const QByteArray& name);
    ~HeldValues(); // the functions go with the holder
    HeldValues(const HeldValues&) = delete;
    HeldValues& operator=(const HeldValues&) = delete;

    // False when a key came in more than one row: a join on it gives each match's rows once
    // per row of the key, which one held value cannot stand for.
    [[nodiscard]] bool UniqueKeys() const;

private:
    sqlite3* db_;
    QByteArray name_;
    std::unique_ptr<HeldKeys> table_;
};

} // namespace dao
