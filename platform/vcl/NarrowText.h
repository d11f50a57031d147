#pragma once
#include "platform/vcl/UnicodeString.h"

// Conversions between wide text and narrow text in the Japanese code page (CP932).
// A character that CP932 cannot hold becomes "?"; bytes that are no CP932 text become U+FFFD.
AnsiString ToNarrowString(const UnicodeString& text);
UnicodeString ToWideString(const AnsiString& text);
UnicodeString ToWideString(const char* text);
