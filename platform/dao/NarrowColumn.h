#pragma once
// A value of a query's current row as narrow (CP932) text, for readers that want narrow text
// only: the same text as ToNarrowString(ValueText(value)), made without the detour through
// a wide text and a Variant; or as the UTF-8 text it is made from, for a reader that makes a
// wide text of it without the narrow one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace dao {

// `money` marks a currency column (its values as MoneyText). `out` keeps its capacity.
void NarrowColumnText(sqlite3_stmt* statement, int column, bool money, std::string& out);

// The same value as UTF-8 text, of which NarrowColumnText is the CP932 form: a text as the
// engine holds it (valid until the statement moves on), any other value made in `made`.
std::string_view ColumnUtf8(sqlite3_stmt* statement, int column, bool money, std::string& made);

// A UTF-8 text as CP932 text, as NarrowColumnText makes it of ColumnUtf8's text.
void Utf8ToNarrow(std::string_view utf8, std::string& out);

// The number that the text of a value (ColumnUtf8) reads as in the C locale, taken without
// the text where it is certain: a whole number, or a real number not in a currency column
// (its shortest text reads back as itself). Such a value gives true with `number` set, unset
// for a null (and for a real number that is no finite one, whose text is empty); any other
// value gives false, its text then to be read.
[[nodiscard]] bool ColumnNumber(sqlite3_stmt* statement, int column, bool money, std::optional<double>& number);

// UTF-8 straight to CP932 through a converter kept per thread; false, leaving `out` in an
// unspecified state, when the text holds a character CP932 lacks or bytes that are no UTF-8.
[[nodiscard]] bool Utf8ToCp932(const char* text, size_t bytes, std::string& out);

// Which columns of a query hold currency, one flag a column: a reader looks at a column's flag
// at every cell it takes, and a flag of its own is found at once where a packed bit is not.
using MoneyColumns = std::vector<std::uint8_t>;

// The current row of a query, each value converted only when a reader asks for it.
class QueryRow {
public:
    QueryRow(sqlite3_stmt* statement, const MoneyColumns& money) : statement_(statement), money_(money) {}
    int Columns() const { return static_cast<int>(money_.size()); }
    // Column c (from 0) as NarrowColumnText and as ColumnUtf8 give it. A reader asks for a
    // column's text once a row: the engine may keep a value asked for as text in that form.
    void Narrow(int c, std::string& out) const { NarrowColumnText(statement_, c, Money(c), out); }
    std::string_view Utf8(int c, std::string& made) const
    {
        return ColumnUtf8(statement_, c, Money(c), made);
    }
    // Column c as ColumnNumber gives it; asked before its text, if at all.
    [[nodiscard]] bool Number(int c, std::optional<double>& number) const
    {
        return ColumnNumber(statement_, c, Money(c), number);
    }

private:
    bool Money(int c) const { return money_[static_cast<size_t>(c)] != 0; }

    sqlite3_stmt* statement_;
    const MoneyColumns& money_;
};

} // namespace dao
