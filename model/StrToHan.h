#pragma once
// Half-width forms of typed or imported codes, goods numbers and figures.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// Every full-width character that has a half-width form replaced by it: full-width
// Latin letters, digits, symbols and the ideographic space become their 7-bit forms (a
// sign without one, "￥" "￠" "￣", stays: the store would not keep its narrow form),
// katakana and the Japanese punctuation become half-width katakana; a voiced or
// semi-voiced katakana becomes two characters (the letter and its mark). Hiragana,
// kanji and everything else stay.
UnicodeString StrToHan(const UnicodeString& text);

// A number the person typed or pasted, read as the digits it shows: full-width digits, signs,
// points and separators in their half-width forms, surrounding blanks dropped, then read as
// `nsDouble` reads a text (separators ignored, empty for none).
nsDouble TypedNumber(const UnicodeString& text);

} // namespace Tavrel
