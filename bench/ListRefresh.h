#pragma once
// The list refresh that follows an import, as the person waits for it: the root folder's
// rows read again with every sum. Timed on our side with the import; its statements, caught
// while ours runs, are replayed by the bare side after its own writes.
#include "bench/BenchTiming.h"
#include "model/Globals.h"
#include "model/SrchSQL.h"

#include <QString>

#include <string>
#include <vector>

namespace bench {

// Our refresh; its statements into `statements`, its time in milliseconds.
inline double OurListRefresh(std::vector<std::string>& statements)
{
    StatementCapture capture;
    const double ms = ElapsedMs([] { Require(Stock.LoadStockList(Tavrel::MakeSrchSQL(nullptr), true), "the list refresh"); });
    statements = capture.Take();
    return ms;
}

// The same statements on a bare connection to the file the bare side wrote, opened before timing.
inline double BareListRefresh(const QString& dbPath, const std::vector<std::string>& statements)
{
    BareReplay replay(dbPath, BareRules::Engine);
    return ElapsedMs([&] { replay.Run(statements); });
}

} // namespace bench
