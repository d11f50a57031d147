// The benchmark program: `tavrel_bench [repeats] [name filter]`.
#include "bench/BenchTimer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <malloc.h>
#include <string>

int main(int argc, char** argv)
{
    // Memory freed by one run stays with the program for the next: otherwise a run pays for
    // the system handing the pages over again, which says nothing about the work measured.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // Settings and temporary files of the run stay in a folder of its own, never the user's.
    const QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string filter = argc > 2 ? argv[2] : "";
    return bench::RunAll(repeats, filter);
}
