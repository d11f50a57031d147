#pragma once
// Query results handed over row by row as the string table holds its cells (CP932 texts, the
// recordset writer's one blank as the empty text, a text ending at a zero byte, numbers read
// as the table reads them), without a table: a list read once into records would only fill
// the table's store to empty it again.
#include "foundation/nsNumber.h"
#include "platform/dao/Variant.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/UnicodeString.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class nsDAODataBase;

namespace dao {
class QueryRow;
}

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
    // Defined here, as every cell of every row asks, and mostly finds the very title asked at
    // this place the row before.
    std::uint32_t operator()(const UnicodeString& title)
    {
        if (next_ < order_.size()) {
            const Asked& asked = order_[next_];
            if (asked.title.constData() == title.constData() && asked.title.size() == title.size()) {
                ++next_;
                return asked.column;
            }
        }
        return Remember(title);
    }
    void StartRow() { next_ = 0; }

private:
    struct Asked {
        UnicodeString title;
        std::uint32_t column;
    };
    // The column of a title not asked at this place the row before, remembered there.
    std::uint32_t Remember(const UnicodeString& title);
    std::uint32_t LookUp(const UnicodeString& title);

    CellTitles titles_;
    QHash<UnicodeString, std::uint32_t> found_;
    std::vector<Asked> order_;
    std::size_t next_ = 0;
};

// One row of a result; columns from 1, the empty text outside. Each cell is taken from the
// engine when first asked for, and made narrow only when asked for narrow.
class CellRow {
public:
    const std::string& Text(std::uint32_t c) const;
    nsLong Long(std::uint32_t c) const { return CellLong(Text(c)); }
    // CellDouble(Text(c)), a number taken as the engine holds it when its text would read
    // back as itself.
    nsDouble Double(std::uint32_t c) const;
    // The cell's text as ToWideString(Text(c)) gives it, made without the narrow text.
    UnicodeString Wide(std::uint32_t c) const;
    // The cell as the engine gives it in UTF-8, of which Text(c) is the narrow form (the
    // recordset writer's one blank as the empty text, a text not yet cut at a zero byte);
    // valid while the row is handed over.
    std::string_view Utf8(std::uint32_t c) const;

private:
    friend struct CellRowsReading;
    struct Cell {
        std::string made; // a value that is no text, written out
        std::string_view utf8;
        std::string narrow;
        bool taken = false;
        bool narrowed = false;
    };
    void Start(const dao::QueryRow& row);

    const dao::QueryRow* row_ = nullptr;
    mutable std::vector<Cell> cells_;
};

// Runs the query (its text through CP932, as the string table's statements go) and hands
// over its titles once, then each row. False when the query cannot be read, also when it
// fails halfway; an exception of the handlers goes through.
[[nodiscard]] bool ReadCellRows(nsDAODataBase& db, const UnicodeString& sql,
                                const std::function<void(const CellTitles&)>& titles,
                                const std::function<void(const CellRow&)>& row);
// The same of a query whose values stand as '?' marks, bound as a write binds them (texts
// through CP932 too); its prepared form is kept for the next reading of the same text.
[[nodiscard]] bool ReadCellRowsBound(nsDAODataBase& db, const UnicodeString& sql, const std::vector<Variant>& values,
                                     const std::function<void(const CellTitles&)>& titles,
                                     const std::function<void(const CellRow&)>& row);

// The wide texts of one result's cells, as ToWideString gives them, each text that repeats in
// a column (a date, a time, a person, a place, a supplier) made once and shared by every row
// that holds it, so that a long list holds it once rather than once a row and converts it once.
// A column of ever new texts (identifiers, names) stops taking new ones at a bound; one whose
// first texts were all different stops sharing at once and lets its texts go, and when no
// text was the one above it either, stops comparing with that too.
class SharedCellTexts {
public:
    // The text of a cell of column c (from 1; 0 for a title the result lacks).
    UnicodeString Text(std::uint32_t c, const std::string& cell);
    // The same for a reader whose texts are made otherwise (line breaks kept or not): convert
    // makes a text wide; an empty cell is the caller's to answer.
    UnicodeString Text(std::uint32_t c, const std::string& cell,
                       const std::function<UnicodeString(const std::string&)>& convert);
    // The text of column c of a row, as row.Wide(c) gives it. One SharedCellTexts shares the
    // texts of rows, or those of narrow cells, not both.
    UnicodeString Wide(std::uint32_t c, const CellRow& row);

private:
    template <class Convert>
    UnicodeString Share(std::uint32_t c, std::string_view cell, const Convert& convert);

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct Shared {
        std::unordered_map<std::string, UnicodeString, KeyHash, std::equal_to<>> texts;
        std::size_t found = 0;     // cells answered from texts
        std::size_t lastFound = 0; // cells answered from the last cell
        bool closed = false;
        bool hasLast = false;  // the column's last cell and its text
        std::string lastCell;
        UnicodeString lastText;
    };
    static constexpr std::size_t kMostShared = 4096;
    static constexpr std::size_t kTriedFirst = 64;

    std::vector<Shared> shared_; // by column number
};

// One row's cells by column title, as ReadCellList hands them to a row maker: cell(title) is
// the row's CP932 text under that title; cell.Wide(title) the same text made wide, a text met
// before in its column shared with the rows that hold it; cell.Double(title) its number.
class CellsByTitle {
public:
    CellsByTitle(const CellRow& row, CellColumns& columns, SharedCellTexts& texts)
        : row_(row), columns_(columns), texts_(texts)
    {
    }
    const std::string& operator()(const UnicodeString& title) const { return row_.Text(columns_(title)); }
    UnicodeString Wide(const UnicodeString& title) const
    {
        return texts_.Wide(columns_(title), row_);
    }
    nsDouble Double(const UnicodeString& title) const { return row_.Double(columns_(title)); }

private:
    const CellRow& row_;
    CellColumns& columns_;
    SharedCellTexts& texts_;
};

// The wide text under title of a row maker's cell: shared through CellsByTitle when the row
// comes from ReadCellList, else made by ToWideString from cell(title).
template <class Cell>
UnicodeString WideCell(const Cell& cell, const UnicodeString& title)
{
    if constexpr (requires { cell.Wide(title); })
        return cell.Wide(title);
    else
        return ToWideString(cell(title));
}

// The number under title of a row maker's cell, as CellDouble reads cell(title); through
// CellsByTitle when the row comes from ReadCellList.
template <class Cell>
nsDouble NumberCell(const Cell& cell, const UnicodeString& title)
{
    if constexpr (requires { cell.Double(title); })
        return cell.Double(title);
    else
        return CellDouble(cell(title));
}

// How many rows the statement gave when it was last read on this thread, 0 for one not read
// lately; and noting it. A list is mostly read again by the same statement (a window's
// list shown again), and a list that knows its size makes each row once, in its place.
std::size_t RowsLastRead(const UnicodeString& sql);
void NoteRowsRead(const UnicodeString& sql, std::size_t rows);
// Forgets the counts of every thread, as a database is opened or closed: the same statement
// on another file gives other rows.
void ForgetRowsRead();

// What a row maker makes, handed to a list's emplace_back: the row it returns is made in the
// list's store itself rather than made aside and moved there.
template <class Row, class Make>
struct MadeInPlace {
    const Make& make;
    operator Row() const { return make(); }
};

// Replaces the list by the query's rows, each made by rowFrom(cell), where cell is the row's
// CellsByTitle; false, the list unchanged, when they cannot be read.
template <class List, class RowFrom>
[[nodiscard]] bool ReadCellList(nsDAODataBase& db, const UnicodeString& sql, List& list, RowFrom rowFrom)
{
    // Each row is made once, in its place: in a list of its own with room for as many rows as
    // the statement gave when last read, which then takes the caller's list's place. A row made
    // aside and moved into the list afterwards costs about as much again as making it, its
    // store gone cold by then. Rows beyond that room (a statement not read lately, a table
    // grown since) gather in blocks that never move, then go once into the caller's list: a
    // growing list would move every row it holds at each growth. That list keeps its store
    // when the rows still fill at least half of it: a large list's store is memory fresh from
    // the system, whose every page costs a fault when first written, each time it is made
    // anew. A block holds a few dozen kilobytes of rows: a store of its own for every row cost
    // as much as making the rows' texts, and blocks of this size, given back after each read,
    // are taken again by the next one (reading a list of 20,000 goods again and again, the
    // heap grew no more than with a store per row).
    using Row = typename List::value_type;
    constexpr std::size_t kRowsInBlock = 128;
    List fitted;
    // With room for a few rows more than last time: a list read again after a movement added
    // its row (an item's history shown again after a commit) still fits, rather than gathering
    // its last row in a block and moving every row into a list made anew. Room never written
    // costs no page.
    const std::size_t lastRead = RowsLastRead(sql);
    fitted.reserve(lastRead == 0 ? 0 : lastRead + lastRead / 16 + 16);
    std::vector<std::vector<Row>> read;
    std::size_t rows = 0;
    std::optional<CellColumns> columns;
    SharedCellTexts texts;
    if (!ReadCellRows(
            db, sql, [&columns](const CellTitles& titles) { columns.emplace(titles); },
            [&fitted, &read, &rows, &columns, &texts, &rowFrom](const CellRow& row) {
                columns->StartRow();
                ++rows;
                const auto make = [&] { return rowFrom(CellsByTitle(row, *columns, texts)); };
                const MadeInPlace<Row, decltype(make)> made{make};
                if (fitted.size() < fitted.capacity()) {
                    fitted.emplace_back(made);
                    return;
                }
                if (read.empty() || read.back().size() == kRowsInBlock)
                    read.emplace_back().reserve(kRowsInBlock);
                read.back().emplace_back(made);
            }))
        return false;
    NoteRowsRead(sql, rows);
    if (read.empty()) {
        // A list that shrank much lets the room it no longer fills go.
        if (rows < fitted.capacity() / 2)
            fitted.shrink_to_fit();
        list.swap(fitted);
        return true;
    }
    list.clear();
    if (rows > list.capacity() || rows < list.capacity() / 2)
        List().swap(list);
    list.reserve(rows);
    std::move(fitted.begin(), fitted.end(), std::back_inserter(list));
    List().swap(fitted);
    for (std::vector<Row>& block : read) {
        std::move(block.begin(), block.end(), std::back_inserter(list));
        std::vector<Row>().swap(block);
    }
    return true;
}

} // namespace Tavrel
