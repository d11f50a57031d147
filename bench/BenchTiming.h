#pragma once
// The timing and printing every benchmark program shares: medians of interleaved runs, the
// program's road set against the bare engine running the statements it ran, and one line
// per comparison with its ratios and its goal.
#include "bench/StatementReplay.h"
#include "platform/dao/PageMemory.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kRuns = 7; // at least: the median of fewer says little

inline double ElapsedMs(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median time of `runs` runs in milliseconds; `prepare` runs untimed before each.
inline double MedianMs(int runs, const std::function<void()>& work, const std::function<void()>& prepare = [] {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        times.push_back(ElapsedMs(work));
    }
    return Median(std::move(times));
}

// Our road beside the bare engine running the same statements, once with the program's
// own text rules and once with the engine's.
struct Figures {
    double Ours = 0;
    double BareProgram = 0;
    double BareEngine = 0;
    double First = 0;            // our first run: the cache as the work found it
    std::size_t Statements = 0;
};

// One untimed run of ours (the first, printed as such) captures its statements; then ours
// and both bare sides run interleaved, `runs` times each, after one warm-up of each bare side.
inline Figures CompareWithReplay(const QString& dbPath, const std::function<void()>& ours,
                                 const std::function<void()>& prepare = [] {}, int runs = kRuns)
{
    Figures figures;
    std::vector<std::string> statements;
    {
        prepare();
        StatementCapture capture;
        figures.First = ElapsedMs(ours);
        statements = capture.Take();
    }
    figures.Statements = statements.size();
    BareReplay program(dbPath, BareRules::Program);
    BareReplay engine(dbPath, BareRules::Engine);
    program.Run(statements);
    engine.Run(statements);
    std::vector<double> o, p, e;
    for (int i = 0; i < runs; ++i) {
        prepare();
        o.push_back(ElapsedMs(ours));
        p.push_back(ElapsedMs([&] { program.Run(statements); }));
        e.push_back(ElapsedMs([&] { engine.Run(statements); }));
    }
    figures.Ours = Median(o);
    figures.BareProgram = Median(p);
    figures.BareEngine = Median(e);
    return figures;
}

// One line: ours, the two bare figures, both ratios and the goal on the engine's figure.
inline void ReportFigures(const char* what, const Figures& f, double goal)
{
    const double ratio = f.BareEngine > 0 ? f.Ours / f.BareEngine : 0.0;
    std::printf("%-44s ours %9.1f ms (first %9.1f) | bare, our functions %9.1f ms  %5.2fx | bare, engine's %9.1f ms  "
                "%5.2fx | goal <= %.1fx: %s (%zu statements)\n",
                what, f.Ours, f.First, f.BareProgram, f.BareProgram > 0 ? f.Ours / f.BareProgram : 0.0, f.BareEngine,
                ratio, goal, ratio <= goal ? "met" : "NOT met", f.Statements);
    std::fflush(stdout);
}

inline void Report(const char* what, double ours, double other, const char* otherName)
{
    std::printf("%-46s %10.3f ms   %-26s %10.3f ms   ratio %.2f\n", what, ours, otherName, other, ours / other);
    std::fflush(stdout);
}

// The process's resident memory and the engine's own allocations, in KiB.
inline long ResidentKiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    std::fclose(status);
    return kib;
}

// The engine's cached pages lie in blocks of their own, whose resident size differs from
// what the engine counts for the pages (a block is resident as far as it was ever filled, or
// whole): the blocks holding pages are counted as resident, as the process's own figure
// counts them. Blocks holding none are free memory, as the heap's is: not the engine's.
inline long EngineKiB()
{
    sqlite3_int64 current = 0;
    sqlite3_int64 highest = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 0);
    const dao::PageMemoryUse pages = dao::PageMemoryInUse();
    return static_cast<long>(current / 1024) - static_cast<long>(pages.CachedKiB) + static_cast<long>(pages.ResidentKiB);
}

// A step the figures rely on: one that failed ends the bench instead of timing nothing.
inline void Require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "bench stopped: %s failed\n", what);
        std::exit(1);
    }
}

// `--rows N` of the command line, else the default.
inline int RowsOption(int argc, char** argv, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rows") == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

inline bool HasOption(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

} // namespace bench
