// Timings of the stock list on generated projects (ten movement rows per stock row, half
// shipments, half warehousing history; one item in a hundred has a stocktaking count, so its
// sums are taken from its history), at 10,000 stock rows and at --rows N (100,000 unless
// given):
//  1. the load of every stock row with the sums reloaded, against the bare engine running
//     the statements the load ran (with our text rules and with the engine's);
//  2. one warehousing of a new item (the stock row, its history row, the summary update and
//     the reread) and the summary update of one item, at the large size against the same at
//     1,000 rows, and the commits one warehousing makes;
// 2 is measured with the goods-number indexes (without them too unless --indexed-only).
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "bench/StatementReplay.h"
#include "foundation/ProcessMemory.h"
#include "foundation/TSLtabCL.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/InputData.h"
#include "model/SerialNumber.h"
#include "model/StockColumns.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::BenchProject;
using bench::MedianMs;
using bench::OpenBare;
using bench::Report;

// One row changed and committed through a connection of the bare engine.
double BareCommitMs(const QString& dbPath)
{
    sqlite3* db = OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    const double ms = MedianMs(9, [&] {
        sqlite3_exec(db, "BEGIN; UPDATE 在庫データ SET 備考='bench' WHERE rowid=500; COMMIT;", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return ms;
}

// Warehouses one new item by the road of the warehousing form's commit: in one transaction
// the running numbers, the check of the goods number, the history row, the stock row with its
// sums and the remembered trade name; the reread of the item once it is committed.
void WarehouseNewItem(int n)
{
    ClsStockData record(QStringLiteral("NEW%1").arg(n, 6, 10, QLatin1Char('0')));
    record.商品名 = QStringLiteral("新商品");
    record.原価 = 120;
    record.仕入個数 = 5;
    record.仕入日 = QStringLiteral("2024/03/01");
    record.フォルダＩＤ = 0;
    ClsWarehousingHistory history;
    history.GoodsTurn = record.品番;
    history.WarehousingCount = 5;
    history.Date = record.仕入日;
    history.Time = QStringLiteral("090000");
    history.Cost = 120;
    history.Kind = whWarehousing;
    ClsWarehousingHistoryList shown; // the form's history of the item
    const bool stored = Tavrel::WriteInTransaction(DB, [&] {
        const int stockSerial = Tavrel::GetSerialNumber();
        const int historySerial = Tavrel::GetSerialNumber();
        if (stockSerial < 0 || historySerial < 0 || Tavrel::ChkSameGoodsTurn(record.品番))
            return false;
        record.通し番号 = stockSerial;
        history.SerialNumber = historySerial;
        if (!shown.Add(&history, true) || !Stock.AddStockDataList(&record, false, true, true))
            return false;
        Inpts.AddInputData(QStringLiteral("TradeNameEdit"), record.商品名);
        return true;
    });
    if (!stored)
        std::printf("(warehousing %d failed)\n", n);
    else if (ClsStockData* held = Stock.GetStockDataFromGoodsTurn(record.品番))
        bench::Require(Stock.ReloadStockData(held, true), "reading the row again");
}

struct OneItemTimes {
    double warehousing = 0;
    double update = 0;
};

OneItemTimes TimeOneItem(int runs, int& next)
{
    OneItemTimes t;
    t.warehousing = MedianMs(runs, [&] { WarehouseNewItem(next++); });
    const ClsStockData probe(QStringLiteral("G000500"));
    t.update = MedianMs(runs, [&] { bench::Require(Tavrel::UpdateOneStockSummaryField(&probe, true), "the sums write"); });
    return t;
}

// The load of every stock row with its sums at one size, against its statements replayed.
void CompareLoad(const QString& root, int items)
{
    std::printf("generating %d stock rows and %d movement rows...\n", items, items * 10);
    BenchProject project(root, items);
    if (!project.Ok()) {
        std::fprintf(stderr, "the bench project could not be opened\n");
        std::exit(1);
    }
    bench::Require(Tavrel::EnsureGoodsTurnIndexes(), "the goods-number indexes");
    ::sync(); // the generated file reaches the disk before anything is timed
    std::size_t rows = 0;
    const bench::Figures load = bench::CompareWithReplay(project.Path(), [&] {
        ClsStockDataList list;
        bench::Require(list.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ"), true), "the stock list load");
        rows = list.size();
    });
    const std::string what = "stock list load with sums, " + std::to_string(items) + " rows";
    bench::ReportFigures(what.c_str(), load, 2.0);
    if (rows != static_cast<std::size_t>(items))
        std::printf("(only %zu of %d rows loaded)\n", rows, items);
}

// The commits (each one a sync of the journal) one warehousing makes.
std::size_t CommitsOfOneWarehousing(int& next)
{
    bench::StatementCapture capture;
    WarehouseNewItem(next++);
    return capture.Commits();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    Tavrel::KeepHeapTop(); // as the program does
    QCoreApplication app(argc, argv);
    bench::InstallStatementTrace();
    const int rows = bench::RowsOption(argc, argv, 100000);
    const bool indexedOnly = bench::HasOption(argc, argv, "--indexed-only");
    int next = 0;

    CompareLoad(root.path(), 10000);
    if (rows != 10000)
        CompareLoad(root.path(), rows);

    OneItemTimes smallPlain, smallIndexed;
    {
        BenchProject small(root.path(), 1000);
        if (!small.Ok()) {
            std::fprintf(stderr, "the small bench project could not be opened\n");
            return 1;
        }
        ::sync();
        smallPlain = indexedOnly ? OneItemTimes{} : TimeOneItem(bench::kRuns, next);
        bench::Require(Tavrel::EnsureGoodsTurnIndexes(), "the goods-number indexes");
        bench::Require(Stock.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ"), true), "the stock list load");
        smallIndexed = TimeOneItem(bench::kRuns, next);
    }

    std::printf("generating %d stock rows for the writes...\n", rows);
    BenchProject big(root.path(), rows);
    if (!big.Ok()) {
        std::fprintf(stderr, "the big bench project could not be opened\n");
        return 1;
    }
    ::sync();
    const OneItemTimes bigPlain = indexedOnly ? OneItemTimes{} : TimeOneItem(3, next);
    bench::Require(Tavrel::EnsureGoodsTurnIndexes(), "the goods-number indexes");
    bench::Require(Stock.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ"), true), "the stock list load"); // the main window's list
    const OneItemTimes bigIndexed = TimeOneItem(bench::kRuns, next);
    const double bareCommit = BareCommitMs(big.Path());
    const std::size_t commits = CommitsOfOneWarehousing(next);

    const std::string large = std::to_string(rows) + " rows";
    if (!indexedOnly) {
        Report(("warehousing, " + large + ", no indexes").c_str(), bigPlain.warehousing, smallPlain.warehousing, "same at 1,000 rows");
        Report(("summary update, " + large + ", no indexes").c_str(), bigPlain.update, smallPlain.update, "same at 1,000 rows");
    }
    Report(("warehousing, " + large).c_str(), bigIndexed.warehousing, smallIndexed.warehousing, "same at 1,000 rows");
    Report(("summary update, " + large).c_str(), bigIndexed.update, smallIndexed.update, "same at 1,000 rows");
    Report(("warehousing, " + large).c_str(), bigIndexed.warehousing, bareCommit, "bare one-row commit");
    std::printf("commits made by one warehousing: %zu (goal: 1)\n", commits);
    return 0;
}
