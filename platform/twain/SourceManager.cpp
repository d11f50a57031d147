#include "platform/twain/SourceManager.h"

namespace twain {

Manager& M()
{
    static Manager manager;
    return manager;
}

namespace {

// Queues the message and tells whoever asked to hear of it; under the manager's mutex.
void QueueLocked(TW_UINT16 message)
{
    M().messages.push_back(message);
    if (M().queued)
        M().queued();
}

} // namespace

void Post(TW_UINT16 message)
{
    const std::scoped_lock lock(M().mutex);
    QueueLocked(message);
}

void PostResult(ScanResult result)
{
    const std::scoped_lock lock(M().mutex);
    M().results.push_back(std::move(result));
    QueueLocked(MSG_XFERREADY);
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    M().condition = condition;
    return TWRC_FAILURE;
}

} // namespace twain
