#pragma once
// Text comparison as Access does it: case is ignored for ASCII and full-width Latin letters.
#include <QStringView>

#include <string>
#include <string_view>

struct sqlite3;

namespace dao {

// Access LIKE: * any run, ? one character, # one digit, [..] one of a set or range,
// [!..] none of them; % and _ are plain characters. Case-blind as the comparison.
[[nodiscard]] bool AccessLike(QStringView text, QStringView pattern);

// Orders two UTF-8 texts case-blind; < 0, 0 or > 0.
int CompareCaseBlind(std::string_view a, std::string_view b);
// A UTF-8 text with its letters in lower case, into `folded`: two texts compare equal
// case-blind exactly when their folds are the same bytes.
void FoldCaseBlind(std::string_view text, std::string& folded);

// Installs LIKE and the case-blind NOCASE comparison on a connection; false on failure.
[[nodiscard]] bool RegisterAccessText(sqlite3* db);

} // namespace dao
