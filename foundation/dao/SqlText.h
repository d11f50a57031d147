#pragma once
// User text inside SQL: every statement builder puts a text into its statement through here.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// A text as an SQL literal: between single quotes, a quote inside doubled.
UnicodeString QuotedSqlText(const UnicodeString& text);

} // namespace Tavrel
