// Timings of the stock list on a generated project of 100,000 stock rows and 1,000,000
// movement rows (half shipments, half warehousing history; one item in a hundred has a
// stocktaking count, so its quick sums disagree with its stored stock and are taken from
// its history):
//  1. the load of every stock row with the sums reloaded, against a bare SQLCipher read of
//     the same 在庫データ, 販売データ and 入庫履歴 rows into strings;
//  2. one warehousing of a new item (the stock row, its history row, the summary update
//     and the reread), at 100,000 stock rows against the same at 1,000;
//  3. the summary update of one item, likewise.
// 2 and 3 are measured without and with the goods-number indexes (--indexed-only leaves
// the slow runs without them out), and set against one bare committed row change, the
// floor of any write. Each figure is the median of several runs; the ratios are printed.
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "foundation/TSLtabCL.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/Globals.h"
#include "foundation/dao/GoodsTurnIndexes.h"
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
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::BareRead;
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

// Warehouses one new item as the warehousing form does: the stock row and its history row
// in one transaction, then the summary update and the reread of the item.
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
    {
        nsDAOTransaction transaction(DB);
        ClsWarehousingHistoryList rows;
        if (!Stock.AddStockDataList(&record, false, false, false) || !rows.Add(&history, false)
            || !transaction.Commit())
            std::printf("(warehousing %d failed)\n", n);
    }
    Tavrel::UpdateOneStockSummaryField(&record, true);
    if (ClsStockData* held = Stock.GetStockDataFromGoodsTurn(record.品番))
        Stock.ReloadStockData(held, true);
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
    t.update = MedianMs(runs, [&] { Tavrel::UpdateOneStockSummaryField(&probe, true); });
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    QCoreApplication app(argc, argv);
    int next = 0;

    OneItemTimes smallPlain, smallIndexed;
    {
        BenchProject small(root.path(), 1000);
        if (!small.Ok()) {
            std::fprintf(stderr, "the small bench project could not be opened\n");
            return 1;
        }
        ::sync(); // the generated file reaches the disk before anything is timed
        smallPlain = TimeOneItem(9, next);
        Tavrel::EnsureGoodsTurnIndexes();
        Stock.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ"), true);
        smallIndexed = TimeOneItem(9, next);
    }

    std::printf("generating 100,000 stock rows and 1,000,000 movement rows...\n");
    BenchProject big(root.path(), 100000);
    if (!big.Ok()) {
        std::fprintf(stderr, "the big bench project could not be opened\n");
        return 1;
    }
    // --indexed-only leaves out the slow runs without indexes.
    const bool indexedOnly = argc > 1 && std::string(argv[1]) == "--indexed-only";
    const OneItemTimes bigPlain = indexedOnly ? OneItemTimes{} : TimeOneItem(3, next);
    Tavrel::EnsureGoodsTurnIndexes();
    ::sync(); // the generated file reaches the disk before anything is timed

    size_t rows = 0;
    const double load = MedianMs(3, [&] {
        ClsStockDataList list;
        list.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ"), true);
        rows = list.size();
    });
    size_t bytes = 0;
    const double bare = MedianMs(3, [&] { bytes = BareRead(big.Path()); });
    std::printf("(%zu stock rows loaded; the bare read took %zu bytes of text)\n", rows, bytes);
    {
        // Where the load's time goes.
        TSLtabCL table;
        const double read = MedianMs(3, [&] { table.ReadDAOSQL(DB, QStringLiteral("SELECT * FROM 在庫データ"), true); });
        std::vector<ClsStockData> records(table.GetRowNum());
        const double convert = MedianMs(3, [&] {
            const Tavrel::StockColumnNumbers columns(table);
            for (uint32_t r = 1; r <= table.GetRowNum(); ++r)
                Tavrel::ReadStockRow(table, r, columns, records[r - 1]);
        });
        ClsShipSummaryList ships;
        ClsWareSummaryList wares;
        const double shipSums = MedianMs(3, [&] { ships.SSLoad({}); });
        const double wareSums = MedianMs(3, [&] { wares.WSLoad({}); });
        std::vector<UnicodeString> stale;
        for (const ClsStockData& record : records)
            if (!Tavrel::StoredStockAgrees(ships, wares, record))
                stale.push_back(record.品番);
        const double history = MedianMs(3, [&] {
            ships.SSLoadGoods(stale);
            wares.WSLoadGoods(stale);
        });
        std::printf("(of the load: stock rows read %.0f ms, made records %.0f ms, shipment sums %.0f ms, "
                    "warehousing sums %.0f ms, sums of %zu items from their history %.0f ms)\n",
                    read, convert, shipSums, wareSums, stale.size(), history);
    }
    Report("load of every stock row with the sums", load, bare, "bare read of 3 tables");

    Stock.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ"), true); // the main window's list
    const OneItemTimes bigIndexed = TimeOneItem(9, next);
    const double bareCommit = BareCommitMs(big.Path());

    Report("warehousing, 100,000 rows, no indexes", bigPlain.warehousing, smallPlain.warehousing, "same at 1,000 rows");
    Report("summary update, 100,000 rows, no indexes", bigPlain.update, smallPlain.update, "same at 1,000 rows");
    Report("warehousing, 100,000 rows", bigIndexed.warehousing, smallIndexed.warehousing, "same at 1,000 rows");
    Report("summary update, 100,000 rows", bigIndexed.update, smallIndexed.update, "same at 1,000 rows");
    Report("warehousing, 100,000 rows", bigIndexed.warehousing, bareCommit, "bare one-row commit");
    return 0;
}
