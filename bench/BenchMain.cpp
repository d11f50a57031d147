// The benchmark program: `tavrel_bench [repeats] [name filter]`.
#include "bench/BenchTimer.h"
#include "bench/StatementReplay.h"
#include "foundation/ProcessMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // The process's memory settings are the program's own, no more: a run pays what the
    // program pays for pages handed back and taken again.
    // Settings and temporary files of the run stay in a folder of its own, never the user's.
    const QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    Tavrel::KeepHeapTop(); // as the program does
    QCoreApplication app(argc, argv);
    bench::InstallStatementTrace();
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string filter = argc > 2 ? argv[2] : "";
    return bench::RunAll(repeats, filter);
}
