#include "model/StockRowGone.h"

#include "model/FldDef.h"
#include "platform/vcl/Format.h"

UnicodeString Tavrel::StockRowGoneText(const UnicodeString& goodsTurn)
{
    const auto column = static_cast<std::size_t>(dfGoodsTurn);
    const UnicodeString name = column < DSets.size() ? DSets[column].GetDispName() : DSetsMaster[column].GetDispName();
    return vcl::Format(u"指定の%s[%s]の在庫情報は他のTavrelによって削除されたか、%sが変更されました。", name, goodsTurn,
                       name);
}
