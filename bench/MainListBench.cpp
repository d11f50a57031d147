// Timings of the main window's stock list on a generated project (--rows N stock rows,
// 100,000 unless given, ten movement rows each), every row in the root folder, the window
// offscreen:
//  1. the refresh DispLatestInfo(true, false): the query, the load with the sums, the refill
//     and the selection kept, against the bare engine running the statements it ran;
//  2. the same with the header sort on a number column (在庫数);
//  3. one full repaint of a 1904 x 1064 view of the grid.
// Goals: 1 within 2 x the engine's, 2 within 3 x, 3 under 50 ms. Medians of interleaved runs.
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "controls/XnsGrid.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "mainwindow/MainFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/SrchSQL.h"
#include "model/StockFolderList.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using bench::MedianMs;

constexpr int kViewWidth = 1904;
constexpr int kViewHeight = 1064;

// Puts every generated item into the root folder, so that the list shows all of them.
void MoveAllToRoot(const QString& dbPath)
{
    sqlite3* db = bench::OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    sqlite3_exec(db, "UPDATE 在庫データ SET フォルダＩＤ = 0", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

bool LoadProjectState()
{
    Tavrel::GetTVCondtion();
    RateInf.STOCKREMAINFIXED = true;
    if (Tavrel::ReadDSets(false) <= 0 || !Tavrel::GetFolderSetList())
        return false;
    const QString standard = QString::fromUtf16(Tavrel::kStandardFolderSet);
    SelectFolderSet = Tavrel::GetFolderSetDataFromID(standard);
    if (!Tavrel::GetStockFolderList(standard) || StockFolderList.empty())
        return false;
    SelectStockFolder.Set(&StockFolderList[0]);
    return true;
}

// A block of three rows selected, as the user leaves it before a refresh.
void SelectSomeRows()
{
    XnsGrid* grid = MainForm->StockGrid;
    if (grid->RowCount() > 60) {
        grid->SetRow(50);
        grid->SetSelection({1, 50, grid->ColCount() - 1, 52});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    bench::InstallStatementTrace();
    const int runs = bench::kRuns;
    const int items = bench::RowsOption(argc, argv, 100000);

    std::printf("generating %d stock rows and %d movement rows...\n", items, items * 10);
    bench::BenchProject project(root.path(), items);
    if (!project.Ok()) {
        std::fprintf(stderr, "the bench project could not be opened\n");
        return 1;
    }
    MoveAllToRoot(project.Path());
    if (!Tavrel::EnsureGoodsTurnIndexes() || !LoadProjectState()) {
        std::fprintf(stderr, "the bench project's indexes or settings could not be read\n");
        return 1;
    }
    ::sync(); // the generated file reaches the disk before anything is timed

    MainForm = new TMainForm();
    const std::unique_ptr<TMainForm> window(MainForm);
    window->resize(kViewWidth + 200, kViewHeight + 300);
    window->show();
    window->SetTitlePart();
    XnsGrid* const grid = window->StockGrid;

    const bench::Figures refresh =
        bench::CompareWithReplay(project.Path(), [&] { window->DispLatestInfo(true, false); }, SelectSomeRows);
    std::printf("(%d rows in the grid, %zu in the list)\n", grid->RowCount() - 2, Stock.size());
    {
        // Where the refresh's time goes.
        const UnicodeString sql = Tavrel::MakeSrchSQL(SelectStockFolder.Get());
        const double load = MedianMs(runs, [&] { static_cast<void>(Stock.LoadStockList(sql, true)); });
        const double fill = MedianMs(runs, [&] { window->SetGridFromStockDataList(); });
        const double sort = MedianMs(runs, [&] { grid->SortRow(2, grid->RowCount() - 1); });
        // The fill shows the selected row, whose commands ask whether it has shipment rows:
        // with the summary window's whole-project option (on by default) that reads every
        // shipment of the project.
        const double commands = MedianMs(runs, [&] { window->SetButtonAndMenuEnabled(0); });
        const double totals = MedianMs(runs, [&] { window->UpdateTotals(); });
        const double detach = MedianMs(runs, [&] { window->DetachGridRows(); }, [&] { window->SetGridFromStockDataList(); });
        std::printf("(of the refresh: load with the sums %.0f ms, fill %.0f ms of which the commands' shipment "
                    "check %.1f ms, the totals %.1f ms, letting go of the rows %.1f ms; row sort without a sort field %.0f ms)\n",
                    load, fill, commands, totals, detach, sort);
    }

    GridSortStockList.FldName = DSets[dfStockCount].GetFieldName();
    GridSortStockList.Vect = 1;
    window->SetTitlePart();
    const bench::Figures sorted =
        bench::CompareWithReplay(project.Path(), [&] { window->DispLatestInfo(true, false); }, SelectSomeRows);

    grid->setFixedSize(kViewWidth + grid->width() - grid->viewport()->width(),
                       kViewHeight + grid->height() - grid->viewport()->height());
    QApplication::processEvents();
    const QSize view = grid->viewport()->size();
    const double repaint = MedianMs(std::max(runs, 9), [&] { grid->viewport()->repaint(); });
    std::printf("(the grid's view is %d x %d)\n", view.width(), view.height());

    const std::string size = ", " + std::to_string(items) + " rows";
    bench::ReportFigures(("refresh DispLatestInfo(true, false)" + size).c_str(), refresh, 2.0);
    bench::ReportFigures(("refresh with a header sort on 在庫数" + size).c_str(), sorted, 3.0);
    std::printf("%-44s %9.1f ms | goal < 50 ms: %s\n", "one full repaint of the view", repaint,
                repaint < 50 ? "met" : "NOT met");
    MainForm = nullptr;
    return 0;
}
