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

constexpr int kMovesPerKind = 5; // per item: 5 warehousing rows and 5 shipments

using bench::MedianMs;
using bench::Report;

sqlite3* OpenBare(const QString& dbPath, int flags)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, flags, nullptr);
    const QByteArray key = QStringLiteral("PRAGMA key = '%1'").arg(Tavrel::GetProjectDBPassword()).toUtf8();
    sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    return db;
}

// Binds texts to the statement's parameters in order, steps it once and resets it.
void Insert(sqlite3_stmt* statement, const std::vector<std::string>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].empty())
            sqlite3_bind_null(statement, static_cast<int>(i + 1));
        else
            sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].c_str(), static_cast<int>(values[i].size()),
                              SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Writes `items` stock rows with their movements straight into the closed project file,
// the stored summary columns as the summary update would store them.
void Generate(const QString& dbPath, int items)
{
    sqlite3* db = OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stock = nullptr;
    sqlite3_stmt* ware = nullptr;
    sqlite3_stmt* sale = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 在庫データ (通し番号,品番,商品ID,商品名,商品説明,仕入,原価,仕入個数,在庫数,出庫数,在庫金額,"
                       "販売価格,手数料,振込金額,出庫経費,粗利,仕入日,フォルダＩＤ,保管場所,群体) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &stock, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO 入庫履歴 (ID,品番,入庫先,入庫数,日付,時刻,担当者,仕入,原価,種別,通し番号) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &ware, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO 販売データ (品番,ID,出庫数,出庫経費,販売価格,手数料,振込金額,販売日,時刻,粗利,出庫先,種別,通し番号) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &sale, nullptr);
    int serial = 0;
    for (int i = 0; i < items; ++i) {
        char goods[16];
        std::snprintf(goods, sizeof goods, "G%06d", i);
        const double cost = 100 + i % 50;
        const bool counted = i % 100 == 0; // its last warehousing row is a stocktaking count of 20
        double in = 0, inValue = 0, out = 0, price = 0, fee = 0, transfer = 0, expense = 0, profit = 0;
        for (int k = 0; k < kMovesPerKind; ++k) {
            const bool stocktaking = counted && k == kMovesPerKind - 1;
            const double count = stocktaking ? 20 : 3 + (i + k) % 7;
            in = stocktaking ? count : in + count;
            inValue += count * cost;
            char id[24];
            std::snprintf(id, sizeof id, "{W%07d-%d}", i, k);
            char date[16];
            std::snprintf(date, sizeof date, "2024/01/%02d", stocktaking ? 20 : k + 1);
            Insert(ware, {id, goods, "仕入先", Num(count), date, "100000", "担当", Num(cost), Num(cost),
                          stocktaking ? "4" : "0", std::to_string(++serial)});
        }
        for (int k = 0; k < kMovesPerKind; ++k) {
            const double count = 1 + (i + k) % 2;
            const double p = count * cost * 1.5, f = 30, t = p - f, e = 10, g = p - count * cost - f - e;
            out += count;
            price += p;
            fee += f;
            transfer += t;
            expense += e;
            profit += g;
            char id[24];
            std::snprintf(id, sizeof id, "{S%07d-%d}", i, k);
            char date[16];
            std::snprintf(date, sizeof date, "2024/02/%02d", k + 1);
            Insert(sale, {goods, id, Num(count), Num(e), Num(p), Num(f), Num(t), date, "120000", Num(g), "出庫先商店", "2",
                          std::to_string(++serial)});
        }
        // The column 手数料 holds the transfer sum and 振込金額 the fee sum.
        Insert(stock, {std::to_string(++serial), goods, "ID" + std::to_string(i % 1000), "商品" + std::to_string(i),
                       "説明\\r\\n二行目", Num(cost), Num(cost), "5", Num(in - out), Num(out),
                       Num(inValue - cost * out), Num(price), Num(transfer), Num(fee), Num(expense), Num(profit),
                       "2024/01/01", std::to_string(i % 20), "棚A", "0"});
    }
    sqlite3_finalize(stock);
    sqlite3_finalize(ware);
    sqlite3_finalize(sale);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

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

// Reads every row of the three tables with every column as a string.
size_t BareRead(const QString& dbPath)
{
    sqlite3* db = OpenBare(dbPath, SQLITE_OPEN_READONLY);
    size_t bytes = 0;
    std::string cell;
    for (const char* sql : {"SELECT * FROM 在庫データ", "SELECT * FROM 販売データ", "SELECT * FROM 入庫履歴"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                cell.assign(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(statement, c));
                bytes += cell.size();
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bytes;
}

// One project of the given size, open as the program's database while it lives.
class BenchProject {
public:
    BenchProject(const QString& root, int items)
    {
        anken_.symbol = QStringLiteral("BENCH%1").arg(items);
        anken_.DIR = root + QStringLiteral("/案件%1").arg(items);
        QDir().mkpath(anken_.DIR + QStringLiteral("/IMAGE"));
        QFile::copy(QStringLiteral(TAVREL_TEMPLATE_DIR "/tvpro.mdb"), Path());
        // Opened once by the program first, so that the file has its current schema.
        ok_ = Tavrel::ConnectDAO() && Tavrel::OpenDataBase(Path());
        Tavrel::CloseDataBase();
        Generate(Path(), items);
        SelectAnken = &anken_;
        ok_ = ok_ && Tavrel::OpenDataBase(Path());
    }
    ~BenchProject()
    {
        Stock.clear();
        AllSSList.clear();
        AllWSList.clear();
        Tavrel::CloseDataBase();
        SelectAnken = nullptr;
    }
    bool Ok() const { return ok_; }
    QString Path() const { return anken_.DIR + QStringLiteral("/tvpro.mdb"); }

private:
    ClsAnkenData anken_;
    bool ok_ = false;
};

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
