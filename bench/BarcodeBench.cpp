// Timings of the barcode field and the stocktaking dialog on a generated project (--rows N
// stock rows, 100,000 unless given, ten movement rows each), the main window offscreen with
// every row in the list:
//  1. one goods-ID scan typed into the field, from Enter to the row shown in the docked form
//     (stock-add mode, which shows the row before it starts the add), beside the bare engine
//     looking that 商品ID up;
//  2. the stocktaking dialog opened on a goods number with 1,000 history rows, beside the
//     bare engine reading those rows.
// Goals: 1 under 100 ms, 2 under 200 ms. Medians of interleaved runs.
#include "app/FormList.h"
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "mainwindow/MainFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

using bench::MedianMs;

const char* const kScanned = "G000777";
const char* const kScanID = "SCAN-777";
const char* const kLongHistory = "G000500";
constexpr int kHistoryRows = 1000;

// Every item into the root folder; one item gets a goods ID of its own; one goods number
// gets 1,000 history rows in all.
void Prepare(const QString& dbPath)
{
    sqlite3* db = bench::OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    sqlite3_exec(db, "BEGIN; UPDATE 在庫データ SET フォルダＩＤ = 0", nullptr, nullptr, nullptr);
    const std::string id = std::string("UPDATE 在庫データ SET 商品ID='") + kScanID + "' WHERE 品番='" + kScanned + "'";
    sqlite3_exec(db, id.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* ware = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 入庫履歴 (ID,品番,入庫先,入庫数,日付,時刻,担当者,仕入,原価,種別,通し番号) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &ware, nullptr);
    for (int k = 0; k < kHistoryRows - 10; ++k)
        bench::Insert(ware, {"{B" + std::to_string(k) + "}", kLongHistory, "仕入先", "1", "2024/03/01",
                             std::to_string(100000 + k), "担当", "100", "100", "0", std::to_string(900000 + k)});
    sqlite3_finalize(ware);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The project's settings as the program reads them at opening (the bench project is the
// open one).
void LoadProjectState()
{
    Tavrel::GetTVCondtion();
    RateInf.STOCKREMAINFIXED = true;
    RateInf.MODE_BARMODE = 0;     // 入庫
    RateInf.MODE_BARSRCHKEY = 1;  // goods ID
    RateInf.MODE_CONTINUOUSCAPTURE = false;
    bench::Require(Tavrel::ReadDSets(false) > 0 && Tavrel::ReadOSets(false) > 0, "the column settings");
    bench::Require(Tavrel::GetFolderSetList(), "the folder sets");
    const QString standard = QString::fromUtf16(Tavrel::kStandardFolderSet);
    SelectFolderSet = Tavrel::GetFolderSetDataFromID(standard);
    bench::Require(Tavrel::GetStockFolderList(standard) && !StockFolderList.empty(), "the folders");
    SelectStockFolder.Set(&StockFolderList[0]);
}

// The bare engine looking the goods ID up.
double BareLookupMs(const QString& dbPath)
{
    sqlite3* db = bench::OpenBare(dbPath, SQLITE_OPEN_READONLY);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM 在庫データ WHERE 商品ID=?", -1, &select, nullptr);
    const double ms = MedianMs(bench::kRuns, [&] {
        sqlite3_bind_text(select, 1, kScanID, -1, SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW)
            rows += sqlite3_column_count(select) > 0;
        sqlite3_reset(select);
        bench::Require(rows == 1, "the bare look-up");
    });
    sqlite3_finalize(select);
    sqlite3_close(db);
    return ms;
}

// The bare engine reading the goods number's history rows of both tables.
double BareHistoryMs(const QString& dbPath)
{
    sqlite3* db = bench::OpenBare(dbPath, SQLITE_OPEN_READONLY);
    const double ms = MedianMs(bench::kRuns, [&] {
        int rows = 0;
        for (const char* sql : {"SELECT * FROM 入庫履歴 WHERE 品番=?", "SELECT * FROM 販売データ WHERE 品番=?"}) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
            sqlite3_bind_text(select, 1, kLongHistory, -1, SQLITE_STATIC);
            while (sqlite3_step(select) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(select); ++c)
                    static_cast<void>(sqlite3_column_text(select, c));
            ++rows;
            sqlite3_finalize(select);
        }
        bench::Require(rows == 2, "the bare read");
    });
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    const int items = bench::RowsOption(argc, argv, 100000);

    std::printf("generating %d stock rows and %d movement rows...\n", items, items * 10);
    bench::BenchProject project(root.path(), items);
    bench::Require(project.Ok(), "the bench project");
    Prepare(project.Path());
    bench::Require(Tavrel::EnsureGoodsTurnIndexes(), "the goods-number indexes");
    Tavrel::CreateForms();
    LoadProjectState();
    ::sync();

    MainForm->show();
    MainForm->DispLatestInfo(false, false);
    QApplication::processEvents();
    MainForm->StockGrid->SetRow(2);
    MainForm->DispSelRowStockInf(); // the docked form shows the selected row
    QApplication::processEvents();
    bench::Require(WarehousingForm && WarehousingForm->ManageMode == 1, "the docked form");
    std::printf("(%zu rows in the list)\n", Stock.size());

    // 1. A scan: the code typed, then Enter timed until the docked form shows the row.
    const auto leaveAdd = [] {
        if (WarehousingForm->ManageMode != 1)
            WarehousingForm->CancelBtn->click();
        MainForm->BarCodeEdit->setFocus();
        MainForm->BarCodeEdit->SetText(QString::fromLatin1(kScanID));
    };
    const double scan = MedianMs(
        bench::kRuns,
        [] {
            QTest::keyClick(MainForm->BarCodeEdit, Qt::Key_Return);
            bench::Require(WarehousingForm->GoodsTurnEdit->Text() == QString::fromLatin1(kScanned), "the scanned row");
        },
        leaveAdd);
    leaveAdd();
    const double bareLookup = BareLookupMs(project.Path());

    // 2. The stocktaking dialog on 1,000 history rows; its modal showing ends at once.
    const vcl::ModalResponder before = vcl::SetModalResponder([](TForm&) {});
    int shownRows = 0;
    const double open = MedianMs(bench::kRuns, [&] {
        InventoryForm->ShipmentReference(QString::fromLatin1(kLongHistory), true);
        shownRows = InventoryForm->ShipmentGrid->RowCount() - 2;
    });
    vcl::SetModalResponder(before);
    const double bareHistory = BareHistoryMs(project.Path());
    {
        // Where the opening's time goes.
        ClsWarehousingHistoryList history;
        ClsSalesDataList sales;
        std::vector<ClsWSHistory> merged;
        const QString goods = QString::fromLatin1(kLongHistory);
        const double load = MedianMs(bench::kRuns, [&] { Tavrel::LoadMergedHistory(goods, history, sales, merged); });
        const double fill = MedianMs(bench::kRuns, [&] { Tavrel::SetGridShipmentData(merged, InventoryForm->ShipmentGrid, 0); });
        std::printf("(of the opening: the two lists read and merged %.1f ms, the grid filled and sorted %.1f ms)\n", load, fill);
    }

    std::printf("(the dialog showed %d history rows)\n", shownRows);
    const std::string size = ", " + std::to_string(items) + " rows";
    bench::Report(("goods-ID scan to the docked row" + size).c_str(), scan, bareLookup, "bare 商品ID look-up");
    std::printf("%-46s goal < 100 ms: %s\n", "", scan < 100 ? "met" : "NOT met");
    bench::Report("stocktaking dialog on 1,000 history rows", open, bareHistory, "bare read of the rows");
    std::printf("%-46s goal < 200 ms: %s\n", "", open < 200 ? "met" : "NOT met");
    MainForm->hide();
    Tavrel::FreeForms();
    return 0;
}
