#pragma once
// The tables and columns of a project database, with the schema version in which each
// of them appeared. Version 0 marks the base tables and columns that a project has from
// its template: no upgrade step creates them. The upgrade itself runs its own fixed
// statements; this description is what it must arrive at, what the template is made
// from, and what older databases looked like.
#include "platform/vcl/UnicodeString.h"

#include <QStringView>

#include <vector>

class nsDAODataBase;

namespace ProjectSchema {

inline constexpr int kCurrentVersion = 44;

struct Column {
    const char16_t* Name;
    const char16_t* Type; // as a CREATE TABLE or ADD COLUMN statement declares it
    int Since;            // first version that has the column; 0 for a base column
};

struct Table {
    const char16_t* Name;
    int Since;         // first version that has the table; 0 for a base table
    int DroppedAt = 0; // first version without it; 0 while it is current
    std::vector<Column> Columns;

    [[nodiscard]] bool ExistsAt(int version) const { return Since <= version && (DroppedAt == 0 || version < DroppedAt); }
};

// Every table that any version had, current ones first, in a fixed order.
const std::vector<Table>& Tables();
const Table* FindTable(QStringView name);

// The tables of a database at `version` (0: the base tables only) and, for one of them,
// the names of its columns at that version.
std::vector<const Table*> TablesAt(int version);
std::vector<UnicodeString> ColumnNamesAt(const Table& table, int version);

// "CREATE TABLE name (col type,col type,...)" with the columns the table has at `version`.
UnicodeString CreateTableSQL(const Table& table, int version);

// Creates, in an open empty database, every table of `version` with its columns of that
// version. No VERSION row is written. False when a table cannot be created.
[[nodiscard]] bool CreateTablesAt(nsDAODataBase& db, int version);

// The column names of the saved search conditions in their order of creation (59).
std::vector<UnicodeString> SearchConditionColumns();

} // namespace ProjectSchema
