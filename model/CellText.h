#pragma once
// How texts and whole numbers of a record stand in the cells of a string table read
// from the project database.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <string>

namespace Tavrel {

// A multi-line text as stored: each CR LF becomes the four characters \r\n, so the
// stored text holds no line break; RestoreLineBreaks turns them back.
UnicodeString EscapeLineBreaks(const UnicodeString& text);
UnicodeString RestoreLineBreaks(const UnicodeString& stored);

// A whole number written by hand or by another program: empty, longer than 32
// characters, or holding anything but digits, commas (skipped) and one leading minus
// sign, or no digit at all, gives unset; otherwise the digits' value, held to the 32-bit range.
nsLong WholeNumberFromCell(const std::string& cell);

} // namespace Tavrel
