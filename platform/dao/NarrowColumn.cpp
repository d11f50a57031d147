#include "platform/dao/NarrowColumn.h"

#include "platform/dao/ValueText.h"
#include "platform/vcl/NarrowText.h"

#include <sqlcipher/sqlite3.h>

#include <QString>

#include <charconv>
#include <cmath>
#include <iconv.h>

namespace dao {

namespace {

// Opening a converter costs more than converting a cell: one per thread, opened on first use.
class Utf8ToCp932Converter {
public:
    Utf8ToCp932Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~Utf8ToCp932Converter()
    {
        if (Usable())
            iconv_close(cd_);
    }
    Utf8ToCp932Converter(const Utf8ToCp932Converter&) = delete;
    Utf8ToCp932Converter& operator=(const Utf8ToCp932Converter&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    bool Convert(const char* text, size_t bytes, std::string& out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(bytes); // CP932 never needs more bytes than UTF-8 for the same text
        char* src = const_cast<char*>(text);
        char* dst = out.data();
        size_t inLeft = bytes;
        size_t outLeft = out.size();
        if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1))
            return false;
        out.resize(out.size() - outLeft);
        return true;
    }

private:
    iconv_t cd_;
};

bool IsAscii(const char* text, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool Utf8ToCp932(const char* text, size_t bytes, std::string& out)
{
    // ASCII is the same in both.
    if (IsAscii(text, bytes)) {
        out.assign(text, bytes);
        return true;
    }
    thread_local Utf8ToCp932Converter converter;
    return converter.Usable() && converter.Convert(text, bytes, out);
}

std::string_view ColumnUtf8(sqlite3_stmt* statement, int column, bool money, std::string& made)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(statement, column));
        made.assign(digits, r.ptr);
        return made;
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement, column);
        made = money ? MoneyTextA(value) : RealTextA(value);
        return made;
    }
    case SQLITE_BLOB: {
        // Each byte is the character of that number, as a blob's text reads.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        made = QString::fromLatin1(bytes, sqlite3_column_bytes(statement, column)).toStdString();
        return made;
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
    }
    }
}

bool ColumnNumber(sqlite3_stmt* statement, int column, bool money, std::optional<double>& number)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        number.reset();
        return true;
    case SQLITE_INTEGER:
        // Its digits read as the nearest double, as the conversion rounds.
        number = static_cast<double>(sqlite3_column_int64(statement, column));
        return true;
    case SQLITE_FLOAT: {
        if (money)
            return false; // written to four places, which need not read back as the value
        const double value = sqlite3_column_double(statement, column);
        if (!std::isfinite(value))
            number.reset();
        else
            number = value == 0 ? 0.0 : value; // -0 is written as 0
        return true;
    }
    default:
        return false;
    }
}

void Utf8ToNarrow(std::string_view utf8, std::string& out)
{
    if (utf8.empty()) {
        out.clear();
        return;
    }
    // A character that needs a replacement takes the wide road, which knows how.
    if (!Utf8ToCp932(utf8.data(), utf8.size(), out))
        out = ToNarrowString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void NarrowColumnText(sqlite3_stmt* statement, int column, bool money, std::string& out)
{
    thread_local std::string made;
    Utf8ToNarrow(ColumnUtf8(statement, column, money, made), out);
}

} // namespace dao
