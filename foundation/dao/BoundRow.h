#pragma once
// A row's bound INSERT and UPDATE, read from the table once and bound straight from the row's
// texts for each row: the statements and values the string table makes of a row
// (TSLtabCL::MakeBoundInsert, TSLtabCL::MakeBoundUpdate) without building a table for it.
// For writes that run the same statement for many rows, as an import does.
//
// A row is given as its column titles and, in the same order, the text it writes under each,
// as the string table's cells would hold them: an empty text or one the row does not write is
// null, a text ends at a NUL, and every text passes through CP932 on its way to the engine.
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <span>
#include <vector>

class nsDAODataBase;

using BoundRowTitles = std::span<const UnicodeString* const>;
using BoundRowTexts = std::span<const UnicodeString>;

class BoundRowInsert {
public:
    // Reads the table's columns; false when they cannot be read.
    [[nodiscard]] bool Prepare(nsDAODataBase& db, const UnicodeString& table, BoundRowTitles titles);
    // Every column of the table in its order: the row's text under its title, else null;
    // the values are those of the columns the row writes.
    [[nodiscard]] const UnicodeString& Sql() const { return sql_; }
    [[nodiscard]] std::vector<Variant> Values(BoundRowTexts texts) const;

private:
    UnicodeString sql_;
    std::vector<int> textOfColumn_; // of each column the row writes, in the table's order
};

class BoundRowUpdate {
public:
    // Reads the table's columns; false when they cannot be read or a key is no text column
    // (such a row is updated by the string table's literal statement).
    [[nodiscard]] bool Prepare(nsDAODataBase& db, const UnicodeString& table, BoundRowTitles titles,
                               const std::vector<UnicodeString>& keys);
    // The statement for the row and its values: each title of the table that is no key is
    // set as its literal would set it, the row found by its keys (an empty key matches null
    // and the empty text).
    [[nodiscard]] UnicodeString Sql(BoundRowTexts texts) const;
    [[nodiscard]] std::vector<Variant> Values(BoundRowTexts texts) const;

private:
    struct Column {
        int text = 0;       // the row's text written there
        UnicodeString name;
        bool isText = false;
    };
    std::vector<Column> set_;
    std::vector<Column> keys_;
    UnicodeString setPart_;   // up to the keys' condition
    UnicodeString boundKeys_; // the whole statement when no key is empty
};
