#pragma once
// Access SQL turned into what SQLite runs with the same meaning.
#include "platform/vcl/UnicodeString.h"

namespace dao {

struct TranslatedStatement {
    UnicodeString Sql;        // the statement to run
    bool ChangesNothing = false; // accepted and deliberately not run (ALTER COLUMN)
    UnicodeString Table;      // the table such a statement names
};

// DELETE * FROM becomes DELETE FROM; CREATE TABLE and ADD COLUMN get text affinity and
// case-blind comparison for text and memo columns; ALTER COLUMN changes nothing.
TranslatedStatement TranslateAccessSql(const UnicodeString& sql);

// The table name when the text is nothing but one name (an Access recordset source), else empty.
UnicodeString BareTableName(const UnicodeString& sql);

// A name as a quoted SQL identifier.
UnicodeString QuoteIdentifier(const UnicodeString& name);

} // namespace dao
