#pragma once
// The writes shared by the movement lists: a new row identity, and one statement run on
// the project database with what the database did reported back.
#include "foundation/TSLtabCL.h"
#include "foundation/dao/BoundRow.h"
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

// A new GUID in registry text form: 38 characters, braces around 32 upper-case hexadecimal
// digits grouped 8-4-4-4-12.
UnicodeString NewMovementID();

// Runs one statement on DB: in a transaction of its own when ownTransaction, else inside
// the caller's. True only when the statement changed at least one row and, with its own
// transaction, the commit went through; a transaction it opened is rolled back otherwise.
[[nodiscard]] bool RunMovementStatement(const UnicodeString& sql, bool ownTransaction);

// Reads table's columns for the insert of rows written under titles; false when they cannot
// be read.
[[nodiscard]] bool PrepareMovementInsert(BoundRowInsert& insert, const UnicodeString& table, BoundRowTitles titles);
// Runs a bound INSERT (its values in the statement's order), as above.
[[nodiscard]] bool InsertMovementValues(const UnicodeString& sql, const std::vector<Variant>& values, bool ownTransaction);
// The UPDATE of row 1 of rows in table, the row found by the columns named in keys; run in
// a transaction of its own.
[[nodiscard]] bool UpdateMovementRow(TSLtabCL& rows, const UnicodeString& table, const std::vector<UnicodeString>& keys);

// Gives row a new ID, inserts it with the insert prepared for its table and appends a copy
// to list; false, nothing appended, when the database did not take it. The caller's row
// keeps the new ID.
template <class List, class Row>
[[nodiscard]] bool AddMovementRow(List& list, Row* row, const BoundRowInsert& insert, bool ownTransaction)
{
    row->ID = NewMovementID();
    if (!InsertMovementValues(insert.Sql(), insert.Values(row->TextsToWrite()), ownTransaction))
        return false;
    list.push_back(*row);
    return true;
}

// The same with the insert read from table for this row alone.
template <class List, class Row>
[[nodiscard]] bool AddMovementRow(List& list, Row* row, const UnicodeString& table, bool ownTransaction)
{
    BoundRowInsert insert;
    return PrepareMovementInsert(insert, table, Row::WrittenTitles()) && AddMovementRow(list, row, insert, ownTransaction);
}

// Rewrites, on the row of table found by its goods number and ID, only the columns in which
// `written` differs from `stored` (their written texts compared): the row as it was read
// under the write lock, and the same row with a person's change put on it. So what another
// copy stored in any other column stays. True when nothing differed, or when the row was
// found and rewritten; false when it is stored no more or the write failed.
template <class Row>
[[nodiscard]] bool UpdateChangedMovementColumns(const Row& stored, const Row& written, const UnicodeString& table,
                                                const UnicodeString& goodsColumn)
{
    const auto& titles = Row::WrittenTitles();
    const auto was = stored.TextsToWrite();
    const auto now = written.TextsToWrite();
    const UnicodeString id = QStringLiteral("ID");
    std::vector<const UnicodeString*> changedTitles;
    std::vector<UnicodeString> changedTexts;
    bool changed = false;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const bool key = *titles[i] == goodsColumn || *titles[i] == id;
        if (!key && was[i] == now[i])
            continue;
        changed = changed || !key;
        changedTitles.push_back(titles[i]);
        // The row is found by the keys it was read with.
        changedTexts.push_back(key ? was[i] : now[i]);
    }
    if (!changed)
        return true;
    TSLtabCL rows;
    SetTitledRow(rows, changedTitles, changedTexts);
    return UpdateMovementRow(rows, table, {goodsColumn, id});
}

} // namespace Tavrel
