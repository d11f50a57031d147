/*
 * Turns database values into text through std::to_chars, which ignores the locale. ValueText picks
 * the form by the variant's type and sends reals through RealTextA; MoneyText and MoneyTextA share
 * one path with a fixed number of decimals. Both paths end in FixedText.
 */
#include "platform/dao/ValueText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace dao {

namespace {

std::string FixedText(double value, const int* decimals)
{
    // Fixed notation writes out every place: the largest double takes 309 digits, and the smallest
    // ones need over 320 places after the point.
    char buffer[400];
    const std::to_chars_result r = decimals
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, *decimals)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, r.ptr);
    // Zeros are cut only behind a point, so 100 keeps its own. With four decimals 12.5 goes from
    // "12.5000" to "12.5", 3 from "3.0000" to "3", and -0.00001 from "-0.0000" to "-0", then "0".
    if (decimals && text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

UnicodeString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr int kMoneyDecimals = 4;

} // namespace

UnicodeString MoneyText(double amount)
{
    return Latin1(MoneyTextA(amount));
}

std::string MoneyTextA(double amount)
{
    return FixedText(amount, &kMoneyDecimals);
}

std::string RealTextA(double value)
{
    // to_chars would write words such as "inf" or "nan" here.
    return std::isfinite(value) ? FixedText(value, nullptr) : std::string();
}

UnicodeString ValueText(const Variant& value)
{
    if (IsEmptyValue(value) || IsNullValue(value))
        return UnicodeString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Latin1(RealTextA(value.toDouble()));
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace dao
