/*
 * Works out processor load from the difference between two readings of cumulative time counters.
 * Init stores the file name and a first sample in file-wide state; each successful GetRatio
 * compares a fresh sample with the stored one and then replaces it. That state has no lock, so
 * calls must not overlap.
 */
#include "foundation/nsCPURatio.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

namespace nsCPURatio {

namespace {

struct Sample {
    uint64_t total = 0;
    uint64_t idle = 0;
};

QString counterFile;
std::optional<Sample> previous;

std::optional<Sample> ReadSample()
{
    QFile file(counterFile);
    if (counterFile.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const std::string line = file.readLine().toStdString();
    std::istringstream fields(line);
    std::string label;
    fields >> label;
    if (label != "cpu")
        return std::nullopt;
    // user nice system idle iowait irq softirq steal; guest time is inside user already.
    uint64_t values[8] = {};
    int read = 0;
    while (read < 8 && fields >> values[read])
        ++read;
    // Idle is the fourth field, so a shorter line cannot give a load; the later fields may be
    // absent and then count as zero.
    if (read < 4)
        return std::nullopt;
    Sample sample;
    for (int i = 0; i < read; ++i)
        sample.total += values[i];
    sample.idle = values[3] + (read > 4 ? values[4] : 0);
    return sample;
}

} // namespace

bool Init(const QString& statFile)
{
    counterFile = statFile;
    previous = ReadSample();
    return previous.has_value();
}

std::optional<int> GetRatio()
{
    if (!previous)
        return std::nullopt;
    const std::optional<Sample> current = ReadSample();
    // The differences below are unsigned and would wrap if a counter had gone back. The stored
    // sample stays in place here.
    if (!current || current->total < previous->total || current->idle < previous->idle)
        return std::nullopt;
    const uint64_t elapsed = current->total - previous->total;
    // Capping idle at elapsed keeps the busy part, elapsed - idle, from wrapping below zero.
    const uint64_t idle = std::min(current->idle - previous->idle, elapsed);
    previous = current;
    if (elapsed == 0)
        return 0;
    // With total going from 1000 to 1200 and idle from 700 to 850, 50 of 200 ticks were busy,
    // which gives 25.
    return static_cast<int>(std::lround(100.0 * static_cast<double>(elapsed - idle) / static_cast<double>(elapsed)));
}

} // namespace nsCPURatio
