/*
 * Joins the caller's text and its watch's reason in one failure box.
 */
#include "movements/MovementFailure.h"

#include "foundation/nsLib.h"

namespace Tavrel {

void ShowMovementFailure(QWidget* owner, QStringView text, const vcl::FailureWatch& since)
{
    nsLib::FailureMsgBox(owner, text, since.Reason());
}

} // namespace Tavrel
