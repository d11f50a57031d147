#pragma once
// The timing and printing every benchmark program shares: a median of runs, and one line
// setting our figure against another with their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// The median time of `runs` runs in milliseconds; `prepare` runs untimed before each.
inline double MedianMs(int runs, const std::function<void()>& work, const std::function<void()>& prepare = [] {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void Report(const char* what, double ours, double other, const char* otherName)
{
    std::printf("%-46s %10.3f ms   %-26s %10.3f ms   ratio %.2f\n", what, ours, otherName, other, ours / other);
}

} // namespace bench
