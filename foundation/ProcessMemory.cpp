#include "foundation/ProcessMemory.h"

#include "platform/dao/PageMemory.h"

#include <malloc.h>

#include <utility>

namespace Tavrel {

namespace {
constexpr int kTopPad = 1024 * 1024;
} // namespace

void KeepHeapTop()
{
    // Without the setting the heap only behaves as before: nothing to report.
    static_cast<void>(mallopt(M_TOP_PAD, kTopPad));
    // Without it the engine's pages share the heap with the records: nothing to report.
    static_cast<void>(dao::KeepPagesApart());
}

void ReturnFreedMemory()
{
    // The top goes back as well: the next growth of the heap takes its megabyte again.
    // The answer only says whether any page went back: nothing to report.
    static_cast<void>(malloc_trim(0));
    dao::ReturnFreePageMemory();
}

namespace {
bool& Noted()
{
    static bool noted = false;
    return noted;
}
} // namespace

void NoteFreedMemory()
{
    Noted() = true;
}

bool ReturnFreedMemoryIfDue(bool due)
{
    if (!std::exchange(Noted(), false) && !due)
        return false;
    ReturnFreedMemory();
    return true;
}

} // namespace Tavrel
