#pragma once
// The one box of a movement write that did not go through: the form's own words, and the
// reason the engine or a file reported since the write began (a transaction refused, a
// statement refused, a full disk), so that the person sees the real cause.
#include "platform/vcl/FailureReasons.h"

#include <QStringView>

class QWidget;

namespace Tavrel {

void ShowMovementFailure(QWidget* owner, QStringView text, const vcl::FailureWatch& since);

} // namespace Tavrel
