#pragma once
// A comparison of the program's way of doing some work with the bare engine doing the same:
// each is run several times, and the medians and their ratio are printed side by side.
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Comparison {
    std::string Name;
    std::function<void()> Ours; // the program's way
    std::function<void()> Bare; // the bare engine, the same work
};

// Registers a comparison; benchmarks register themselves from a static object.
void Register(Comparison comparison);

// Runs every registered comparison `repeats` times each (or those whose name contains
// `filter`) and prints one line per comparison; 0 when all ran.
int RunAll(int repeats, const std::string& filter);

} // namespace bench
