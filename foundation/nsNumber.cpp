#include "foundation/nsNumber.h"

#include "platform/vcl/CLocale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdlib.h>
#include <string>

std::string FixedPointText(double x, int decimals)
{
    if (decimals < 0)
        decimals = 6; // as printf takes a negative precision
    std::string text(400 + static_cast<size_t>(decimals), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, decimals);
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    return text;
}

namespace {

// x cut at the decimal point of its six-decimal text.
double TruncateByText(const std::string& sixDecimals)
{
    const std::string whole = sixDecimals.substr(0, sixDecimals.find('.'));
    return ::strtod_l(whole.c_str(), nullptr, vcl::CLocale());
}

// A six-decimal text has a digit other than 0 after its decimal point.
bool HasFraction(const std::string& sixDecimals)
{
    const auto point = sixDecimals.find('.');
    return point != std::string::npos && sixDecimals.find_first_not_of('0', point + 1) != std::string::npos;
}

// The first digit after the decimal point of a six-decimal text is 5 to 9.
bool FirstDroppedDigitIsHalf(const std::string& sixDecimals)
{
    const auto point = sixDecimals.find('.');
    return point != std::string::npos && point + 1 < sixDecimals.size() && sixDecimals[point + 1] >= '5';
}

// Scanning back from the last character to the second, zeros are dropped, and a bare
// decimal point with them.
void TrimZeros(std::string& text)
{
    if (text.size() < 2)
        return;
    size_t i = text.size() - 1;
    while (i > 0 && text[i] == '0')
        --i;
    if (text[i] >= '0' && text[i] <= '9')
        text.resize(i + 1);
    else
        text.resize(i);
}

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
    std::string ascii;
    ascii.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text) {
        if (ch == u',')
            continue;
        // Anything outside ASCII ends the numeric prefix.
        ascii += ch.unicode() < 0x80 ? static_cast<char>(ch.unicode()) : '\x7f';
    }
    value = ::strtod_l(ascii.c_str(), nullptr, vcl::CLocale());
}

double nsDouble::valuate(double x, TValuateType type)
{
    switch (type) {
    case vtRoundUp: {
        // A whole number by its six-decimal text is already rounded up: binary noise such
        // as 0.07 x 100 = 7.000000000000001 must not lift it to the next one.
        const std::string text = FixedPointText(x, 6);
        return x >= 0 && HasFraction(text) ? std::ceil(x) : TruncateByText(text);
    }
    case vtTruncate:
        return TruncateByText(FixedPointText(x, 6));
    case vtRoundHalfUp: {
        // A half goes away from zero on both sides, as money is rounded by hand.
        const std::string text = FixedPointText(x, 6);
        if (!FirstDroppedDigitIsHalf(text))
            return TruncateByText(text);
        return x >= 0 ? std::ceil(x) : std::floor(x);
    }
    }
    return x;
}

UnicodeString nsDouble::ToStr(int decimals, TValuateType type, bool trimZeros) const
{
    if (IsNull())
        return {};
    std::string text;
    if (decimals > 0) {
        const double f = std::pow(10.0, decimals);
        // Adding 0.0 turns a negative zero into zero, so no "-0" is shown.
        const double r = valuate(value * f, type) / f + 0.0;
        text = FixedPointText(r, decimals);
    } else if (decimals == 0) {
        const double r = valuate(value, type) + 0.0;
        if (std::fabs(r) < 9.2e18) {
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(r));
            return QString::fromLatin1(buffer, result.ptr - buffer);
        }
        return QString::fromLatin1(FixedPointText(r, 0));
    } else {
        text = FixedPointText(valuate(value, type) + 0.0, 6);
    }
    if (trimZeros)
        TrimZeros(text);
    return QString::fromLatin1(text);
}

UnicodeString nsDouble::ToStrEX(int decimals, TValuateType type, bool trimZeros) const
{
    return SetConmma(ToStr(decimals, type, trimZeros));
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
        if (n - i > 3 && (n - i - 1) % 3 == 0 && work[i] != u'-')
            dst += u',';
    }
    return dst + tail;
}
