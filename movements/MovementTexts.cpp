#include "movements/MovementTexts.h"

#include "model/Globals.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Tavrel {

QDate ConvertMovementDate(const UnicodeString& text)
{
    const QString trimmed = text.trimmed();
    const auto allDigits = [](const QString& part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QStringList parts;
    if (trimmed.size() == 8 && allDigits(trimmed)) {
        // Eight digits: year, month and day without separators.
        parts = {trimmed.left(4), trimmed.mid(4, 2), trimmed.mid(6, 2)};
    } else {
        // One separator throughout: "/" as the dates are stored, or "." where only digits
        // and periods can be typed.
        const QChar separator = trimmed.contains(u'.') ? u'.' : u'/';
        parts = trimmed.split(separator);
    }
    if (parts.size() != 3)
        return {};
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        if (part.size() > (i == 0 ? 4 : 2) || !allDigits(part))
            return {};
        values[i] = part.toInt();
    }
    if (values[0] < 1)
        return {};
    return QDate(values[0], values[1], values[2]); // invalid when the day does not exist
}

UnicodeString MovementDateText(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

UnicodeString MoneyText(const nsDouble& value)
{
    return value.ToStrEX(RateInf.ACCURACY, vtTruncate, true);
}

UnicodeString QuantityText(const nsDouble& value)
{
    return value.ToStrEX(2, vtTruncate, true);
}

std::optional<double> ConvertCountText(const UnicodeString& text)
{
    const UnicodeString digits = UnicodeString(text).remove(u',').trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void UpperCaseKey(char16_t& key)
{
    if (key >= u'a' && key <= u'z')
        key = static_cast<char16_t>(key - u'a' + u'A');
}

UnicodeString StockColumnDispName(int index)
{
    return static_cast<size_t>(index) < DSets.size() ? DSets[static_cast<size_t>(index)].GetDispName()
                                                      : DSetsMaster[index].GetDispName();
}

} // namespace Tavrel
