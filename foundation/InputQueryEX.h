#pragma once
// Asks the person for one short text: a folder or tab name, a search-condition name,
// a master entry, a print width, a grid item name.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// What the edit accepts; any other value takes every character, as itText.
enum TInputType : int {
    itText = 1,         // every character
    itNumber = 2,       // checkNumberKey
    itRealNumber = 3,   // checkRealNumberKey
    itAlphanumeric = 4, // checkAlphanumericKey
};

// Shows the one-line input dialog with text (trimmed) in its edit. Returns mrOk with
// the trimmed answer in text, or mrCancel with text unchanged. An empty answer is
// refused with a message unless allowEmpty.
int InputQueryEX(UnicodeString& text, const UnicodeString& message, const UnicodeString& itemLabel,
                 const UnicodeString& caption, TInputType type, int maxLength, bool allowEmpty);

} // namespace Tavrel
