#pragma once
// Every text on its way to the engine passes through CP932 (ToNarrowString, then
// ToWideString), so that a bound or typed text is stored as the narrow forms store it. The
// passage changes most texts in nothing; these give its result without converting such a
// text, and keep the names (tables, fields, column titles) converted once.
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tavrel {

// True when the passage through CP932 gives text back as it is: every character is one
// that CP932 holds and reads back as the same character.
[[nodiscard]] bool PassesCodePageUnchanged(const UnicodeString& text);

// The characters of text that the passage loses: those CP932 holds not at all (they come back
// as "?") and those it gives back as another, plain ASCII character ("¥" as "\\"), each once,
// in the order met; a character beyond UTF-16's first plane whole. A character CP932 holds as
// a look-alike ("〜" as "～", "−" as "－") is not among them: it is stored as that look-alike.
// Empty when nothing is lost.
UnicodeString CharactersCodePageCannotKeep(const UnicodeString& text);

// The text with each character that CP932 holds as a look-alike replaced by that look-alike,
// every other character as it is (one the store cannot keep stays, to be named).
UnicodeString TakeLookAlikes(const UnicodeString& text);

// ToWideString(ToNarrowString(text)), converting only a text the passage changes, and that
// one character by character as the converters pass each; the last few statement texts
// passed are kept.
UnicodeString ThroughCodePage(const UnicodeString& text);

// The same for a value: nothing is kept.
UnicodeString PassedThroughCodePage(const UnicodeString& text);

// Values to bind, each text through the passage: the values themselves when none changes (no
// copy made), else their copy made in `passed`.
const std::vector<Variant>& BoundThroughCodePage(const std::vector<Variant>& values, std::vector<Variant>& passed);

// The wide text a UTF-8 text comes back as from CP932: the same as ToWideString of its narrow
// form (dao::Utf8ToNarrow), bytes that are no UTF-8 read as QString::fromUtf8 reads them, made
// without the narrow text.
UnicodeString Utf8ThroughCodePage(std::string_view utf8);

// ToNarrowString and ToWideString of a name; a name met again is not converted again.
// For the few texts a program repeats (names, statement texts), not for values.
std::string NarrowName(const UnicodeString& name);
UnicodeString WideName(const std::string& name);

} // namespace Tavrel
