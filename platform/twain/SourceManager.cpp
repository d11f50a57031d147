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
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    M().condition = condition;
    return TWRC_FAILURE;
}

} // namespace twain
