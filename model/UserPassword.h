#pragma once
// The user password of the open project, kept in ユーザ (the row whose USER is 'ADMIN',
// column PASS). It is stored as a salted hash, never in clear; a database written by an
// older version may still hold a clear password, which is accepted once and then stored
// hashed. Null or empty means that no password is set.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// The stored value: a hash record, an old clear password, or empty when none is set, the
// row is missing or the read fails.
UnicodeString GetPassWord();
// Stores the password, trimmed of blanks and control characters at both ends, as a salted
// hash; an empty result clears it (null). True when the 'ADMIN' row was updated and the
// change committed.
[[nodiscard]] bool SetPassWord(const UnicodeString& pass);
// Stores `pass` as SetPassWord does, but only while the stored value is still `was` (a
// value GetPassWord returned, not empty): another copy may have set a password since it
// was read. True when it was stored; false, with nothing written, when the stored value
// is another now.
[[nodiscard]] bool ReplacePassWord(const UnicodeString& was, const UnicodeString& pass);
// Whether `typed`, trimmed, is the project's password; blanks alone match a project
// without one. An old clear password that matches is stored hashed at once.
[[nodiscard]] bool CheckPassWord(const UnicodeString& typed);
// Whether `typed` matches a stored value as GetPassWord returns it (no database access).
[[nodiscard]] bool PassWordMatches(const UnicodeString& stored, const UnicodeString& typed);
// Deletes a user's rows; true when a row was deleted.
[[nodiscard]] bool DeleteUser(const UnicodeString& user);

} // namespace Tavrel
