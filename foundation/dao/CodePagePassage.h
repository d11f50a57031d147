#pragma once
// Every text on its way to the engine passes through CP932 (ToNarrowString, then
// ToWideString), so that a bound or typed text is stored as the narrow forms store it. The
// passage changes most texts in nothing; these give its result without converting such a
// text, and keep the names (tables, fields, column titles) converted once.
#include "platform/vcl/UnicodeString.h"

#include <string>

namespace Tavrel {

// True when the passage through CP932 gives text back as it is: every character is one
// that CP932 holds and reads back as the same character.
[[nodiscard]] bool PassesCodePageUnchanged(const UnicodeString& text);

// ToWideString(ToNarrowString(text)), converting only a text the passage changes.
UnicodeString ThroughCodePage(const UnicodeString& text);

// ToNarrowString and ToWideString of a name; a name met again is not converted again.
// For the few texts a program repeats (names, statement texts), not for values.
std::string NarrowName(const UnicodeString& name);
UnicodeString WideName(const std::string& name);

} // namespace Tavrel
