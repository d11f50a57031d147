#pragma once
// Nullable numbers: every numeric field of a record marks "no value" with a reserved
// value inside the number itself, so records stay plain structures of fixed size.
#include "platform/vcl/UnicodeString.h"

#include <cfloat>
#include <cstdint>
#include <string>

// How a money or quantity value is rounded to a whole number.
enum TValuateType : int {
    vtRoundUp = 0,     // toward plus infinity
    vtTruncate = 1,    // toward zero
    vtRoundHalfUp = 2, // by the first dropped decimal; halves go away from zero
};

// x as printf "%.*f" writes it in the C locale (six decimals when decimals is negative):
// fixed point, rounded to nearest, whatever the user's locale.
std::string FixedPointText(double x, int decimals);

class nsLong {
public:
    static constexpr int32_t NullValue = -2147483647; // 0x80000001

    nsLong() = default;
    nsLong(int32_t v) : value(v) {}
    nsLong& operator=(int32_t v)
    {
        value = v;
        return *this;
    }

    bool IsNull() const { return value == NullValue; }

    // Empty when unset, else plain decimal digits.
    UnicodeString ToStr() const;
    AnsiString ToStrA() const;
    // ToStr with thousands separators.
    UnicodeString ToStrEX() const;

    int32_t value = NullValue;
};

class nsDouble {
public:
    static constexpr double NullValue = DBL_MIN; // bits 0x0010000000000000

    nsDouble() = default;
    nsDouble(double v) : value(v) {}
    // A number text: commas are ignored; empty or 65 characters and more give unset;
    // the longest numeric prefix is taken, none gives 0.
    explicit nsDouble(const UnicodeString& text);

    nsDouble& operator=(double v)
    {
        value = v;
        return *this;
    }

    bool IsNull() const { return value == NullValue; }
    // The value, 0 when unset, so an unset amount counts as 0 in sums.
    operator double() const { return IsNull() ? 0.0 : value; }

    // Rounded fixed-point text; empty when unset.
    UnicodeString ToStr(int decimals, TValuateType type, bool trimZeros) const;
    // ToStr with thousands separators.
    UnicodeString ToStrEX(int decimals, TValuateType type, bool trimZeros) const;

    // src with a "," inserted before every third digit of its integer part.
    static UnicodeString SetConmma(const UnicodeString& src);
    // x rounded to a whole number by the mode; an unknown mode leaves x unchanged.
    static double valuate(double x, TValuateType type);

    double value = NullValue;
};
