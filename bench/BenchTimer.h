#pragma once
// A comparison of the program's way of doing some work with the bare engine doing the same:
// each is run several times, and the medians and their ratio are printed side by side.
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Comparison {
    std::string Name;
    std::function<void()> Ours; // the program's way
    std::function<void()> Bare; // the bare engine, the same work (not a database's: pictures)
    // For database work: the file whose statements, captured from one run of ours, the bare
    // engine replays (in place of Bare), with our text rules and with the engine's.
    std::function<QString()> DataBase = {};
    double Goal = 2.0; // the ratio to reach (on the engine's text rules where they apply)
};

// Registers a comparison; benchmarks register themselves from a static object.
void Register(Comparison comparison);

// Runs every registered comparison `repeats` times each (or those whose name contains
// `filter`) and prints one line per comparison; 0 when all ran.
int RunAll(int repeats, const std::string& filter);

} // namespace bench
