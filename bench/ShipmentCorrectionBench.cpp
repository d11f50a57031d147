// One shipment change and one 出庫取消, pressed in the shipment window's reference view as a
// person does (the questions answered Yes), on a generated project of --rows N stock rows
// (100,000 unless given: ten movement rows each, a million in all) with the whole stock list
// loaded as the main window holds it. Each is timed from the press to the window showing the
// refreshed history, against the same at 1,000 rows (a correction must not grow with the
// project) and against the bare engine's UPDATE or DELETE of that one row in a transaction.
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "bench/StatementReplay.h"
#include "controls/XnsGrid.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/nsDAO.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/InputTarget.h"
#include "model/StockData.h"
#include "movements/DeliveryFrm.h"
#include "platform/vcl/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::BenchProject;

// The generated history of every item: five warehousing rows (grid rows 2 to 6), then five
// shipments (rows 7 to 11); the first shipment is the row corrected.
constexpr int kFirstShipmentRow = 7;

// --statements: the statements of each press are printed.
bool traceStatements = false;

struct CorrectionTimes {
    double change = 0;
    double cancel = 0;
};

std::string GoodsOf(int item)
{
    char goods[16];
    std::snprintf(goods, sizeof goods, "G%06d", item);
    return goods;
}

// Opens the reference view of the item on its first shipment and times the press `act` makes.
double TimePress(TDeliveryForm& form, int item, const std::function<void(TDeliveryForm&)>& before,
                 const std::function<void(TDeliveryForm&)>& press)
{
    double ms = -1;
    const vcl::ModalResponder previous = vcl::SetModalResponder([&](TForm&) {
        form.ShipmentGrid->SetRow(kFirstShipmentRow);
        form.ShipmentGridClick(form.ShipmentGrid);
        bench::Require(form.CurrentSales != nullptr, "showing the shipment row");
        before(form);
        if (traceStatements) {
            bench::StatementCapture capture;
            ms = bench::ElapsedMs([&] { press(form); });
            for (const std::string& statement : capture.Take())
                std::printf("  %s\n", statement.substr(0, 160).c_str());
            std::printf("  (%zu commits)\n", capture.Commits());
        } else {
            ms = bench::ElapsedMs([&] { press(form); });
        }
        form.CancelBtn->click();
    });
    form.ShipmentReference(QString::fromStdString(GoodsOf(item)));
    vcl::SetModalResponder(previous);
    bench::Require(ms >= 0, "opening the reference view");
    return ms;
}

CorrectionTimes TimeCorrections(const QString& root, int items)
{
    std::printf("generating %d stock rows and %d movement rows...\n", items, items * 10);
    std::fflush(stdout);
    BenchProject project(root, items);
    bench::Require(project.Ok(), "opening the bench project");
    Tavrel::GetTVCondtion();
    bench::Require(Tavrel::ReadDSets(false) > 0, "the stock-list columns");
    bench::Require(Tavrel::ReadOSets(false) > 0, "the history columns");
    bench::Require(Tavrel::ReadInputTargetMAP(), "the input targets");
    bench::Require(Inpts.Load(), "the remembered inputs");
    bench::Require(Stock.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ"), true), "the stock list load");

    TDeliveryForm form;
    form.FormCreate(&form);
    CorrectionTimes times;
    std::vector<double> changes;
    std::vector<double> cancels;
    // The first run warms the window and the engine's caches and is not counted.
    for (int run = -1; run < bench::kRuns; ++run) {
        const int item = (run * 97 + 211) % items;
        changes.push_back(TimePress(
            form, item,
            [](TDeliveryForm& f) {
                f.ShipmentChangeBtn->click();
                // Typed as a person does: the window takes only the person's figures.
                QApplication::setActiveWindow(&f);
                f.SalesNumberEdit->setFocus();
                QTest::keyClicks(f.SalesNumberEdit, QStringLiteral("3"));
            },
            [](TDeliveryForm& f) {
                f.ShipmentChangeBtn->click();
                bench::Require(f.ManageMode == 1, "the shipment change");
            }));
        cancels.push_back(TimePress(
            form, (item + 1) % items, [](TDeliveryForm&) {},
            [](TDeliveryForm& f) {
                const std::size_t before = f.SalesList.size();
                f.ShipmentCancelBtn->click();
                bench::Require(f.SalesList.size() + 1 == before, "the shipment cancel");
            }));
    }
    times.change = bench::Median({changes.begin() + 1, changes.end()});
    times.cancel = bench::Median({cancels.begin() + 1, cancels.end()});
    return times;
}

// The bare engine's statement on one shipment row of a new item each run, in a transaction.
double BareOneRow(const QString& dbPath, int items, const char* format)
{
    sqlite3* db = bench::OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    int run = 0;
    const double ms = bench::MedianMs(bench::kRuns, [&] {
        const int item = (run++ * 89 + 5000) % items;
        char sql[256];
        std::snprintf(sql, sizeof sql, format, GoodsOf(item).c_str(), item);
        bench::Require(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) == 1,
                       "the bare statement");
    });
    sqlite3_close(db);
    return ms;
}

void Goal(const char* what, double ms, double goalMs)
{
    std::printf("%-46s %10.3f ms   goal < %.0f ms: %s\n", what, ms, goalMs, ms < goalMs ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder; no screen is needed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    // The small project is 1,000 rows; the large one lies in a folder of its own only above that.
    const int rows = std::max(2000, bench::RowsOption(argc, argv, 100000));
    traceStatements = bench::HasOption(argc, argv, "--statements");
    bench::InstallStatementTrace();
    // Every question of the two commands is answered Yes.
    vcl::SetMessageBoxResponder([](const vcl::MessageBoxRequest&) { return vcl::MessageBoxReply{vcl::IDYES, false}; });

    const CorrectionTimes small = TimeCorrections(root.path(), 1000);
    const CorrectionTimes big = TimeCorrections(root.path(), rows);
    const QString bigPath = root.path() + QStringLiteral("/案件%1/tvpro.mdb").arg(rows);
    const double bareUpdate =
        BareOneRow(bigPath, rows, "BEGIN; UPDATE 販売データ SET 出庫数=3 WHERE 品番='%s' AND ID='{S%07d-0}'; COMMIT;");
    const double bareDelete =
        BareOneRow(bigPath, rows, "BEGIN; DELETE FROM 販売データ WHERE 品番='%s' AND ID='{S%07d-1}'; COMMIT;");

    const std::string large = std::to_string(rows) + " rows";
    bench::Report(("shipment change, " + large).c_str(), big.change, small.change, "same at 1,000 rows");
    bench::Report(("shipment change, " + large).c_str(), big.change, bareUpdate, "bare one-row UPDATE");
    Goal(("shipment change, " + large).c_str(), big.change, 20);
    bench::Report(("shipment cancel, " + large).c_str(), big.cancel, small.cancel, "same at 1,000 rows");
    bench::Report(("shipment cancel, " + large).c_str(), big.cancel, bareDelete, "bare one-row DELETE");
    Goal(("shipment cancel, " + large).c_str(), big.cancel, 20);
    return 0;
}
