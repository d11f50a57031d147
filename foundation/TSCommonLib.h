#pragma once
// The line splitters of every comma- and tab-separated reader.
//
// A double quote opens a quoted section wherever it stands and is dropped; inside one,
// two quotes give one quote, a quote directly before the separator ends the field, any
// other quote is dropped and the section goes on. The end of the line ends the last
// field. Nothing is trimmed. An empty line has no fields.
#include "platform/vcl/UnicodeString.h"

#include <string>
#include <vector>

namespace TSCommonLib {

// The limits of one line of separated text, in CP932 bytes.
constexpr size_t CSVLineMax = 32767;
constexpr size_t CSVFieldMax = 4095;
constexpr size_t CSVFieldsMax = 1024;

// Results below 0: the line breaks a limit and fields is left empty.
constexpr int CSVLineTooLong = -1;
constexpr int CSVFieldTooLong = -2;
constexpr int CSVTooManyFields = -3;

// Splits a CP932 line; returns the number of fields.
int CSVDivide(const std::string& line, std::vector<std::string>& fields);
int TABCSVDivide(const std::string& line, std::vector<std::string>& fields);
// The same for wide text, split in its CP932 form: a character outside CP932 comes back as "?".
int CSVDivide(const UnicodeString& line, std::vector<UnicodeString>& fields);
int TABCSVDivide(const UnicodeString& line, std::vector<UnicodeString>& fields);
// The same for wide text whose characters are kept as they are, for a reader that must see them
// before the store does: the limits are those of the line's CP932 form.
int CSVDivideKeepingText(const UnicodeString& line, std::vector<UnicodeString>& fields);
int TABCSVDivideKeepingText(const UnicodeString& line, std::vector<UnicodeString>& fields);

// A short text saying which limit a negative result of the splitters broke.
UnicodeString CSVLimitText(int result);

} // namespace TSCommonLib
