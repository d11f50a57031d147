#include "movements/DeliveryFrmText.h"

#include "model/StrToHan.h"

namespace Tavrel {

nsDouble DeliveryValue(const UnicodeString& text)
{
    if (text.isEmpty() || text.size() >= 130)
        return {};
    // A text of blanks is 0 here, as a text that is no number.
    const nsDouble value = TypedNumber(text);
    return value.IsNull() ? nsDouble(0.0) : value;
}

UnicodeString HistoryName(OFldDef id)
{
    const auto index = static_cast<std::size_t>(id);
    return index < OSets.size() ? OSets[index].GetDispName() : OSetsMaster[index].GetDispName();
}

} // namespace Tavrel
