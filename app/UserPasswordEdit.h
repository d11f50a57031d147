#pragma once
// The masked, upper-case password edit both user-password dialogs use.
#include "platform/vcl/StdCtrls.h"

#include <QRect>

class QWidget;

namespace Tavrel {

// A password edit at `bounds` on `parent`: shows "*", takes every letter as upper case and
// no input-method text.
TEdit* PlaceUserPasswordEdit(QWidget* parent, const QRect& bounds);

} // namespace Tavrel
