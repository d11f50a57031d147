// One commit on an item with a long history: a shipment (出庫), a stock add (在庫追加), a
// shipment change (出庫変更), a warehousing change (入庫変更) and a stocktaking (棚卸) of item X,
// each pressed in its own window offscreen as a person does (questions answered Yes), on a
// generated project of 1,000 items of ten movement rows each beside X with N history rows
// (N = 100, 1,000, 10,000 and 100,000; --max N stops earlier). For each: the time the
// program holds the write lock (from the end of BEGIN IMMEDIATE to the end of COMMIT), the
// press as a whole, the bare engine's same writes after one plain aggregate read of X's history
// (SUM over X's rows, found through the goods-number index; its lock alike), and X's history
// read whole as a window reads it first (for comparison); with the ratios
// lock / bare (goal 3) and press / lock (goal 2).
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "controls/XnsGrid.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/InputTarget.h"
#include "model/SalesData.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/WarehousingFrm.h"
#include "movements/WarehousingRefFrm.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kX = u"X000001"_s;
constexpr int kItems = 1000;

// The write lock of the program's connection: each transaction's time from the end of its
// BEGIN IMMEDIATE to the end of its COMMIT, added up while the clock runs.
struct LockClock {
    static inline std::chrono::steady_clock::time_point begun;
    static inline bool held = false;
    static inline double ms = 0;

    static int Install(sqlite3* db, char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &OnEnd, nullptr);
        return SQLITE_OK;
    }
    static int OnEnd(unsigned, void*, void* statement, void*)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (!sql)
            return 0;
        if (std::strncmp(sql, "BEGIN IMMEDIATE", 15) == 0) {
            begun = std::chrono::steady_clock::now();
            held = true;
        } else if (held && (std::strcmp(sql, "COMMIT") == 0 || std::strcmp(sql, "ROLLBACK") == 0)) {
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
            held = false;
        }
        return 0;
    }
};

struct Figures {
    double lock = 0;
    double press = 0;
};

// The press timed, with the lock it held.
Figures Timed(const std::function<void()>& press)
{
    LockClock::ms = 0;
    Figures f;
    f.press = bench::ElapsedMs(press);
    f.lock = LockClock::ms;
    return f;
}

struct Medians {
    std::vector<double> lock, press;
    void Add(const Figures& f)
    {
        lock.push_back(f.lock);
        press.push_back(f.press);
    }
};

// X's history beside the generated items: a fifth warehousing rows, the rest shipments, one
// stocktaking a tenth of the way in, dates spread over the years before the others' movements.
void AddItemX(const QString& dbPath, int n)
{
    sqlite3* db = bench::OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stock = nullptr;
    sqlite3_stmt* ware = nullptr;
    sqlite3_stmt* sale = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 在庫データ (通し番号,品番,商品ID,商品名,仕入,原価,仕入個数,仕入日,フォルダＩＤ,群体) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?)",
                       -1, &stock, nullptr);
    ware = bench::PrepareWarehousingInsert(db);
    sale = bench::PrepareSalesInsert(db);
    const std::string goods = kX.toStdString();
    bench::Insert(stock, {"9000000", goods, "IDX", "売れ筋", "120", "120", "5", "2019/01/01", "0", "0"});
    int serial = 9000000;
    for (int k = 0; k < n; ++k) {
        const QDate day = QDate(2019, 1, 1).addDays(k * 1500LL / std::max(n, 1));
        const std::string date = day.toString(u"yyyy/MM/dd"_s).toStdString();
        char time[8];
        std::snprintf(time, sizeof time, "%02d%02d%02d", 9 + k % 10, k % 60, (k / 60) % 60);
        char id[32];
        if (k % 5 == 0) {
            std::snprintf(id, sizeof id, "{XW%07d}", k);
            const bool stocktaking = k == (n / 10) / 5 * 5;
            bench::Insert(ware, {id, goods, "仕入先", stocktaking ? "500" : "30", date, time, "担当", "120", "120",
                                 stocktaking ? "4" : "0", std::to_string(++serial)});
        } else {
            std::snprintf(id, sizeof id, "{XS%07d}", k);
            bench::Insert(sale, {goods, id, "1", "10", "180", "30", "150", date, time, "20", "出庫先商店", "2",
                                 std::to_string(++serial)});
        }
    }
    sqlite3_finalize(stock);
    sqlite3_finalize(ware);
    sqlite3_finalize(sale);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void LoadProjectState()
{
    Tavrel::GetTVCondtion();
    bench::Require(Tavrel::ReadDSets(false) > 0, "the column settings");
    bench::Require(Tavrel::ReadOSets(false) > 0, "the history columns");
    bench::Require(Tavrel::ReadInputTargetMAP(), "the input targets");
    bench::Require(Inpts.Load(), "the remembered inputs");
    bench::Require(Tavrel::EnsureGoodsTurnIndexes(), "the goods-number indexes");
    bench::Require(Tavrel::WriteInTransaction(DB, [] { return Tavrel::UpdateStockSummaryFields({kX}); }), "X's sums");
    bench::Require(Stock.LoadStockList(u"SELECT * FROM 在庫データ"_s, true), "the stock list load");
}

// Waits for a second of its own, as a person takes two movements of one item: two rows of one
// date and time are ordered by the engine alone, and the window after them reads the history
// whole.
void WaitForNextSecond()
{
    const QTime begun = QTime::currentTime();
    while (QTime::currentTime().second() == begun.second())
        QThread::msleep(5);
}

// Clicks the first grid row that `which` takes.
template <class Form>
bool SelectHistoryRow(Form& form, const std::function<bool(const ClsWSHistory&)>& which)
{
    XnsGrid& grid = *form.ShipmentGrid;
    for (int row = 2; row < grid.RowCount(); ++row) {
        const ClsWSHistory* h = Tavrel::HistoryRowObject(grid, row);
        if (h && which(*h)) {
            grid.SetRow(row);
            form.ShipmentGridClick(&grid);
            return true;
        }
    }
    return false;
}

// Runs `script` on the modal form the call opens.
void InModal(const std::function<void()>& open, const std::function<void(TForm&)>& script)
{
    const vcl::ModalResponder previous = vcl::SetModalResponder([&](TForm& form) { script(form); });
    open();
    vcl::SetModalResponder(previous);
}

struct Movement {
    const char* name;
    std::function<Figures()> ours;
    std::vector<std::string> bareWrites; // after the aggregate read, inside BEGIN IMMEDIATE ... COMMIT
};

std::vector<Movement> Movements(int& run)
{
    const std::string x = kX.toStdString();
    const std::string sums = "UPDATE 在庫データ SET 在庫数=1,出庫数=2,在庫金額=3,販売価格=4,手数料=5,粗利=6,振込金額=7,出庫経費=8 "
                             "WHERE 品番='" + x + "'";
    const std::string counter = "UPDATE 通し番号テーブル SET 番号 = 番号 + 1";
    return {
        {"shipment (出庫)",
         [] {
             WaitForNextSecond();
             Figures f;
             TDeliveryForm form;
             form.FormCreate(&form);
             InModal([&] { form.ShipmentManagement(kX, false); },
                     [&](TForm&) {
                         form.SalesNumberEdit->SetText(u"1"_s);
                         f = Timed([&] { form.ShipmentManagementBtn->click(); });
                     });
             return f;
         },
         {counter,
          "INSERT INTO 販売データ (品番,ID,出庫数,販売日,時刻,種別,通し番号) VALUES ('" + x + "','{BARE-S" + std::to_string(run)
              + "}',1,'2024/12/01','120000',2,1)",
          sums}},
        {"stock add (在庫追加)",
         [] {
             TWarehousingForm form;
             form.show();
             form.StockAddManagement(kX, false);
             form.NStockEdit->SetText(u"1"_s);
             const Figures f = Timed([&] { form.WarehousingBtnClick(form.AddStockBtn); });
             bench::Require(form.ManageMode == 4, "the stock add");
             return f;
         },
         {counter,
          "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別,通し番号) VALUES ('{BARE-W" + std::to_string(run)
              + "}','" + x + "',1,'2024/12/01','120000',0,1)",
          sums}},
        {"shipment change (出庫変更)",
         [&run] {
             Figures f;
             TDeliveryForm form;
             form.FormCreate(&form);
             InModal([&] { form.ShipmentReference(kX); },
                     [&](TForm&) {
                         bench::Require(SelectHistoryRow(form, [](const ClsWSHistory& h) { return h.IsShipment && h.Kind == skShipment; }),
                                        "the shipment row");
                         form.ShipmentChangeBtn->click();
                         form.SalesNumberEdit->SetText(QString::number(2 + run % 2));
                         f = Timed([&] { form.ShipmentChangeBtn->click(); });
                         bench::Require(form.ManageMode == 1, "the shipment change");
                         form.CancelBtn->click();
                     });
             return f;
         },
         {"UPDATE 販売データ SET 出庫数=" + std::to_string(2 + run % 2) + " WHERE 品番='" + x + "' AND ID='{XS0000001}'", sums}},
        {"warehousing change (入庫変更)",
         [&run] {
             Figures f;
             TWarehousingRefForm form;
             InModal([&] { form.ShipmentReference(kX); },
                     [&](TForm&) {
                         bench::Require(SelectHistoryRow(form, [](const ClsWSHistory& h) { return !h.IsShipment && h.Kind == whWarehousing; }),
                                        "the warehousing row");
                         form.ShipmentChangeBtn->click();
                         form.SalesNumberEdit->SetText(QString::number(30 + run % 2));
                         f = Timed([&] { form.ShipmentChangeBtn->click(); });
                         bench::Require(form.ManageMode == 1, "the warehousing change");
                         form.CancelBtn->click();
                     });
             return f;
         },
         {"UPDATE 入庫履歴 SET 入庫数=" + std::to_string(30 + run % 2) + " WHERE 品番='" + x + "' AND ID='{XW0000005}'", sums}},
        {"stocktaking (棚卸)",
         [&run] {
             // The commit after two stocktakings in one second also reads the history row by row.
             WaitForNextSecond();
             Figures f;
             TInventoryForm form;
             InModal([&] { form.ShipmentReference(kX, true); },
                     [&](TForm&) {
                         form.InventoryBtn->click();
                         form.NumberRemainEdit->SetText(QString::number(400 + run));
                         f = Timed([&] { form.InventoryBtn->click(); });
                         form.CancelBtn->click();
                     });
             return f;
         },
         {counter,
          "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別,通し番号) VALUES ('{BARE-T" + std::to_string(run)
              + "}','" + x + "',400,'2024/12/01','120000',4,1)",
          sums}},
    };
}

// The bare engine: BEGIN IMMEDIATE, one plain aggregate read of X's history (SUM of each summed
// column over X's rows, found through the goods-number index: no statement of the program's
// replayed), the movement's writes and COMMIT; the time from the end of the BEGIN to the end of
// the COMMIT.
double BareLockMs(bench::BareReplay& bare, const std::vector<std::string>& writes)
{
    const std::string x = kX.toStdString();
    const std::string aggregate = "SELECT SUM(出庫数),SUM(販売価格),SUM(手数料),SUM(振込金額),SUM(出庫経費),SUM(粗利),"
                                  "(SELECT SUM(入庫数) FROM 入庫履歴 WHERE 品番='" + x + "') FROM 販売データ WHERE 品番='" + x + "'";
    bare.Run({"BEGIN IMMEDIATE"});
    std::vector<std::string> statements{aggregate};
    statements.insert(statements.end(), writes.begin(), writes.end());
    statements.push_back("COMMIT");
    return bench::ElapsedMs([&] { bare.Run(statements); });
}

// X's history read whole as a window first reads it: its shipments and its warehousing rows.
double HistoryReloadMs()
{
    return bench::MedianMs(bench::kRuns, [] {
        ClsSalesDataList sales;
        ClsWarehousingHistoryList wares;
        bench::Require(sales.SalesLoadFromGoodsTurn(kX, false) && wares.LoadWareHistOfGoodsTurns({kX}), "X's history");
    });
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + u"/config"_s));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&LockClock::Install));
    int largest = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--max") == 0)
            largest = std::atoi(argv[i + 1]);
    vcl::SetMessageBoxResponder([](const vcl::MessageBoxRequest& request) {
        if (request.buttons() != vcl::MB_YESNO)
            std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
        return vcl::MessageBoxReply{vcl::IDYES, false};
    });

    std::printf("%8s  %-28s %10s %10s %8s %10s %10s %10s\n", "N", "commit", "lock ms", "bare ms", "lock/bare",
                "press ms", "press/lock", "reload ms");
    int met = 0, all = 0;
    for (int n = 100; n <= largest; n *= 10) {
        const QString folder = root.path() + u"/N%1"_s.arg(n);
        QDir().mkpath(folder);
        bench::BenchProject project(folder, kItems);
        bench::Require(project.Ok(), "the bench project");
        AddItemX(project.Path(), n);
        LoadProjectState();
        const double reload = HistoryReloadMs();
        bench::BareReplay bare(project.Path(), bench::BareRules::Program);
        int run = 0;
        std::vector<Movement> movements = Movements(run);
        for (std::size_t m = 0; m < movements.size(); ++m) {
            Medians ours;
            std::vector<double> bareMs;
            // A first run of each warms the windows and the caches and is not counted.
            for (run = -1; run < bench::kRuns; ++run) {
                movements = Movements(run);
                const Figures f = movements[m].ours();
                const double b = BareLockMs(bare, movements[m].bareWrites);
                if (run >= 0) {
                    ours.Add(f);
                    bareMs.push_back(b);
                }
            }
            const double lock = bench::Median(ours.lock);
            const double press = bench::Median(ours.press);
            const double b = bench::Median(bareMs);
            const double lockRatio = lock / b;
            const double pressRatio = press / lock;
            all += 2;
            met += (lockRatio <= 3.0) + (pressRatio <= 2.0);
            std::printf("%8d  %-28s %10.2f %10.2f %7.2fx %10.2f %9.2fx %10.2f   goals <= 3x: %s, <= 2x: %s\n", n,
                        movements[m].name, lock, b, lockRatio, press, pressRatio, reload,
                        lockRatio <= 3.0 ? "met" : "NOT met", pressRatio <= 2.0 ? "met" : "NOT met");
            std::fflush(stdout);
        }
    }
    std::printf("goals met: %d of %d\n", met, all);
    vcl::SetMessageBoxResponder({});
    return 0;
}
