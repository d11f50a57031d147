#pragma once
// Query results handed over row by row as the string table holds its cells (CP932 texts, the
// recordset writer's one blank as the empty text, a text ending at a zero byte, numbers read
// as the table reads them), without a table: a list read once into records would only fill
// the table's store to empty it again.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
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

// The column numbers of a result by title, each title looked up once for all rows. A reader
// asks for the same titles in the same order at every row: StartRow() begins that order
// again, and a title that is the very text asked for at the same place last time (the same
// shared text, which the order keeps alive) takes its column without a look-up.
class CellColumns {
public:
    explicit CellColumns(const CellTitles& titles) : titles_(titles) {}
    std::uint32_t operator()(const UnicodeString& title);
    void StartRow() { next_ = 0; }

private:
    struct Asked {
        UnicodeString title;
        std::uint32_t column;
    };
    std::uint32_t LookUp(const UnicodeString& title);

    CellTitles titles_;
    QHash<UnicodeString, std::uint32_t> found_;
    std::vector<Asked> order_;
    std::size_t next_ = 0;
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
    // The rows gather in blocks that never move, then go once into the list: a growing list
    // would move every row it holds at each growth. A list read again keeps its store when
    // the rows still fill at least half of it: a large list's store is memory fresh from the
    // system, whose every page costs a fault when first written, each time it is made anew.
    std::deque<typename List::value_type> read;
    std::optional<CellColumns> columns;
    if (!ReadCellRows(
            db, sql, [&columns](const CellTitles& titles) { columns.emplace(titles); },
            [&read, &columns, &rowFrom](const CellRow& row) {
                columns->StartRow();
                read.push_back(rowFrom([&row, &columns](const UnicodeString& title) -> const std::string& {
                    return row.Text((*columns)(title));
                }));
            }))
        return false;
    list.clear();
    if (read.size() > list.capacity() || read.size() < list.capacity() / 2)
        List().swap(list);
    list.reserve(read.size());
    std::move(read.begin(), read.end(), std::back_inserter(list));
    return true;
}

} // namespace Tavrel
