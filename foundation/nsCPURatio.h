#pragma once
// The processor load of the whole machine, from the kernel's time counters
// (the "cpu" line of /proc/stat), for the about box.
#include <QString>

#include <optional>

namespace nsCPURatio {

// Opens the counters and takes the first sample (a load needs two). False when the
// counters cannot be read; GetRatio then has no value. Calling it again starts over.
bool Init(const QString& statFile = QStringLiteral("/proc/stat"));

// The load in whole percent since the previous sample, which this one replaces.
// No value when Init failed or was not called, or the counters cannot be read.
std::optional<int> GetRatio();

} // namespace nsCPURatio
