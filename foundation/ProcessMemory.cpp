#include "foundation/ProcessMemory.h"

#include <malloc.h>

namespace Tavrel {

namespace {
constexpr int kTopPad = 1024 * 1024;
} // namespace

void KeepHeapTop()
{
    // Without the setting the heap only behaves as before: nothing to report.
    static_cast<void>(mallopt(M_TOP_PAD, kTopPad));
}

void ReturnFreedMemory()
{
    // The top goes back as well: the next growth of the heap takes its megabyte again.
    // The answer only says whether any page went back: nothing to report.
    static_cast<void>(malloc_trim(0));
}

} // namespace Tavrel
