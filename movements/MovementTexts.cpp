/*
 * Formats dates and figures, upper-cases typed letters and looks up column names for the movement
 * forms; the functions share no state of their own.
 */
#include "movements/MovementTexts.h"

#include "foundation/TextConversions.h"
#include "model/Globals.h"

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

void UpperCaseKey(char16_t& key)
{
    if (key >= u'a' && key <= u'z')
        key = static_cast<char16_t>(key - u'a' + u'A');
}

// An index inside DSets takes its name from there; one past its end, as while DSets is empty,
// falls back to DSetsMaster.
UnicodeString StockColumnDispName(int index)
{
    return static_cast<size_t>(index) < DSets.size() ? DSets[static_cast<size_t>(index)].GetDispName()
                                                      : DSetsMaster[index].GetDispName();
}

} // namespace Tavrel
