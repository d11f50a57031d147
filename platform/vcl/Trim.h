#pragma once
// VCL's Trim family: removes leading and/or trailing characters up to the blank
// (U+0000 to U+0020: blanks and control characters) and nothing else, so the
// ideographic space U+3000 and other Unicode spaces stay, unlike QString::trimmed.
#include "platform/vcl/UnicodeString.h"

namespace vcl {

UnicodeString Trim(const UnicodeString& text);
UnicodeString TrimLeft(const UnicodeString& text);
UnicodeString TrimRight(const UnicodeString& text);

} // namespace vcl
