#include "platform/twain/SourceManager.h"

namespace twain {

Manager& M()
{
    static Manager manager;
    return manager;
}

void Post(TW_UINT16 message)
{
    const std::scoped_lock lock(M().mutex);
    M().messages.push_back(message);
    if (M().queued)
        M().queued();
}

void PostResult(ScanResult result)
{
    const std::scoped_lock lock(M().mutex);
    M().results.push_back(std::move(result));
    M().messages.push_back(MSG_XFERREADY);
    if (M().queued)
        M().queued();
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    M().condition = condition;
    return TWRC_FAILURE;
}

} // namespace twain
