// Timings of opening a project of 100,000 stock rows, 1,000,000 movement rows (half
// warehousing history, half shipments) and 1,000 goods under stocktaking:
//  1. the load's stock step (the sums of every goods number, those of the goods under
//     stocktaking from their histories), against the bare engine running the statements it
//     ran (--rows N stock rows, 100,000 unless given);
//  2. the whole load behind the progress window, counted from the end of the logo to
//     the last progress step, so without the floor that keeps the window up for a second;
//  3. run to the list shown: 在庫管理実行 pressed in the project window until the main window
//     lists every row, without the logo's time and the floor, its cold first run beside the
//     median, against the one read an opening cannot do without: the stock table with its
//     sums, read on the file just opened as the opening reads it (the engine's cache empty,
//     the memory freed before given back), its runs taking turns with ours.
//     The ratios to the same read on a warm cache and to the load's stock step alone are
//     printed beside. And the resident memory of the program with that list shown less the
//     same program with an empty project's list shown.
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "app/ProgressFrm.h"
#include "app/ProjectStockLoad.h"
#include "app/Wiring.h"
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/BackupSettings.h"
#include "model/ErrorEnd.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Forms.h"
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/ProjectDataBase.h"
#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/ZipList.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/MessageBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int kItems = 100000; // --rows

bool Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s\n", error ? error : "?");
    sqlite3_free(error);
    return false;
}

// Every item has five warehousing rows and five shipments; every hundredth item's last
// warehousing row is a stocktaking count of 20, so its stored stock (20 less what was
// shipped) differs from the plain sums, as after a real stocktaking.
bool Generate(const QString& path)
{
    sqlite3* db = bench::OpenBare(path, SQLITE_OPEN_READWRITE);
    const std::string items = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(kItems - 1) +
                              "), k(j) AS (SELECT 0 UNION ALL SELECT j+1 FROM k WHERE j<4) ";
    const bool done =
        Exec(db, "BEGIN") &&
        Exec(db, (items + "INSERT INTO 在庫データ (通し番号,品番,商品ID,商品名,商品説明,仕入,原価,仕入個数,在庫数,仕入日,フォルダＩＤ,保管場所,群体) "
                          "SELECT i+1, printf('G%06d',i), 'ID'||(i%1000), '商品'||i, '説明', 100+i%50, 100+i%50, 5, 0, "
                          "'2024/01/01', 0, '棚A', 0 FROM n").c_str()) &&
        Exec(db, (items + "INSERT INTO 入庫履歴 (ID,品番,入庫先,入庫数,日付,時刻,担当者,仕入,原価,種別,通し番号) "
                          "SELECT printf('{W%07d-%d}',i,j), printf('G%06d',i), '仕入先', "
                          "CASE WHEN i%100=0 AND j=4 THEN 20 ELSE 3+(i+j)%7 END, printf('2024/01/%02d',j+1), '100000', '担当', "
                          "100+i%50, 100+i%50, CASE WHEN i%100=0 AND j=4 THEN 4 ELSE 0 END, 200000+i*10+j FROM n, k").c_str()) &&
        Exec(db, (items + "INSERT INTO 販売データ (品番,ID,出庫数,出庫経費,販売価格,手数料,振込金額,販売日,時刻,粗利,出庫先,種別,通し番号) "
                          "SELECT printf('G%06d',i), printf('{S%07d-%d}',i,j), 1+(i+j)%2, 10, (1+(i+j)%2)*(100+i%50)*1.5, 30, "
                          "(1+(i+j)%2)*(100+i%50)*1.5-30, printf('2024/02/%02d',j+1), '120000', "
                          "(1+(i+j)%2)*(100+i%50)*0.5-40, '出庫先商店', 2, 2000000+i*10+j FROM n, k").c_str()) &&
        Exec(db, "UPDATE 在庫データ SET 在庫数 = CASE WHEN EXISTS (SELECT 1 FROM 入庫履歴 w WHERE w.品番=在庫データ.品番 AND w.種別=4) "
                 "THEN 20 ELSE (SELECT SUM(入庫数) FROM 入庫履歴 w WHERE w.品番=在庫データ.品番) END "
                 "- (SELECT SUM(出庫数) FROM 販売データ s WHERE s.品番=在庫データ.品番)") &&
        Exec(db, "COMMIT");
    sqlite3_close(db);
    return done;
}

// When the progress window showed its first and its last step.
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    double FirstMs = -1;
    double LastMs = -1;
    QElapsedTimer Clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize || !ProgressForm || watched != ProgressForm->ProgressLabel)
            return false;
        const int width = static_cast<QResizeEvent*>(event)->size().width();
        if (width == 0)
            FirstMs = static_cast<double>(Clock.nsecsElapsed()) / 1e6;
        else if (width == ProgressForm->BaseLabel->width())
            LastMs = static_cast<double>(Clock.nsecsElapsed()) / 1e6;
        return false;
    }
};

// 在庫管理実行 pressed on the project's row; when the main window had its list shown, what the
// process held then. The main window closes as soon as its list is shown.
struct ListShown {
    double Ms = 0;        // from the press to the list shown, less the logo and the floor
    long ResidentKiB = 0;
    long EngineKiB = 0;
    std::size_t Rows = 0;
    long NarrowedKiB = 0; // resident after the list narrowed to one row, when asked
};

ListShown RunToListShown(const QString& symbol, bool narrow = false)
{
    ManageForm->DispAnkenList();
    ManageForm->show();
    for (int row = 0; row < ManageForm->StocksListView->topLevelItemCount(); ++row)
        if (ManageForm->StocksListView->topLevelItem(row)->text(0) == symbol)
            ManageForm->StocksListView->SetItemIndex(row);
    ListShown shown;
    double shownMs = -1;
    ProgressWatch watch;
    const vcl::ModalResponder before = vcl::SetModalResponder([&](TForm& form) {
        if (&form != MainForm)
            return;
        shownMs = static_cast<double>(watch.Clock.nsecsElapsed()) / 1e6;
        shown.ResidentKiB = bench::ResidentKiB();
        shown.EngineKiB = bench::EngineKiB();
        shown.Rows = MainForm->StockGrid->isHidden() ? 0 : static_cast<std::size_t>(MainForm->StockGrid->RowCount() - 2);
        if (narrow) {
            // The quick search for one goods number: a small list after a large one.
            MainForm->GoodsTurnEdit->SetText(QStringLiteral("G000001"));
            MainForm->QuickSrchBtn->click();
            bench::Require(Stock.size() == 1, "the list narrowed to one row");
            shown.NarrowedKiB = bench::ResidentKiB();
            MainForm->GoodsTurnEdit->SetText(QString());
        }
        Tavrel::SaveErrorEnd(false); // as the main window's normal close does
    });
    watch.Clock.start();
    ManageForm->RunBtn->click();
    vcl::SetModalResponder(before);
    bench::Require(shownMs >= 0 && watch.FirstMs >= 0 && watch.LastMs >= 0, "the list shown");
    // The logo before the load and the floor after it are waits the person sees, not work.
    const double floor = std::max(0.0, 1000.0 - (watch.LastMs - watch.FirstMs));
    shown.Ms = shownMs - watch.FirstMs - floor;
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder; no screen needed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    TApplication app(argc, argv);
    bench::InstallStatementTrace();
    kItems = bench::RowsOption(argc, argv, kItems);
    const int items = kItems;
    vcl::SetMessageBoxResponder([](const vcl::MessageBoxRequest& request) {
        std::fprintf(stderr, "box: %s\n", request.text.toStdString().c_str());
        return vcl::MessageBoxReply{vcl::IDOK, false};
    });

    ClsAnkenData project;
    project.symbol = QStringLiteral("BENCH");
    project.NAME = QStringLiteral("bench");
    project.DIR = root.path() + QStringLiteral("/案件");
    const QString path = project.DIR + QStringLiteral("/tvpro.mdb");
    QDir().mkpath(project.DIR + QStringLiteral("/IMAGE"));
    QFile::copy(QStringLiteral(TAVREL_TEMPLATE_DIR "/tvpro.mdb"), path);
    // Opened once by the program first: the current schema and the goods-number indexes.
    if (!Tavrel::ConnectDAO() || !Tavrel::OpenDataBase(path) || !Tavrel::CloseDataBase()) {
        std::fprintf(stderr, "the bench project could not be opened\n");
        return 1;
    }
    std::printf("generating %d stock rows, %d movement rows and %d goods under stocktaking...\n", items, items * 10,
                items / 100);
    if (!Generate(path) || !Tavrel::RefAnken(&project))
        return 1;
    Tavrel::SetSelAnken(project.symbol);
    Tavrel::WireLinks();
    Tavrel::CreateForms();
    ::sync(); // the generated file reaches the disk before anything is timed

    // 2. the whole load, three times; the database is closed between them as the project
    // window does.
    std::vector<double> loads;
    std::vector<double> totals;
    long residentBefore = 0;
    long residentAfter = 0;
    long engineAfter = 0;
    for (int run = 0; run < 3; ++run) {
        ProgressWatch watch;
        if (run == 0)
            residentBefore = bench::ResidentKiB();
        watch.Clock.start();
        if (!ManageForm->InitTV(false)) {
            std::fprintf(stderr, "the load failed\n");
            return 1;
        }
        if (run == 0) {
            residentAfter = bench::ResidentKiB();
            engineAfter = bench::EngineKiB();
        }
        totals.push_back(static_cast<double>(watch.Clock.nsecsElapsed()) / 1e6);
        loads.push_back(watch.LastMs - watch.FirstMs);
        Tavrel::SaveErrorEnd(false); // the load marked the project open; no main window closes it here
        if (run < 2)
            static_cast<void>(Tavrel::CloseDataBase());
    }
    const double firstLoad = loads.front();
    std::sort(loads.begin(), loads.end());
    std::sort(totals.begin(), totals.end());
    std::printf("(%zu goods under stocktaking; the rows are read by the list that shows them)\n", InventoryList.size());
    // What the load itself leaves resident; the memory a stock row takes is measured below,
    // with the list shown.
    std::printf("%-44s %ld KiB more resident, of it %ld KiB the engine's\n", "memory held after the load",
                residentAfter - residentBefore, engineAfter);

    // 1. the stock step against the bare engine, on the project the load left open; the two
    // take turns, so that a busy machine weighs on both alike.
    const bench::Figures step = bench::CompareWithReplay(path, [] { Tavrel::LoadProjectStock(); });
    bench::ReportFigures(("load's stock step, " + std::to_string(items) + " rows").c_str(), step, 2.0);
    std::printf("%-46s %10.3f ms   (first %.3f ms; with the logo and the floor %.3f ms)\n",
                "whole load without its 1000 ms floor", loads[1], firstLoad, totals[1]);
    // The load leaves the zip table to its first look-up, which reads it; the table lies beside
    // the program, not beside this one. Setting the source again makes each first look-up read.
    std::printf("(zip table %s after the load)\n", ZipList.empty() ? "not read" : "READ");
    const QString zipTable = QStringLiteral(TAVREL_ZIP_CSV);
    const auto source = [&] { return zipTable; };
    const Tavrel::ZipListSource before = Tavrel::SetZipListSource(source);
    UnicodeString prefecture, city, town;
    bool found = true;
    const auto lookUp = [&] { found = Tavrel::GetAdressFromZipCode(QStringLiteral("9071801"), prefecture, city, town) && found; };
    const double firstLookUp = bench::MedianMs(3, lookUp, [&] { Tavrel::SetZipListSource(source); });
    const double laterLookUp = bench::MedianMs(bench::kRuns, lookUp);
    std::printf("%-46s %10.4f ms   (the first, reading the table: %.3f ms) | goal <= 1 ms: %s%s\n", "zip-code look-up",
                laterLookUp, firstLookUp, laterLookUp <= 1.0 ? "met" : "NOT met", found ? "" : " (CODE NOT FOUND)");
    Tavrel::SetZipListSource(before);

    // 3. run to the list shown, the large project and an empty one taking turns.
    const bench::Figures everyRow = bench::CompareWithReplay(path, [] { static_cast<void>(Stock.LoadAllGoodTurn()); });
    // An opening reads its pages from a connection just made, each read from the file and
    // decrypted, into memory the process has yet to take from the system (a first start, or
    // the memory given back after another project's list): the warm figures above leave
    // both out.
    // It takes turns with the runs to the list shown below, so that a machine that slows down
    // or speeds up in the middle of the bench weighs on both sides alike.
    const auto readOnFileJustOpened = [&] {
        bench::Require(Tavrel::OpenDataBase(path), "opening the project again");
        Stock.clear();
        Tavrel::ReturnFreedMemory();
        const double ms = bench::ElapsedMs([] { static_cast<void>(Stock.LoadAllGoodTurn()); });
        static_cast<void>(Tavrel::CloseDataBase());
        // The run to the list shown that follows finds what an empty project's list left.
        Stock.clear();
        AllSSList.clear();
        AllWSList.clear();
        Tavrel::ReturnFreedMemory();
        return ms;
    };
    static_cast<void>(Tavrel::CloseDataBase());
    ClsAnkenData empty;
    empty.symbol = QStringLiteral("EMPTY");
    empty.NAME = QStringLiteral("empty");
    empty.DIR = root.path() + QStringLiteral("/空");
    QDir().mkpath(empty.DIR + QStringLiteral("/IMAGE"));
    QFile::copy(QStringLiteral(TAVREL_TEMPLATE_DIR "/tvpro.mdb"), empty.DIR + QStringLiteral("/tvpro.mdb"));
    bench::Require(Tavrel::RefAnken(&empty), "registering the empty project");
    QDir().mkpath(root.path() + QStringLiteral("/backup"));
    Tavrel::SaveBackupDir(root.path() + QStringLiteral("/backup"));
    const shell::ProgramStarter starter = shell::SetProgramStarter([](const shell::StartRequest&) { return true; });
    std::vector<double> runs;
    std::vector<double> opened;
    ListShown large, small;
    double firstRun = 0;
    for (int run = 0; run <= bench::kRuns; ++run) {
        if (run > 0) // the first run to the list shown is the cold one
            opened.push_back(readOnFileJustOpened());
        const ListShown shown = RunToListShown(project.symbol, run == 0);
        if (run == 0) {
            firstRun = shown.Ms;
            large = shown;
        } else {
            runs.push_back(shown.Ms);
        }
        const ListShown none = RunToListShown(empty.symbol);
        if (run == 0)
            small = none;
    }
    shell::SetProgramStarter(starter);
    bench::Require(large.Rows == static_cast<std::size_t>(items), "every row listed");
    const double median = bench::Median(runs);
    const double everyRowOpened = bench::Median(opened);
    const double ratio = median / everyRowOpened;
    std::printf("%-44s %9.1f ms (first %9.1f) | the stock table with its sums, file just opened %9.1f ms  %5.2fx | "
                "goal <= 1.5x: %s | warm cache: %9.1f ms  %5.2fx | load's stock step alone, warm %9.1f ms  %5.2fx\n",
                ("Run to the list shown, " + std::to_string(items) + " rows").c_str(), median, firstRun, everyRowOpened,
                ratio, ratio <= 1.5 ? "met" : "NOT met", everyRow.Ours, median / everyRow.Ours, step.Ours,
                median / step.Ours);
    std::printf("%-44s %.2f s at %d rows\n", "run to the list shown, in seconds", median / 1000.0, items);
    // The engine's own memory is mostly its page cache, which a larger file fills further.
    const long grown = large.ResidentKiB - small.ResidentKiB;
    const long engineGrown = large.EngineKiB - small.EngineKiB;
    const double bytesPerRow = 1024.0 * static_cast<double>(grown - engineGrown) / static_cast<double>(items);
    std::printf("%-44s %ld KiB more resident than an empty project's, of it %ld KiB the engine's | %.0f bytes a stock "
                "row besides it | goal <= 1024: %s\n",
                "memory with the list shown (VmRSS)", grown, engineGrown, bytesPerRow, bytesPerRow <= 1024 ? "met" : "NOT met");
    const long givenBack = large.ResidentKiB - large.NarrowedKiB;
    const long ownGrowth = grown - engineGrown; // the engine keeps its page cache for the next read
    std::printf("%-44s %ld KiB of the %ld KiB the list took besides the engine's (%.0f%%) | goal: most of it: %s\n",
                "memory given back for a list of one row", givenBack, ownGrowth,
                ownGrowth > 0 ? 100.0 * static_cast<double>(givenBack) / static_cast<double>(ownGrowth) : 0.0,
                2 * givenBack >= ownGrowth ? "met" : "NOT met");

    Tavrel::FreeForms();
    static_cast<void>(Tavrel::CloseDataBase());
    return 0;
}
