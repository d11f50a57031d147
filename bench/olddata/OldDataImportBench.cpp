// The take-over of the free edition's data: N old stock rows with 2N sales rows written into
// a new project (a warehousing and a stock row per stock row, a shipment row with its running
// number per sale, the stored sums of every stock row, one transaction), beside the bare
// engine inserting the same stock, warehousing and shipment rows in one transaction with
// prepared statements. At 1,000 stock rows and at --rows N (10,000 unless given); medians of
// interleaved runs after a warm-up of each side. Beside them, the time of reading the two old
// data files of --rows N stock rows.
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "bench/TemplateCopy.h"
#include "exchange/OldVersionData.h"
#include "exchange/OldVersionImport.h"
#include "foundation/ProcessMemory.h"
#include "foundation/TSLtabCL.h"
#include "foundation/dao/ProjectDataBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A const OldRows still hands out a changeable stock list, since the constness of a unique_ptr
// doesn't reach what it points to. Compare passes this one list to every run, so a change made to
// it in one run would be seen by the next.
struct OldRows {
    std::unique_ptr<Tavrel12::ClsStockDataList12> stock = std::make_unique<Tavrel12::ClsStockDataList12>();
    Tavrel12::ClsSalesDataList12 sales;
};

// The values follow from the row index, so two calls with the same count give equal rows. Row 7
// gets 品番 00-00007, 仕入 1007 and 原価 1007 + 50 + 200 = 1257, with two sales dated 2004/06/01 and
// 2004/06/02.
OldRows MakeOldRows(int count)
{
    OldRows old;
    for (int i = 0; i < count; ++i) {
        Tavrel12::ClsStockData12& row = old.stock->Rows.emplace_back();
        row.品番 = QStringLiteral("00-%1").arg(i, 5, 10, QLatin1Char('0'));
        row.商品名 = QStringLiteral("旧版の品%1").arg(i);
        row.商品説明 = QStringLiteral("一行目\r\n二行目");
        row.仕入 = 1000.0 + i;
        row.仕入税 = 50.0;
        row.加工費 = 200.0;
        row.原価 = 1250.0 + i;
        row.仕入個数 = 3;
        row.仕入日 = QStringLiteral("2004/05/06");
        row.写真 = QStringLiteral("p%1.jpg").arg(i);
        row.棚卸 = 0;
        for (int s = 0; s < 2; ++s) {
            Tavrel12::ClsSalesData12& sale = old.sales.emplace_back();
            // Sales hold the 品番 as a narrow string and stock rows as a wide one, so the code that
            // writes sales converts it back with ToWideString.
            sale.品番 = ToNarrowString(row.品番);
            sale.販売価格 = 3000.0;
            sale.振込金額 = 2800.0;
            sale.販売日 = QStringLiteral("2004/06/0%1").arg(s + 1);
            sale.粗利 = 1550.0;
        }
    }
    return old;
}

void Bind(sqlite3_stmt* st, int i, const QString& text)
{
    // The UTF-8 bytes die with this function, before the statement is stepped. SQLITE_TRANSIENT
    // makes SQLite take its own copy; SQLITE_STATIC would leave it with a dangling pointer.
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The same rows inserted by the bare engine: prepared statements, one transaction, on a
// connection opened and keyed before timing.
void BareInsert(sqlite3* db, const OldRows& old)
{
    // Preparing and finalizing the statements happen in here, so both count in the measured time.
    sqlite3_stmt* stock = nullptr;
    sqlite3_stmt* history = nullptr;
    sqlite3_stmt* sale = nullptr;
    // Sixteen columns but thirteen parameters: フォルダＩＤ, 備考 and 出庫数 are literals. The photo is
    // therefore parameter 13 although 写真１ is the fourteenth column; a literal turned into a
    // parameter shifts the numbers after it.
    bench::Require(sqlite3_prepare_v2(db,
                                      "INSERT INTO 在庫データ (品番,商品名,商品説明,仕入,仕入税,経費１,原価,仕入個数,在庫数,"
                                      "仕入日,初回仕入日,棚卸,フォルダＩＤ,写真１,備考,出庫数) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0,?,'',0)",
                                      -1, &stock, nullptr) == SQLITE_OK,
                   "the bare stock insert");
    bench::Require(sqlite3_prepare_v2(db, "INSERT INTO 入庫履歴 (ID,品番,種別,入庫数,日付,時刻) VALUES (?,?,0,?,?,'120000')",
                                      -1, &history, nullptr) == SQLITE_OK,
                   "the bare warehousing insert");
    bench::Require(sqlite3_prepare_v2(db,
                                      "INSERT INTO 販売データ (ID,品番,種別,販売価格,振込金額,販売日,時刻,粗利,通し番号) "
                                      "VALUES (?,?,2,?,?,?,'120000',?,?)",
                                      -1, &sale, nullptr) == SQLITE_OK,
                   "the bare shipment insert");
    // Without an open transaction SQLite would commit after each INSERT, and the figure would
    // mostly measure commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Tavrel12::ClsStockData12& row : old.stock->Rows) {
        Bind(history, 1, QUuid::createUuid().toString());
        Bind(history, 2, row.品番);
        sqlite3_bind_double(history, 3, row.仕入個数.value);
        Bind(history, 4, row.仕入日);
        bench::Require(sqlite3_step(history) == SQLITE_DONE, "a bare warehousing row");
        // A stepped statement refuses new bindings until it is reset. The old bindings survive the
        // reset, but each pass overwrites all of them.
        sqlite3_reset(history);
        Bind(stock, 1, row.品番);
        Bind(stock, 2, row.商品名);
        Bind(stock, 3, row.商品説明);
        sqlite3_bind_double(stock, 4, row.仕入.value);
        sqlite3_bind_double(stock, 5, row.仕入税.value);
        sqlite3_bind_double(stock, 6, row.加工費.value);
        sqlite3_bind_double(stock, 7, row.原価.value);
        sqlite3_bind_double(stock, 8, row.仕入個数.value);
        // 仕入個数 fills both 仕入個数 and 在庫数, which agrees with the literal 0 for 出庫数: 3 bought, 3 in
        // stock. The purchase date likewise goes in twice, as 仕入日 and 初回仕入日.
        sqlite3_bind_double(stock, 9, row.仕入個数.value);
        Bind(stock, 10, row.仕入日);
        Bind(stock, 11, row.仕入日);
        sqlite3_bind_int(stock, 12, row.棚卸.value);
        Bind(stock, 13, QStringLiteral("000\\") + row.写真);
        bench::Require(sqlite3_step(stock) == SQLITE_DONE, "a bare stock row");
        sqlite3_reset(stock);
    }
    // One number runs through all sales, not one per stock row. It is raised before binding, so
    // 1,000 stock rows give 1 to 2000.
    int serial = 0;
    for (const Tavrel12::ClsSalesData12& row : old.sales) {
        Bind(sale, 1, QUuid::createUuid().toString());
        Bind(sale, 2, ToWideString(row.品番));
        sqlite3_bind_double(sale, 3, row.販売価格.value);
        sqlite3_bind_double(sale, 4, row.振込金額.value);
        Bind(sale, 5, row.販売日);
        sqlite3_bind_double(sale, 6, row.粗利.value);
        sqlite3_bind_int(sale, 7, ++serial);
        bench::Require(sqlite3_step(sale) == SQLITE_DONE, "a bare shipment row");
        sqlite3_reset(sale);
    }
    bench::Require(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "the bare commit");
    // sqlite3_close refuses a connection that still has unfinalized statements, so these must go
    // before Compare closes it.
    sqlite3_finalize(stock);
    sqlite3_finalize(history);
    sqlite3_finalize(sale);
}

// The old installation's two data files holding the rows, as the string table writes CSV.
void WriteOldFiles(const QString& folder, const OldRows& old)
{
    bench::Require(QDir().mkpath(folder + QStringLiteral("/DATA")), "the old data folder");
    TSLtabCL stock;
    // The titles and the cells array below are matched by position alone: entry c of both lands in
    // column c + 1. A column added or moved in one must be changed in the other too.
    const char16_t* stockTitles[] = {u"品番", u"商品名", u"商品説明", u"仕入", u"仕入税", u"加工費",
                                     u"原価", u"仕入個数", u"仕入日", u"写真", u"備考", u"棚卸"};
    for (uint32_t c = 0; c < std::size(stockTitles); ++c)
        bench::Require(stock.SetTitle(c + 1, QString::fromUtf16(stockTitles[c])), "a stock title");
    uint32_t r = 0;
    for (const Tavrel12::ClsStockData12& row : old.stock->Rows) {
        ++r;
        // Each line break becomes the four characters \r\n written out, so a description of two
        // lines stays on one line of the CSV file. The replacement works on a copy; the row keeps
        // its real line break.
        const QString description = QString(row.商品説明).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
        // For a double, QString::number keeps six significant digits, so whole amounts come out
        // exact up to 999999. With 10,000 rows the highest 原価 is 1250 + 9999 = 11249.
        const QString cells[] = {row.品番, row.商品名, description, QString::number(row.仕入.value),
                                 QString::number(row.仕入税.value), QString::number(row.加工費.value),
                                 QString::number(row.原価.value), QString::number(row.仕入個数.value), row.仕入日, row.写真,
                                 row.備考, QString::number(row.棚卸.value)};
        for (uint32_t c = 0; c < std::size(cells); ++c)
            bench::Require(stock.SetCell(r, c + 1, cells[c]), "a stock cell");
    }
    bench::Require(stock.WriteCSVFile(Tavrel12::ClsStockDataList12::GetStockDataFilePath(folder, false)), "STOCKD.CSV");
    TSLtabCL sales;
    const char16_t* salesTitles[] = {u"品番", u"販売価格", u"振込金額", u"販売日", u"粗利"};
    for (uint32_t c = 0; c < std::size(salesTitles); ++c)
        bench::Require(sales.SetTitle(c + 1, QString::fromUtf16(salesTitles[c])), "a sales title");
    // The sales table counts its own rows, again from 1.
    r = 0;
    for (const Tavrel12::ClsSalesData12& row : old.sales) {
        ++r;
        const QString cells[] = {ToWideString(row.品番), QString::number(row.販売価格.value),
                                 QString::number(row.振込金額.value), row.販売日, QString::number(row.粗利.value)};
        for (uint32_t c = 0; c < std::size(cells); ++c)
            bench::Require(sales.SetCell(r, c + 1, cells[c]), "a sales cell");
    }
    bench::Require(sales.WriteCSVFile(Tavrel12::ClsSalesDataList12::GetSalesDataFilePath(folder, false)), "SALESD.CSV");
}

// Reading the old files into their lists, as the import does before it writes: the median
// of the runs, printed beside the writes' figures.
void ReadFiles(int count, int runs)
{
    const OldRows old = MakeOldRows(count);
    const QTemporaryDir folder;
    // Written once, outside the timing; the runs only read. The temporary folder is deleted when
    // the function returns.
    WriteOldFiles(folder.path(), old);
    std::vector<double> ms;
    // Runs one pass more than asked: with runs = 5 there are six readings, and the median is taken
    // of the last five.
    for (int i = 0; i <= runs; ++i) {
        const double run = bench::ElapsedMs([&] {
            // Declared inside the timed part, so each run starts with empty lists and pays for
            // building and freeing them.
            Tavrel12::ClsStockDataList12 stock;
            Tavrel12::ClsSalesDataList12 sales;
            // Comparing the row counts keeps a reading that dropped rows from passing as a fast
            // one.
            bench::Require(stock.Load(folder.path()) && sales.Load(folder.path()) &&
                               stock.Rows.size() == old.stock->Rows.size() && sales.size() == old.sales.size(),
                           "reading the old files");
        });
        if (i > 0) // the first is the warm-up
            ms.push_back(run);
    }
    std::printf("reading %d old stock rows, %d sales from their CSV files: %.3f ms\n", count, 2 * count,
                bench::Median(ms));
    std::fflush(stdout);
}

void Compare(int count, int runs)
{
    const OldRows old = MakeOldRows(count);
    // The project copy is made before the clock starts and removed after it stops. Each run thus
    // meets a project without the rows of earlier runs. The check on SalesRows makes a take-over
    // that skipped sales fail instead of looking fast.
    const auto ours = [&] {
        const bench::TemplateCopy project;
        return bench::ElapsedMs([&] {
            Tavrel::OldDataTakeOver counts;
            bench::Require(Tavrel::TakeOverOldRows(*old.stock, old.sales, counts) && counts.SalesRows == 2 * count,
                           "the take-over");
        });
    };
    const auto bare = [&] {
        const bench::TemplateCopy project;
        // The program's connection is closed first, so that the bare engine doesn't share the file
        // with it. Closing, opening and keying all stay outside the timing.
        bench::Require(Tavrel::CloseDataBase(), "closing the program's connection");
        sqlite3* db = bench::OpenBareKeyed(project.DataBasePath(), SQLITE_OPEN_READWRITE);
        const double ms = bench::ElapsedMs([&] { BareInsert(db, old); });
        // Closed before project goes out of scope, while the database file is still there.
        sqlite3_close(db);
        return ms;
    };
    // One warm-up of each side, then the two interleaved, each on a fresh copy of the template.
    static_cast<void>(ours());
    static_cast<void>(bare());
    std::vector<double> oursMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        oursMs.push_back(ours());
        bareMs.push_back(bare());
    }
    const double oursMedian = bench::Median(oursMs);
    const double bareMedian = bench::Median(bareMs);
    const std::string what = std::to_string(count) + " old stock rows, " + std::to_string(2 * count) + " sales";
    bench::Report(what.c_str(), oursMedian, bareMedian, "bare inserts, one transaction");
    // The goal is tested on the unrounded ratio: 90 ms against 30 ms is 3.00 and met, while 3.004
    // also prints as 3.00 but is NOT met.
    std::printf("%-46s ratio %.2f, goal <= 3.0: %s\n", what.c_str(), oursMedian / bareMedian,
                oursMedian / bareMedian <= 3.0 ? "met" : "NOT met");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first so that it is destroyed last, after the application object and the folders
    // made below it.
    const QTemporaryDir root;
    // Both variables must be set before anything looks up its configuration or temporary folder.
    // From here on new temporary folders land under root, and the user's own configuration stays
    // out of the runs.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    Tavrel::KeepHeapTop(); // as the program does
    QCoreApplication app(argc, argv);
    const int rows = bench::RowsOption(argc, argv, 10000);
    Compare(1000, bench::kRuns);
    Compare(rows, bench::kRuns);
    ReadFiles(rows, bench::kRuns);
    return 0;
}
