#pragma once
// A whole number read from a query's text cell, strictly: a cell that is not plainly a
// number is no number.
#include "foundation/nsNumber.h"

#include <string>

namespace Tavrel {

// Unset for an empty text, one longer than 32 characters, or one holding anything but
// digits, commas (skipped) and one leading minus sign; held to the 32-bit range.
nsLong NumberCell(const std::string& text);

} // namespace Tavrel
