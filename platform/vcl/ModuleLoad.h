#pragma once
// The program's modules (codecs, capture, movie, web) are loaded at their first use, so that a
// start maps none of what they pull in. Each is looked for beside the program, else where the
// build put it (for the test programs).
#include <QString>

#include <functional>

class QLibrary;

namespace vcl {

// Loads the first of the two that loads and that `take` accepts (it resolves its entries from
// the library and says whether it found them); the module stays loaded for the rest of the
// run. False when none did, with the last reason in `whyNot` when given.
bool LoadModule(const QString& fileName, const QString& builtPath, const std::function<bool(QLibrary&)>& take,
                QString* whyNot = nullptr);

} // namespace vcl
