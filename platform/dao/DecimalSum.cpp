#include "platform/dao/DecimalSum.h"

#include <sqlcipher/sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace dao {

namespace {

using Wide = __int128;

// Far enough below the limit of 128 bits that one more addition cannot overflow.
constexpr Wide kLimit = static_cast<Wide>(1000000000000000000LL) * static_cast<Wide>(1000000000000000000LL);
constexpr int kMaxScale = 30;

// Kept in the zero-filled memory SQLite gives an aggregate: every member starts at zero.
// That memory is only 8-byte aligned, and this state needs 16: it is copied out into a
// local object and back, never used in place.
struct SumState {
    bool any;       // a value that is not null was seen
    bool real;      // a value that is not a whole number was seen
    bool inexact;   // the exact decimal sum is given up; `plain` holds the sum
    int scale;      // units = sum × 10^scale
    Wide units;
    long double plain;
};

bool Scale(Wide& value, int digits)
{
    for (int i = 0; i < digits; ++i) {
        if (value > kLimit / 10 || value < -kLimit / 10)
            return false;
        value *= 10;
    }
    return true;
}

// Adds mantissa × 10^-decimals.
void AddDecimal(SumState& s, Wide mantissa, int decimals)
{
    if (s.inexact)
        return;
    if (decimals < 0) {
        if (!Scale(mantissa, -decimals)) {
            s.inexact = true;
            return;
        }
        decimals = 0;
    }
    if (decimals > kMaxScale) {
        s.inexact = true;
        return;
    }
    if (decimals > s.scale) {
        if (!Scale(s.units, decimals - s.scale)) {
            s.inexact = true;
            return;
        }
        s.scale = decimals;
    } else if (!Scale(mantissa, s.scale - decimals)) {
        s.inexact = true;
        return;
    }
    s.units += mantissa;
    if (s.units > kLimit || s.units < -kLimit)
        s.inexact = true;
}

// A double that some whole number W of tenths, hundredths, ... (10^-d, d < 5) reads back
// as, with |W| < 2^52: no other decimal of as few digits lies within its rounding, so
// its shortest decimal text is W × 10^-d, and this adds exactly what reading that text
// would, without writing it. Money amounts are all of this kind.
bool AddShortDecimal(SumState& s, double value)
{
    static constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    constexpr double kWholeLimit = 4503599627370496.0; // 2^52
    for (int d = 0; d < static_cast<int>(std::size(kPowers)); ++d) {
        const double scaled = value * kPowers[d];
        if (!(std::fabs(scaled) < kWholeLimit)) // also false for NaN and infinity
            return false;
        const double whole = std::nearbyint(scaled);
        if (whole / kPowers[d] != value)
            continue;
        Wide mantissa = static_cast<long long>(whole);
        int decimals = d;
        while (decimals > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --decimals;
        }
        AddDecimal(s, mantissa, decimals);
        return true;
    }
    return false;
}

// The shortest decimal text of a double that reads back the same, as mantissa and exponent.
void AddReal(SumState& s, double value)
{
    if (AddShortDecimal(s, value))
        return;
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, r.ptr); // e.g. "-7.25e-01"
    const size_t e = text.find('e');
    if (r.ec != std::errc() || e == std::string::npos) {
        s.inexact = true; // infinity
        return;
    }
    Wide mantissa = 0;
    int digits = 0;
    bool pointSeen = false;
    int afterPoint = 0;
    for (size_t i = 0; i < e; ++i) {
        const char c = text[i];
        if (c == '.') {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            if (pointSeen)
                ++afterPoint;
        }
    }
    if (text[0] == '-')
        mantissa = -mantissa;
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    AddDecimal(s, mantissa, afterPoint - exponent);
}

void Accumulate(SumState& s, sqlite3_value* value)
{
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_value_int64(value);
        s.any = true;
        s.plain += static_cast<long double>(v);
        AddDecimal(s, v, 0);
        return;
    }
    default: {
        const double v = sqlite3_value_double(value);
        s.any = true;
        s.real = true;
        s.plain += v;
        AddReal(s, v);
        return;
    }
    }
}

// The aggregate's state, copied out of SQLite's memory and, with Store(), back.
class StateCopy {
public:
    StateCopy(sqlite3_context* context, int bytes) : memory_(sqlite3_aggregate_context(context, bytes))
    {
        if (memory_)
            std::memcpy(&state_, memory_, sizeof state_);
    }
    bool Exists() const { return memory_ != nullptr; }
    SumState& operator*() { return state_; }
    SumState* operator->() { return &state_; }
    void Store() { std::memcpy(memory_, &state_, sizeof state_); }

private:
    void* memory_;
    SumState state_{};
};

void Step(sqlite3_context* context, int, sqlite3_value** argv)
{
    StateCopy s(context, sizeof(SumState));
    if (!s.Exists())
        return;
    Accumulate(*s, argv[0]);
    s.Store();
}

std::string UnitsText(Wide units, int scale)
{
    const bool negative = units < 0;
    std::string digits;
    Wide rest = negative ? -units : units;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest > 0);
    return std::string(negative ? "-" : "") + digits + "e-" + std::to_string(scale);
}

void Final(sqlite3_context* context)
{
    StateCopy s(context, 0);
    if (!s.Exists() || !s->any) {
        sqlite3_result_null(context);
        return;
    }
    if (!s->real) {
        if (!s->inexact && s->units >= INT64_MIN && s->units <= INT64_MAX)
            sqlite3_result_int64(context, static_cast<sqlite3_int64>(s->units));
        else
            sqlite3_result_error(context, "integer overflow", -1);
        return;
    }
    if (s->inexact) {
        sqlite3_result_double(context, static_cast<double>(s->plain));
        return;
    }
    const std::string text = UnitsText(s->units, s->scale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    sqlite3_result_double(context, value);
}

} // namespace

bool RegisterDecimalSum(sqlite3* db)
{
    return sqlite3_create_function(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, Step, Final)
           == SQLITE_OK;
}

} // namespace dao
