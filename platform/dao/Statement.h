#pragma once
// One prepared SQLite statement, finalized with its owner.
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares exactly one statement; anything but blanks, semicolons or comments after it
// is refused, so that no appended text can run. Throws Exception.
StatementPtr PrepareSingle(sqlite3* db, const UnicodeString& sql);

// Throws Exception with the connection's message when `rc` is not one of the OK codes.
void Check(sqlite3* db, int rc, const char* what);

// Whether a failure's reason, wherever it quotes the engine, says that another connection
// held the database past the busy timeout.
bool HeldByAnotherConnection(const UnicodeString& reason);

// Binds a value to a 1-based parameter.
void Bind(sqlite3_stmt* statement, int index, const Variant& value);

// The UTF-8 of text written at out, the bytes QString::toUtf8 gives; out has room for three
// bytes a UTF-16 unit. Returns where they end. (QStringEncoder::appendToBuffer would write
// U+FFFD for a surrogate without its pair, where toUtf8 and so every other road writes '?'.)
char* WriteUtf8(char* out, QStringView text);

// Binds UTF-8 bytes that the statement reads where they lie, with no copy of its own: they
// must stay until the parameter is bound anew or the statement is finalized.
void BindInPlace(sqlite3_stmt* statement, int index, const char* text, const char* end);

// Runs a statement to its end.
void StepToEnd(sqlite3* db, sqlite3_stmt* statement);

// Runs one fixed statement of the engine's own (pragmas, savepoints).
void RunOwn(sqlite3* db, const char* sql);

// The engine's data version as the connection reads the file now: another value than before
// when another connection has committed a change to it meanwhile (this connection's own
// commits leave it). Throws Exception.
long long DataVersion(sqlite3* db);

} // namespace dao
