#pragma once
// The millisecond tick count of the system (wraps after 49.7 days, as GetTickCount does).
// Tests fix it to time long presses and the like.
#include <cstdint>
#include <optional>

namespace vcl {

std::uint32_t GetTickCount();
// Hands back the count fixed before (none: the real count).
std::optional<std::uint32_t> SetTickCountForTesting(std::optional<std::uint32_t> fixed);

} // namespace vcl
