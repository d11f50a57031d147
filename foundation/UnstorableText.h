#pragma once
// Text the project cannot store as it was typed: the store keeps narrow text in CP932, which
// holds no emoji, no Hangul, no "€" and many other characters, and would store "?" in their
// place. Such text is refused with the characters named, never changed without a word: a
// form refuses it at its commit (foundation/UnstorableTextBox.h), an import refuses the row.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// Why the text of a field cannot be stored as it is: the field's name and the characters the
// store cannot hold. Empty when it can be stored.
UnicodeString UnstorableTextReason(const UnicodeString& fieldName, const UnicodeString& text);

} // namespace Tavrel
