#include "bench/BenchTimer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace bench {

namespace {

std::vector<Comparison>& Registered()
{
    static std::vector<Comparison> comparisons;
    return comparisons;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

void Register(Comparison comparison)
{
    Registered().push_back(std::move(comparison));
}

int RunAll(int repeats, const std::string& filter)
{
    int failures = 0;
    std::printf("%-28s %12s %12s %8s   (median of %d runs after one to warm up)\n", "benchmark", "Tavrel [s]", "engine [s]", "ratio",
                repeats);
    for (const Comparison& c : Registered()) {
        if (!filter.empty() && c.Name.find(filter) == std::string::npos)
            continue;
        try {
            // Interleaved, so that a busy machine weighs on both alike.
            std::vector<double> ours;
            std::vector<double> bare;
            // TAVREL_BENCH_SIDE=ours or =bare runs one side only, for a profiler.
            const char* side = std::getenv("TAVREL_BENCH_SIDE");
            const std::string only = side ? side : "";
            for (int i = -1; i < repeats; ++i) { // a first run of each side to warm up, not counted
                if (i < 0) {
                    if (only != "ours")
                        Seconds(c.Bare);
                    if (only != "bare")
                        Seconds(c.Ours);
                    continue;
                }
                bare.push_back(only == "ours" ? 0.0 : Seconds(c.Bare));
                ours.push_back(only == "bare" ? 0.0 : Seconds(c.Ours));
            }
            const double o = Median(ours);
            const double b = Median(bare);
            std::printf("%-28s %12.3f %12.3f %8.2f\n", c.Name.c_str(), o, b, b > 0 ? o / b : 0.0);
        } catch (const std::exception& e) {
            std::printf("%-28s failed: %s\n", c.Name.c_str(), e.what());
            ++failures;
        }
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace bench
