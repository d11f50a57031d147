#pragma once
// The one check every form that stores typed text makes at its commit, before it asks or
// writes anything: text with characters the store cannot hold is refused, the characters
// named (foundation/UnstorableText.h); look-alikes are taken into the inputs.
#include "platform/vcl/UnicodeString.h"

#include <vector>

class QWidget;

namespace Tavrel {

// One field of a form whose text the commit stores.
struct StoredTextField {
    QWidget* Control;
    UnicodeString Name;
    UnicodeString Text;
};

// The first field whose text cannot be stored is told in an error box and focused, and true
// is returned (the commit stops). False when every text can be stored: each edit, memo or
// editable combo box among the controls then shows the look-alikes its text will be stored
// with ("〜" as "～"), so that the commit reads what the store will hold.
[[nodiscard]] bool RefuseUnstorableText(QWidget* owner, const std::vector<StoredTextField>& fields);

} // namespace Tavrel
