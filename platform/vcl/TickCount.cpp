#include "platform/vcl/TickCount.h"

#include <QElapsedTimer>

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
    return static_cast<std::uint32_t>(since.elapsed());
}

void SetTickCountForTesting(std::optional<std::uint32_t> fixed) { FixedTick() = fixed; }

} // namespace vcl
