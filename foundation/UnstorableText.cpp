#include "foundation/UnstorableText.h"

#include "foundation/dao/CodePagePassage.h"
#include "platform/vcl/Format.h"

#include <QHash>

namespace Tavrel {

namespace {

// The full-width forms the store holds, by the character each is the wide form of ("￥" for
// "¥", "￤" for "¦"): what a person may type in place of a character it cannot hold. The advice
// calls each full-width in words: in the dialogs' face it looks like the character it stands for.
const QHash<char16_t, char16_t>& StorableWideForms()
{
    static const QHash<char16_t, char16_t> forms = [] {
        QHash<char16_t, char16_t> table;
        for (char16_t c = 0xFF01; c <= 0xFFEE; ++c) {
            const QString plain = QChar::decomposition(c);
            if (QChar::decompositionTag(c) == QChar::Wide && plain.size() == 1
                && CharactersCodePageCannotKeep(QString(QChar(c))).isEmpty())
                table.insert(plain.front().unicode(), c);
        }
        return table;
    }();
    return forms;
}

} // namespace

UnicodeString UnstorableCharactersAdvice(const UnicodeString& characters)
{
    UnicodeString advice;
    for (const QChar c : characters)
        if (const auto wide = StorableWideForms().constFind(c.unicode()); wide != StorableWideForms().cend())
            advice += vcl::Format(u"「%s」の代わりに全角の「%s」を使ってください。", QString(c), QString(QChar(wide.value())));
    return advice;
}

UnicodeString UnstorableTextReason(const UnicodeString& fieldName, const UnicodeString& text)
{
    const UnicodeString characters = CharactersCodePageCannotKeep(text);
    if (characters.isEmpty())
        return {};
    return vcl::Format(u"[%s]の「%s」は保存できない文字です。", fieldName, characters)
           + UnstorableCharactersAdvice(characters);
}

} // namespace Tavrel
