#include "foundation/ProcessMemory.h"

#include <malloc.h>

namespace Tavrel {

void KeepHeapTop()
{
    constexpr int kTopPad = 1024 * 1024;
    // Without the setting the heap only behaves as before: nothing to report.
    static_cast<void>(mallopt(M_TOP_PAD, kTopPad));
}

} // namespace Tavrel
