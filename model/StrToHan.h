#pragma once
// Half-width forms of typed or imported codes, goods numbers and figures.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <optional>

namespace Tavrel {

// Every full-width character that has a half-width form replaced by it: full-width
// Latin letters, digits, symbols and the ideographic space become their 7-bit forms (a
// sign without one, "￥" "￠" "￣", stays: the store would not keep its narrow form),
// katakana and the Japanese punctuation become half-width katakana; a voiced or
// semi-voiced katakana becomes two characters (the letter and its mark). Hiragana,
// kanji and everything else stay.
UnicodeString StrToHan(const UnicodeString& text);

// A number the person typed or pasted, read as the digits it shows: full-width digits, signs,
// points and separators in their half-width forms (the minus sign of a pasted table too),
// thousands separators and surrounding blanks dropped, then read as `nsDouble` reads a text
// (unset for an empty text, the number the text starts with, 0 for none or for one that is not
// finite, as "inf" or "1e999"). Every field and dialog reads what a person gives as a number
// through this, `TypedNumberOnly` or `TypedWholeNumber`.
nsDouble TypedNumber(const UnicodeString& text);

// The same reading of a text that must be a number and nothing else: none when it is empty,
// holds anything besides the number, or names no finite number. A dialog that refuses a count
// it cannot read asks this.
std::optional<double> TypedNumberOnly(const UnicodeString& text);

// A whole number the person typed or pasted (a width, a height, a number of rows, a count of
// decimals), read as `TypedNumberOnly` reads it: none when that reads none, or when the number
// has a fraction or lies outside what an int holds.
std::optional<int> TypedWholeNumber(const UnicodeString& text);

} // namespace Tavrel
