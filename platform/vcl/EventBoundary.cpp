/*
 * Routes a stopped exception to this thread's innermost open change, which keeps only the first,
 * or to the exception box when none is open.
 */
#include "platform/vcl/EventBoundary.h"

#include "platform/vcl/ExceptionBox.h"

namespace vcl {

ThrowingThroughQt*& CurrentChange()
{
    thread_local ThrowingThroughQt* current = nullptr;
    return current;
}

void StopAtBoundary(std::exception_ptr error)
{
    if (ThrowingThroughQt* change = CurrentChange()) {
        if (!change->error_)
            change->error_ = std::move(error);
        return;
    }
    ShowExceptionBox(std::move(error));
}

} // namespace vcl
