#include "foundation/UnstorableText.h"

#include "foundation/dao/CodePagePassage.h"
#include "platform/vcl/Format.h"

namespace Tavrel {

UnicodeString UnstorableTextReason(const UnicodeString& fieldName, const UnicodeString& text)
{
    const UnicodeString characters = CharactersChangedByCodePage(text);
    if (characters.isEmpty())
        return {};
    return vcl::Format(u"[%s]の「%s」は保存できない文字です。", fieldName, characters);
}

} // namespace Tavrel
