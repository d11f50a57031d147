#pragma once
// Key filters of the edits that take numbers, dates, codes and goods numbers: a key-press
// handler stores the filter's result back into the key, and a key of 0 is dropped.
// Enter is refused, every other control character (Backspace, Tab, the editing
// shortcuts) passes, and so do the listed 7-bit characters; all else gives 0.
// The wide forms take the key of an edit: a character above 7 bits is refused, so no
// full-width digit or kana slips into an edit meant for plain codes.

namespace Tavrel {

// Digits and ".".
char checkNumberKey(char key);
// Digits and "." (the same set as checkNumberKey).
char checkRealNumberKey(char key);
// Digits, letters A-Z and a-z, "-" and "_".
char checkAlphanumericKey(char key);
// Digits and "/".
char checkDayKey(char key);
// Digits, letters, "%", "*", "+", "-", "." and "_".
char checkGoodTurnKey(char key);
// Digits: the zip-code lookup takes seven of them.
char checkPostCodeKey(char key);

char16_t checkNumberKey(char16_t key);
char16_t checkRealNumberKey(char16_t key);
char16_t checkAlphanumericKey(char16_t key);
char16_t checkDayKey(char16_t key);
char16_t checkGoodTurnKey(char16_t key);
char16_t checkPostCodeKey(char16_t key);

} // namespace Tavrel
