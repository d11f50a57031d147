#pragma once
// Text the project cannot store as it was typed: the store keeps narrow text in CP932, which
// holds no emoji, no Hangul, no "€" and many other characters, and would store "?" in their
// place, or "\" in place of "¥". Such text is refused with the characters named, never changed
// without a word: a form refuses it at its commit (foundation/UnstorableTextBox.h), an import
// refuses the row. A character CP932 holds as a look-alike ("〜" as "～") is stored as that
// look-alike, as the store gives it back.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// Why the text of a field cannot be stored as it is: the field's name and the characters the
// store cannot hold, with what to type instead where the store holds a full-width form of one
// (UnstorableCharactersAdvice). Empty when it can be stored.
UnicodeString UnstorableTextReason(const UnicodeString& fieldName, const UnicodeString& text);

// For the characters the store cannot hold, the full-width forms it holds in their place
// ("¥": 「¥」の代わりに全角の「￥」を使ってください。); empty when none has one.
UnicodeString UnstorableCharactersAdvice(const UnicodeString& characters);

} // namespace Tavrel
