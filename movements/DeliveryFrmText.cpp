#include "movements/DeliveryFrmText.h"

#include "model/StrToHan.h"

namespace Tavrel {

nsDouble DeliveryValue(const UnicodeString& text)
{
    if (text.isEmpty() || text.size() >= 130)
        return {};
    UnicodeString digits = StrToHan(text);
    digits.remove(u',');
    digits = digits.trimmed();
    if (digits.isEmpty())
        return nsDouble(0.0);
    // No number is longer than this; the rest could not continue it.
    const nsDouble value(digits.left(64));
    return value.IsNull() ? nsDouble(0.0) : value;
}

UnicodeString HistoryName(OFldDef id)
{
    const auto index = static_cast<std::size_t>(id);
    return index < OSets.size() ? OSets[index].GetDispName() : OSetsMaster[index].GetDispName();
}

} // namespace Tavrel
