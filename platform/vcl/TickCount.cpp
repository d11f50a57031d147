/*
 * Counts milliseconds from the first unfixed call, unless a fixed count, held in one static that
 * both functions share, overrides it.
 */
#include "platform/vcl/TickCount.h"

#include <QElapsedTimer>

#include <utility>

namespace vcl {

namespace {
std::optional<std::uint32_t>& FixedTick()
{
    static std::optional<std::uint32_t> fixed;
    return fixed;
}
} // namespace

std::uint32_t GetTickCount()
{
    if (FixedTick())
        return *FixedTick();
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    // The cast keeps the low 32 bits, so 4294967296 ms gives 0.
    return static_cast<std::uint32_t>(since.elapsed());
}

std::optional<std::uint32_t> SetTickCountForTesting(std::optional<std::uint32_t> fixed)
{
    return std::exchange(FixedTick(), fixed);
}

} // namespace vcl
