#include "movements/MovementTexts.h"

#include "foundation/TextConversions.h"
#include "model/Globals.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Tavrel {

UnicodeString MovementDateText(const QDate& date)
{
    return DateText(date);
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
