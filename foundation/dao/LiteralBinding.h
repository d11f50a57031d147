#pragma once
// Values bound so that the engine stores exactly what it stores for the same value written
// into the statement as a literal, in a column of any declared type or of none: a bound text
// "1200" would stay text in a column without a type, where the literal 1200 is an integer.
// Each value takes the two marks of kBoundLiteral.
#include "platform/dao/Variant.h"

#include <string>
#include <vector>

inline constexpr const char* kBoundLiteral = "COALESCE(CAST(? AS REAL),?)";

// Appends the two values of one literal: value is the literal as it would stand unquoted
// (number) or a text's content without its quotes; empty is null. A whole number that fits
// 64 bits is bound as that integer, any other number as its text read by the engine as a
// real literal is read. False, nothing appended, when number is set and value is no number
// literal.
[[nodiscard]] bool BindAsLiteral(const std::string& value, bool number, std::vector<Variant>& values);
