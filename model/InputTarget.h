#pragma once
// Input targets: per form and input control, whether the user has switched that input
// off. Kept in 入力対象 and mirrored in InputTargetMap (model/Globals.h).
#include "platform/vcl/UnicodeString.h"

struct typInputTarget {
    UnicodeString FORM_NAME;
    UnicodeString CTRL_NAME;
    bool INPUT_NG = false; // input into the control is refused
};

namespace Tavrel {

// The map key of a form and a control: the form name right-aligned in 12 characters and
// the control name in 24, longer names kept whole.
UnicodeString InputTargetKey(const UnicodeString& form, const UnicodeString& ctrl);

// Empties InputTargetMap and fills it from 入力対象; false (map empty) when unreadable.
[[nodiscard]] bool ReadInputTargetMAP();
// The map's entry for the two names; when there is none, the names with INPUT_NG false
// (the map is not changed).
typInputTarget GetInputTarget(const UnicodeString& form, const UnicodeString& ctrl);
// Stores the setting in 入力対象 and in the map; false, both unchanged, when it could
// not be stored.
[[nodiscard]] bool UpdateInputTarget(const typInputTarget& target);

} // namespace Tavrel
