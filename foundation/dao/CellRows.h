#pragma once
// Query results handed over row by row as the string table holds its cells (CP932 texts, the
// recordset writer's one blank as the empty text, a text ending at a zero byte, numbers read
// as the table reads them), without a table: a list read once into records would only fill
// the table's store to empty it again.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <QHash>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class nsDAODataBase;

namespace Tavrel {

// A cell's text as a whole number (atol held to the 32-bit range) and as a number read with
// the C locale; unset for the empty text.
nsLong CellLong(const std::string& text);
nsDouble CellDouble(const std::string& text);

// The column titles of a result, in CP932.
class CellTitles {
public:
    explicit CellTitles(const std::vector<UnicodeString>& names);
    // The first column (from 1) whose title equals title byte for byte; 0 when none.
    std::uint32_t ColumnOf(const std::string& title) const;
    std::uint32_t size() const { return static_cast<std::uint32_t>(titles_.size()); }

private:
    std::vector<std::string> titles_;
};

// The column numbers of a result by title, each title looked up once for all rows.
class CellColumns {
public:
    explicit CellColumns(const CellTitles& titles) : titles_(titles) {}
    std::uint32_t operator()(const UnicodeString& title);

private:
    CellTitles titles_;
    QHash<UnicodeString, std::uint32_t> found_;
};

// One row of a result; columns from 1, the empty text outside.
class CellRow {
public:
    const std::string& Text(std::uint32_t c) const;
    nsLong Long(std::uint32_t c) const { return CellLong(Text(c)); }
    nsDouble Double(std::uint32_t c) const { return CellDouble(Text(c)); }

private:
    friend bool ReadCellRows(nsDAODataBase&, const UnicodeString&, const std::function<void(const CellTitles&)>&,
                             const std::function<void(const CellRow&)>&);
    std::vector<std::string> cells_;
};

// Runs the query (its text through CP932, as the string table's statements go) and hands
// over its titles once, then each row. False when the query cannot be read, also when it
// fails halfway; an exception of the handlers goes through.
[[nodiscard]] bool ReadCellRows(nsDAODataBase& db, const UnicodeString& sql,
                                const std::function<void(const CellTitles&)>& titles,
                                const std::function<void(const CellRow&)>& row);

// Replaces the list by the query's rows, each made by rowFrom(cell), where cell(title) gives
// the row's CP932 text under that column title; false, the list unchanged, when they cannot
// be read.
template <class List, class RowFrom>
[[nodiscard]] bool ReadCellList(nsDAODataBase& db, const UnicodeString& sql, List& list, RowFrom rowFrom)
{
    List rows;
    std::optional<CellColumns> columns;
    if (!ReadCellRows(
            db, sql, [&columns](const CellTitles& titles) { columns.emplace(titles); },
            [&rows, &columns, &rowFrom](const CellRow& row) {
                rows.push_back(rowFrom([&row, &columns](const UnicodeString& title) -> const std::string& {
                    return row.Text((*columns)(title));
                }));
            }))
        return false;
    rows.shrink_to_fit();
    list = std::move(rows);
    return true;
}

} // namespace Tavrel
