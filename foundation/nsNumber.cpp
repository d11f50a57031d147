#include "foundation/nsNumber.h"

#include "platform/vcl/CLocale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <stdlib.h>
#include <string>
#include <string_view>

namespace {

// Room for any double in fixed point with up to kShortDecimals decimals: 309 digits, a sign
// and a point. The number texts of the lists are made in such a buffer, not on the heap.
constexpr int kShortDecimals = 64;
using FixedBuffer = std::array<char, 400 + kShortDecimals>;

// x in fixed point with `decimals` decimals (0 to kShortDecimals) into buffer.
std::string_view FixedPointChars(double x, int decimals, FixedBuffer& buffer)
{
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
    return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
}

} // namespace

std::string FixedPointText(double x, int decimals)
{
    if (decimals < 0)
        decimals = 6; // as printf takes a negative precision
    if (decimals <= kShortDecimals) {
        FixedBuffer buffer;
        return std::string(FixedPointChars(x, decimals, buffer));
    }
    std::string text(400 + static_cast<size_t>(decimals), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, decimals);
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    return text;
}

namespace {

// Powers of ten held exactly by a double.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal text ("-" at most once in front, digits, at most one point, at most 15
// digits in all) as strtod reads it: its digits and its power of ten are both exact, so one
// division gives the nearest double, as strtod does. False for any other text.
bool ReadPlainDecimal(std::string_view text, double& value)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
            decimals += point ? 1 : 0;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// x cut at the decimal point of its six-decimal text.
double TruncateByText(std::string_view sixDecimals)
{
    const std::string_view whole = sixDecimals.substr(0, sixDecimals.find('.'));
    double value = 0;
    if (ReadPlainDecimal(whole, value))
        return value;
    return ::strtod_l(std::string(whole).c_str(), nullptr, vcl::CLocale());
}

// A six-decimal text has a digit other than 0 after its decimal point.
bool HasFraction(std::string_view sixDecimals)
{
    const auto point = sixDecimals.find('.');
    return point != std::string_view::npos && sixDecimals.find_first_not_of('0', point + 1) != std::string_view::npos;
}

// The first digit after the decimal point of a six-decimal text is 5 to 9.
bool FirstDroppedDigitIsHalf(std::string_view sixDecimals)
{
    const auto point = sixDecimals.find('.');
    return point != std::string_view::npos && point + 1 < sixDecimals.size() && sixDecimals[point + 1] >= '5';
}

// Scanning back from the last character to the second, zeros are dropped, and a bare
// decimal point with them.
void TrimZeros(std::string_view& text)
{
    if (text.size() < 2)
        return;
    size_t i = text.size() - 1;
    while (i > 0 && text[i] == '0')
        --i;
    if (text[i] >= '0' && text[i] <= '9')
        text = text.substr(0, i + 1);
    else
        text = text.substr(0, i);
}

// Whether SetConmma puts a "," after character i of an integer part of n characters.
bool CommaAfter(qsizetype i, qsizetype n, bool isMinus) { return n - i > 3 && (n - i - 1) % 3 == 0 && !isMinus; }

} // namespace

// ---- nsLong

AnsiString nsLong::ToStrA() const
{
    if (IsNull())
        return {};
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

UnicodeString nsLong::ToStr() const
{
    return QString::fromLatin1(ToStrA());
}

UnicodeString nsLong::ToStrEX() const
{
    return nsDouble::SetConmma(ToStr());
}

// ---- nsDouble

nsDouble::nsDouble(const UnicodeString& text)
{
    // The text is counted before its commas are dropped.
    if (text.isEmpty() || text.size() >= 65)
        return;
    std::array<char, 65> ascii;
    std::size_t size = 0;
    for (const QChar ch : text) {
        if (ch == u',')
            continue;
        // Anything outside ASCII ends the numeric prefix.
        ascii[size++] = ch.unicode() < 0x80 ? static_cast<char>(ch.unicode()) : '\x7f';
    }
    ascii[size] = '\0';
    if (ReadPlainDecimal(std::string_view(ascii.data(), size), value))
        return;
    value = ::strtod_l(ascii.data(), nullptr, vcl::CLocale());
}

double nsDouble::valuate(double x, TValuateType type)
{
    // A whole number below 2^53 has no decimals to drop or round: its six-decimal text
    // reads back as itself whichever the type (zero keeps the text road for its sign).
    if (x != 0 && std::fabs(x) < 9007199254740992.0 && std::trunc(x) == x)
        return x;
    FixedBuffer buffer;
    switch (type) {
    case vtRoundUp: {
        // A whole number by its six-decimal text is already rounded up: binary noise such
        // as 0.07 x 100 = 7.000000000000001 must not lift it to the next one.
        const std::string_view text = FixedPointChars(x, 6, buffer);
        return x >= 0 && HasFraction(text) ? std::ceil(x) : TruncateByText(text);
    }
    case vtTruncate:
        return TruncateByText(FixedPointChars(x, 6, buffer));
    case vtRoundHalfUp: {
        // A half goes away from zero on both sides, as money is rounded by hand.
        const std::string_view text = FixedPointChars(x, 6, buffer);
        if (!FirstDroppedDigitIsHalf(text))
            return TruncateByText(text);
        return x >= 0 ? std::ceil(x) : std::floor(x);
    }
    }
    return x;
}

namespace {

// The text of ToStr, narrow, in buffer: the same digits whichever of ToStr and ToStrEX asks.
std::string_view NarrowNumberText(double value, int decimals, TValuateType type, bool trimZeros, FixedBuffer& buffer)
{
    std::string_view text;
    if (decimals > 0) {
        // Powers of ten up to 1e22 are exact doubles, the very ones pow gives.
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double f = decimals < static_cast<int>(std::size(kPowers)) ? kPowers[decimals] : std::pow(10.0, decimals);
        // Adding 0.0 turns a negative zero into zero, so no "-0" is shown.
        const double r = nsDouble::valuate(value * f, type) / f + 0.0;
        // A whole number's decimals are all zeros: trimmed, its text is its integer digits.
        if (trimZeros && std::fabs(r) < 9007199254740992.0 && std::trunc(r) == r) {
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(r));
            return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
        }
        if (decimals > kShortDecimals) {
            thread_local std::string longText;
            longText = FixedPointText(r, decimals);
            text = longText;
        } else {
            text = FixedPointChars(r, decimals, buffer);
        }
    } else if (decimals == 0) {
        const double r = nsDouble::valuate(value, type) + 0.0;
        if (std::fabs(r) < 9.2e18) {
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(r));
            return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
        }
        return FixedPointChars(r, 0, buffer);
    } else {
        text = FixedPointChars(nsDouble::valuate(value, type) + 0.0, 6, buffer);
    }
    if (trimZeros)
        TrimZeros(text);
    return text;
}

} // namespace

UnicodeString nsDouble::ToStr(int decimals, TValuateType type, bool trimZeros) const
{
    if (IsNull())
        return {};
    FixedBuffer buffer;
    const std::string_view text = NarrowNumberText(value, decimals, type, trimZeros, buffer);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

UnicodeString nsDouble::ToStrEX(int decimals, TValuateType type, bool trimZeros) const
{
    if (IsNull())
        return {};
    // SetConmma's grouping, done on the narrow text: one wide text made, not four.
    FixedBuffer buffer;
    const std::string_view text = NarrowNumberText(value, decimals, type, trimZeros, buffer);
    const std::size_t point = std::min(text.find('.'), text.size());
    const auto n = static_cast<qsizetype>(point);
    QString dst(static_cast<qsizetype>(text.size()) + n / 3, Qt::Uninitialized);
    QChar* out = dst.data();
    for (qsizetype i = 0; i < n; ++i) {
        *out++ = QLatin1Char(text[static_cast<size_t>(i)]);
        if (CommaAfter(i, n, text[static_cast<size_t>(i)] == '-'))
            *out++ = u',';
    }
    for (std::size_t i = point; i < text.size(); ++i)
        *out++ = QLatin1Char(text[i]);
    dst.truncate(out - dst.data());
    return dst;
}

UnicodeString nsDouble::SetConmma(const UnicodeString& src)
{
    QString work = src;
    QString tail;
    if (const auto point = work.indexOf(u'.'); point >= 0) {
        tail = work.mid(point);
        work.truncate(point);
    }
    const qsizetype n = work.size();
    QString dst;
    dst.reserve(n + n / 3 + tail.size());
    for (qsizetype i = 0; i < n; ++i) {
        dst += work[i];
        if (CommaAfter(i, n, work[i] == u'-'))
            dst += u',';
    }
    return dst + tail;
}
