// The benchmark program: `tavrel_bench [repeats] [name filter]`.
#include "bench/BenchTimer.h"

#include <QCoreApplication>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string filter = argc > 2 ? argv[2] : "";
    return bench::RunAll(repeats, filter);
}
