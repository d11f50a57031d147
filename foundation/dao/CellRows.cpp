#include "foundation/dao/CellRows.h"

#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/ReadSteps.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/CLocale.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdlib.h>

namespace Tavrel {

nsLong CellLong(const std::string& text)
{
    if (text.empty())
        return {};
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

nsDouble CellDouble(const std::string& text)
{
    if (text.empty())
        return {};
    return ::strtod_l(text.c_str(), nullptr, vcl::CLocale());
}

CellTitles::CellTitles(const std::vector<UnicodeString>& names)
{
    titles_.reserve(names.size());
    for (const UnicodeString& name : names)
        titles_.push_back(ToNarrowString(name));
}

std::uint32_t CellTitles::ColumnOf(const std::string& title) const
{
    const auto found = std::find(titles_.begin(), titles_.end(), title);
    return found == titles_.end() ? 0 : static_cast<std::uint32_t>(found - titles_.begin() + 1);
}

std::uint32_t CellColumns::Remember(const UnicodeString& title)
{
    const std::uint32_t column = LookUp(title);
    // Remembered in the place it was asked; a reader that asks in another order looks up.
    if (next_ == order_.size())
        order_.push_back({title, column});
    else if (next_ < order_.size())
        order_[next_] = {title, column};
    ++next_;
    return column;
}

std::uint32_t CellColumns::LookUp(const UnicodeString& title)
{
    const auto found = found_.constFind(title);
    if (found != found_.cend())
        return found.value();
    const std::uint32_t column = titles_.ColumnOf(ToNarrowString(title));
    found_.insert(title, column);
    return column;
}

void CellRow::Start(const dao::QueryRow& row)
{
    row_ = &row;
    for (Cell& cell : cells_)
        cell.taken = cell.narrowed = false;
}

std::string_view CellRow::Utf8(std::uint32_t c) const
{
    if (c == 0 || c > cells_.size())
        return {};
    Cell& cell = cells_[c - 1];
    if (!cell.taken) {
        const std::string_view text = row_->Utf8(static_cast<int>(c - 1), cell.made);
        // The recordset writer stores an empty text as one blank.
        cell.utf8 = text == " " ? std::string_view() : text;
        cell.taken = true;
    }
    return cell.utf8;
}

const std::string& CellRow::Text(std::uint32_t c) const
{
    static const std::string none;
    if (c == 0 || c > cells_.size())
        return none;
    Cell& cell = cells_[c - 1];
    if (!cell.narrowed) {
        dao::Utf8ToNarrow(Utf8(c), cell.narrow);
        cell.narrow.resize(std::strlen(cell.narrow.c_str())); // a text ends at its zero byte
        cell.narrowed = true;
    }
    return cell.narrow;
}

nsDouble CellRow::Double(std::uint32_t c) const
{
    // A value whose text was taken is read from that text: the engine's value may have
    // turned into it.
    std::optional<double> number;
    if (c != 0 && c <= cells_.size() && !cells_[c - 1].taken && row_->Number(static_cast<int>(c - 1), number))
        return number ? nsDouble(*number) : nsDouble();
    return CellDouble(Text(c));
}

namespace {

// A cell's wide text from its UTF-8 text, which ends at its first zero character as its
// narrow text ends at its zero byte.
UnicodeString WideFromUtf8(std::string_view utf8)
{
    UnicodeString wide = Utf8ThroughCodePage(utf8);
    if (utf8.find('\0') != std::string_view::npos)
        if (const qsizetype end = wide.indexOf(QChar(u'\0')); end >= 0)
            wide.truncate(end);
    return wide;
}

} // namespace

UnicodeString CellRow::Wide(std::uint32_t c) const
{
    return WideFromUtf8(Utf8(c));
}

UnicodeString SharedCellTexts::Text(std::uint32_t c, const std::string& cell)
{
    if (cell.empty())
        return {};
    return Share(c, cell, [&cell](std::string_view) { return ToWideString(cell); });
}

UnicodeString SharedCellTexts::Text(std::uint32_t c, const std::string& cell,
                                    const std::function<UnicodeString(const std::string&)>& convert)
{
    return Share(c, cell, [&cell, &convert](std::string_view) { return convert(cell); });
}

UnicodeString SharedCellTexts::Wide(std::uint32_t c, const CellRow& row)
{
    const std::string_view cell = row.Utf8(c);
    if (cell.empty())
        return {};
    return Share(c, cell, WideFromUtf8);
}

template <class Convert>
UnicodeString SharedCellTexts::Share(std::uint32_t c, std::string_view cell, const Convert& convert)
{
    if (c >= shared_.size())
        shared_.resize(static_cast<std::size_t>(c) + 1);
    Shared& shared = shared_[c];
    // A column whose first texts were all different, none of them the one above it, holds
    // nothing worth keeping: each text is made for its row alone.
    if (shared.closed && shared.lastFound == 0)
        return convert(cell);
    // Rows of one goods number, one day or one person mostly follow one another.
    if (shared.hasLast && shared.lastCell == cell) {
        ++shared.lastFound;
        return shared.lastText;
    }
    UnicodeString text;
    const auto found = shared.closed ? shared.texts.end() : shared.texts.find(cell);
    if (found != shared.texts.end()) {
        ++shared.found;
        text = found->second;
    } else {
        text = convert(cell);
        if (!shared.closed && shared.found == 0 && shared.texts.size() >= kTriedFirst) {
            shared.closed = true;
            decltype(shared.texts)().swap(shared.texts);
        } else if (!shared.closed && shared.texts.size() < kMostShared) {
            shared.texts.emplace(cell, text);
        }
    }
    shared.hasLast = true;
    shared.lastCell = cell;
    shared.lastText = text;
    return text;
}

namespace {

// Statements whose row counts are kept: a window's list and the few look-ups around it.
constexpr std::size_t kCountsKept = 8;

// Counts noted before the last ForgetRowsRead are of an earlier era, and not answered.
std::atomic<std::uint64_t> countsEra{0};

struct RowsRead {
    UnicodeString sql;
    std::size_t rows = 0;
    std::uint64_t era = 0;
};

std::array<RowsRead, kCountsKept>& CountsKept()
{
    thread_local std::array<RowsRead, kCountsKept> kept;
    return kept;
}

} // namespace

std::size_t RowsLastRead(const UnicodeString& sql)
{
    const std::uint64_t era = countsEra.load(std::memory_order_relaxed);
    for (const RowsRead& read : CountsKept())
        if (read.era == era && read.sql == sql)
            return read.rows;
    return 0;
}

void NoteRowsRead(const UnicodeString& sql, std::size_t rows)
{
    std::array<RowsRead, kCountsKept>& kept = CountsKept();
    const auto found = std::find_if(kept.begin(), kept.end(), [&sql](const RowsRead& read) { return read.sql == sql; });
    // The statement read last goes first; the one read longest ago drops out.
    const auto last = found != kept.end() ? found : kept.end() - 1;
    std::rotate(kept.begin(), last, last + 1);
    kept.front() = {sql, rows, countsEra.load(std::memory_order_relaxed)};
}

void ForgetRowsRead()
{
    countsEra.fetch_add(1, std::memory_order_relaxed);
}

namespace {
// Ends a read whose steps answered stop, from inside the engine's row loop.
struct ReadStopped {};
} // namespace

// Hands the rows of the query that `run` runs over as cells.
struct CellRowsReading {
    using Run = std::function<bool(dao::Database&, const dao::Database::RowReader&)>;
    static bool Read(nsDAODataBase& db, const std::function<void(const CellTitles&)>& titles,
                     const std::function<void(const CellRow&)>& row, const Run& run);
};

bool CellRowsReading::Read(nsDAODataBase& db, const std::function<void(const CellTitles&)>& titles,
                           const std::function<void(const CellRow&)>& row, const Run& run)
{
    dao::Database* database = db.GetDataBase();
    if (database == nullptr)
        return false;
    bool opened = false;
    CellRow cells;
    dao::Database::RowReader reader;
    reader.Names = [&](const std::vector<UnicodeString>& names) {
        opened = true;
        cells.cells_.resize(names.size());
        titles(CellTitles(names));
    };
    ScopedReadSteps* const steps = ScopedReadSteps::Current();
    reader.Row = [&](const dao::QueryRow& read) {
        if (steps && !steps->RowRead())
            throw ReadStopped{};
        cells.Start(read);
        row(cells);
    };
    try {
        return run(*database, reader);
    } catch (const ReadStopped&) {
        return false; // the rows so far are dropped with the rest
    } catch (const Exception&) {
        if (opened)
            throw; // a handler's own failure, not the query's
        return false; // a malformed statement or an unknown table
    }
}

bool ReadCellRows(nsDAODataBase& db, const UnicodeString& sql, const std::function<void(const CellTitles&)>& titles,
                  const std::function<void(const CellRow&)>& row)
{
    return CellRowsReading::Read(db, titles, row, [&sql](dao::Database& database, const dao::Database::RowReader& reader) {
        return database.ReadRows(ThroughCodePage(sql), reader);
    });
}

bool ReadCellRowsBound(nsDAODataBase& db, const UnicodeString& sql, const std::vector<Variant>& values,
                       const std::function<void(const CellTitles&)>& titles, const std::function<void(const CellRow&)>& row)
{
    return CellRowsReading::Read(db, titles, row, [&](dao::Database& database, const dao::Database::RowReader& reader) {
        std::vector<Variant> passed;
        return database.ReadRowsBound(ThroughCodePage(sql), BoundThroughCodePage(values, passed), reader);
    });
}

} // namespace Tavrel
