#pragma once
// Text inside SQL: every statement builder puts a user's text (or a text read back from a
// file or a table) into its statement through here, and through nothing else. Values that
// are not typed by a user are bound instead (nsDAODataBase::ExecuteBound).
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The text with each single quote doubled, as it stands between the quotes of a literal.
UnicodeString DoubledQuotes(const UnicodeString& text);

// A text as an SQL literal: between single quotes, a quote inside doubled.
UnicodeString QuotedSqlText(const UnicodeString& text);

// The condition that a text column holds exactly the text: the columns' own comparison ignores
// letter case and width, so that "Shop" would match "SHOP" and "ｓｈｏｐ" "ＳＨＯＰ".
UnicodeString ExactTextMatch(const UnicodeString& column, const UnicodeString& text);

// Whether the character means something of its own in a LIKE pattern: '*', '?', '#', and the
// '[' that opens a class.
[[nodiscard]] bool IsLikeWildcard(QChar c);

// A text as a LIKE pattern that matches the text itself: each wildcard stands in brackets.
// The pattern still goes into its statement through QuotedSqlText.
UnicodeString LiteralLikePattern(const UnicodeString& text);

} // namespace Tavrel
