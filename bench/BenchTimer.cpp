/*
 * Keeps the registered comparisons in one list and runs them one after another, timing our way
 * against the bare one. Registration has to come before RunAll, which walks the list once. A
 * comparison that names a database goes to the statement replay; the others alternate their two
 * hand-written sides here.
 */
#include "bench/BenchTimer.h"

#include "bench/BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace bench {

namespace {

std::vector<Comparison>& Registered()
{
    // Built on first call, so static objects in other source files can register before main,
    // whatever order they are initialised in.
    static std::vector<Comparison> comparisons;
    return comparisons;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void Register(Comparison comparison)
{
    Registered().push_back(std::move(comparison));
}

namespace {

// A comparison with a hand-written bare side (work that is not a database's).
void RunWithBare(const Comparison& c, int repeats)
{
    std::vector<double> ours;
    std::vector<double> bare;
    // TAVREL_BENCH_SIDE=ours or =bare runs one side only, for a profiler.
    const char* side = std::getenv("TAVREL_BENCH_SIDE");
    const std::string only = side ? side : "";
    // Starting at -1 gives one extra pass: 7 repeats run each side 8 times and keep 7 figures.
    for (int i = -1; i < repeats; ++i) { // a first run of each side to warm up, not counted
        const double b = only == "ours" ? 0.0 : Seconds(c.Bare);
        const double o = only == "bare" ? 0.0 : Seconds(c.Ours);
        if (i < 0)
            continue;
        bare.push_back(b);
        ours.push_back(o);
    }
    const double o = Median(ours) * 1000;
    const double b = Median(bare) * 1000;
    const double ratio = b > 0 ? o / b : 0.0;
    std::printf("%-44s ours %9.1f ms | bare %9.1f ms  %5.2fx | goal <= %.1fx: %s\n", c.Name.c_str(), o, b, ratio, c.Goal,
                ratio <= c.Goal ? "met" : "NOT met");
}

} // namespace

int RunAll(int repeats, const std::string& filter)
{
    int failures = 0;
    // Fewer than kRuns is raised to it: a request for 5 runs 7.
    repeats = std::max(repeats, kRuns);
    std::printf("(medians of %d interleaved runs after one to warm up)\n", repeats);
    for (const Comparison& c : Registered()) {
        if (!filter.empty() && c.Name.find(filter) == std::string::npos)
            continue;
        // A throw costs only this comparison; the rest still run.
        try {
            if (c.DataBase)
                ReportFigures(c.Name.c_str(), CompareWithReplay(c.DataBase(), c.Ours, [] {}, repeats), c.Goal);
            else
                RunWithBare(c, repeats);
        } catch (const std::exception& e) {
            std::printf("%-44s failed: %s\n", c.Name.c_str(), e.what());
            ++failures;
        }
        std::fflush(stdout);
    }
    // Only throws count as failures; a missed goal still returns 0.
    return failures == 0 ? 0 : 1;
}

} // namespace bench
