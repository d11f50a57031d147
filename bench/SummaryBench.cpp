// Timings of the summaries on a generated project (--rows N stock rows, 100,000 unless
// given, ten movement rows each, the movements spread over 2023 and 2024, trade names drawn
// from 3,000), the whole project:
//  1. the ABC analysis by shipped value and by stock value, against the bare engine running
//     the same statement;
//  2. the month summary from January 2024 at month end and with a cut-off (day 20), against
//     the bare engine aggregating the same data: one grouped SELECT per movement table giving
//     the thirteen periods' sums, each movement joined with its stock row (the statements of
//     the joined cost read, whose own time is printed beside: our held costs are looked up
//     by functions that only the program's connection has);
//  3. each shown in the summary window offscreen, from the press of its control to the
//     painted grid (the processor time of those runs printed beside, as the machine may be
//     shared);
//  4. the warehousing/shipment list of the whole project built and shown from its button,
//     against the bare engine running the same statements (the two joined movement reads);
//     beside it, the longest the window could neither paint nor take the cancel while the list
//     was read and built, and how soon a cancel pressed a third of the way in ended it.
// Goals: 1 and 2 within 2 x the engine's, 3 under 1 s, 4 within 3 x the engine's. Medians of
// interleaved runs.
// --cost-index first adds an index that covers the stock columns the joins read.
// --no-list leaves out 4 (the summaries alone, for a quicker run); --list-only leaves out 1 to 3.
#include "analysis/SummaryFrm.h"
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "foundation/ProcessMemory.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using bench::MedianMs;

constexpr double kShownGoalMs = 1000.0;

// The processor time of the whole process in milliseconds: on a shared machine the elapsed
// time of a run also holds the time others took the processor from it.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct ShownTime {
    double Ms = 0;
    double CpuMs = 0;
};

// Our road set against the bare engine running the statements of another road of the same
// results, and that road's own time.
struct ReferenceFigures {
    bench::Figures Figures;
    double Reference = 0;
};

ReferenceFigures CompareWithReference(const QString& dbPath, const std::function<void()>& ours,
                                      const std::function<void()>& reference)
{
    ReferenceFigures r;
    std::vector<std::string> statements;
    {
        bench::StatementCapture capture;
        reference();
        statements = capture.Take();
    }
    r.Figures.First = bench::ElapsedMs(ours);
    r.Figures.Statements = statements.size();
    bench::BareReplay program(dbPath, bench::BareRules::Program);
    bench::BareReplay engine(dbPath, bench::BareRules::Engine);
    program.Run(statements);
    engine.Run(statements);
    std::vector<double> o, p, e, j;
    for (int i = 0; i < bench::kRuns; ++i) {
        o.push_back(bench::ElapsedMs(ours));
        p.push_back(bench::ElapsedMs([&] { program.Run(statements); }));
        e.push_back(bench::ElapsedMs([&] { engine.Run(statements); }));
        j.push_back(bench::ElapsedMs(reference));
    }
    r.Figures.Ours = bench::Median(o);
    r.Figures.BareProgram = bench::Median(p);
    r.Figures.BareEngine = bench::Median(e);
    r.Reference = bench::Median(j);
    return r;
}

// The times the event loop ran (a timer every 10 ms), in milliseconds from the start: between
// two, the window could neither paint nor take the cancel.
class LoopTimes {
public:
    LoopTimes()
    {
        clock_.start();
        tick_.setInterval(10);
        QObject::connect(&tick_, &QTimer::timeout, [this] { At.push_back(clock_.elapsed()); });
        tick_.start();
    }
    qint64 Now() const { return clock_.elapsed(); }
    std::vector<qint64> At;

private:
    QElapsedTimer clock_;
    QTimer tick_;
};

void ReportShown(const std::string& what, const ShownTime& t)
{
    std::printf("%-44s ours %9.1f ms (processor %7.1f ms) | goal <= %.0f ms: %s\n", what.c_str(), t.Ms, t.CpuMs,
                kShownGoalMs, t.Ms <= kShownGoalMs ? "met" : "NOT met");
    std::fflush(stdout);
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
    const int items = bench::RowsOption(argc, argv, 100000);
    std::printf("generating %d stock rows and %d movement rows over two years...\n", items, items * 10);
    bench::BenchProject project(root.path(), items, {true, 3000});
    bench::Require(project.Ok(), "opening the bench project");
    bench::Require(Tavrel::ReadDSets(false) > 0 && Tavrel::ReadOSets(false) > 0, "reading the column settings");
    if (bench::HasOption(argc, argv, "--cost-index")) {
        // What an index holding the joined columns would give: the join then reads no stock row.
        sqlite3* db = bench::OpenBare(project.Path(), SQLITE_OPEN_READWRITE);
        bench::Require(sqlite3_exec(db, "CREATE INDEX 在庫データ_集計 ON 在庫データ (品番, 原価, フォルダＩＤ, 商品名)", nullptr,
                                    nullptr, nullptr) == SQLITE_OK,
                       "making the cost index");
        sqlite3_close(db);
        std::printf("(with an index on 在庫データ (品番, 原価, フォルダＩＤ, 商品名))\n");
    }
    ::sync(); // the generated file reaches the disk before anything is timed

    const std::string size = ", " + std::to_string(items) + " rows";
    SummaryOption.IsABCWhole = true;
    SummaryOption.IsMonthSummaryWhole = true;
    SummaryOption.MonthSummaryYear = 2024;
    SummaryOption.MonthSummaryMonth = 0;

    std::vector<typABCInfo> abc;
    std::vector<typMonthSummary> months;
    struct Computation {
        const char* what;
        std::function<void()> options;
        std::function<bool()> run;
        // Another road of the same results whose statements the engine runs bare; none: ours.
        std::function<bool()> reference;
    };
    std::vector<typMonthSummary> joinedMonths;
    const auto joined = [&] { return Tavrel::GetMonthSummaryData(joinedMonths, Tavrel::SummaryCostRead::Joined); };
    const Computation computations[] = {
        {"ABC analysis, shipped value", [] { SummaryOption.ABCItem = Tavrel::abcShipmentMoney; },
         [&] { return Tavrel::GetParetoAnalysisData(abc); }, {}},
        {"ABC analysis, stock value", [] { SummaryOption.ABCItem = Tavrel::abcStockMoney; },
         [&] { return Tavrel::GetParetoAnalysisData(abc); }, {}},
        {"month summary, month end", [] { SummaryOption.CutoffDate = 0; },
         [&] { return Tavrel::GetMonthSummaryData(months); }, joined},
        {"month summary, cut-off day 20", [] { SummaryOption.CutoffDate = 19; },
         [&] { return Tavrel::GetMonthSummaryData(months); }, joined},
    };
    const bool listOnly = bench::HasOption(argc, argv, "--list-only");
    std::vector<std::pair<std::string, bench::Figures>> figures;
    std::vector<std::pair<std::string, double>> referenceTimes;
    for (const Computation& c : computations) {
        if (listOnly)
            break;
        c.options();
        bench::Require(c.run(), c.what);
        const auto ours = [&] { static_cast<void>(c.run()); };
        if (!c.reference) {
            figures.emplace_back(c.what + size, bench::CompareWithReplay(project.Path(), ours));
            continue;
        }
        const ReferenceFigures r = CompareWithReference(project.Path(), ours, [&] { static_cast<void>(c.reference()); });
        figures.emplace_back(c.what + size, r.Figures);
        referenceTimes.emplace_back(c.what + size, r.Reference);
    }
    if (!listOnly)
        std::printf("(%zu trade names in the analysis, %zu rows in the month summary)\n", abc.size(), months.size());

    // The window: the options as the person leaves them, then each kind shown by its control.
    TSummaryForm form;
    form.show();
    QApplication::processEvents();
    struct Shown {
        const char* what;
        std::function<void()> press;
    };
    const Shown shown[] = {
        {"shown: ABC analysis, shipped value",
         [&] {
             form.StockMoneyRBtn->click();
             form.ShipmentMoneyRBtn->click();
         }},
        {"shown: ABC analysis, stock value", [&] { form.StockMoneyRBtn->click(); }},
        {"shown: month summary, month end",
         [&] {
             form.CutoffDateCBox->SetItemIndex(0);
             form.MonthSummaryBtn->click();
         }},
        {"shown: month summary, cut-off day 20",
         [&] {
             form.CutoffDateCBox->SetItemIndex(19);
             form.MonthSummaryBtn->click();
         }},
    };
    form.ABCWholeRBtn->SetChecked(true);
    form.MonthSummaryWholeRBtn->SetChecked(true);
    form.YearCBox->SetItemIndex(24);
    form.SumMonthCBox->SetItemIndex(0);
    std::vector<std::pair<std::string, ShownTime>> windowTimes;
    for (const Shown& s : shown) {
        if (listOnly)
            break;
        s.press();
        std::vector<double> cpu;
        const double ms = MedianMs(bench::kRuns, [&] {
            const double start = ProcessCpuMs();
            s.press();
            form.SummaryGrid->viewport()->repaint();
            cpu.push_back(ProcessCpuMs() - start);
        });
        bench::Require(form.SummaryGrid->isVisible(), s.what);
        windowTimes.emplace_back(s.what + size, ShownTime{ms, bench::Median(cpu)});
    }

    const auto reportReferences = [&] {
        for (const auto& [what, ms] : referenceTimes)
            std::printf("%-44s joined cost read %9.1f ms\n", what.c_str(), ms);
    };
    const auto reportSummaries = [&] {
        for (const auto& [what, f] : figures)
            bench::ReportFigures(what.c_str(), f, 2.0);
        reportReferences();
        for (const auto& [what, t] : windowTimes)
            ReportShown(what, t);
    };
    if (bench::HasOption(argc, argv, "--no-list")) {
        reportSummaries();
        return 0;
    }

    // The list of every movement: its button builds it, the grid is painted.
    form.WSHWholeRBtn->SetChecked(true);
    form.WAndDRBtn->SetChecked(true);
    form.WSHNoDayRangeRBtn->SetChecked(true);
    const auto showList = [&] {
        form.WarehousingShipmentBtn->click();
        form.SummaryGrid->viewport()->repaint();
    };
    const double coldList = bench::ElapsedMs(showList);
    bench::Require(form.SummaryGrid->isVisible() && form.SummaryGrid->RowCount() > 2,
                   "showing the warehousing and shipment list");
    std::printf("(%d rows in the warehousing and shipment list; its cold first showing %.1f ms)\n",
                form.SummaryGrid->RowCount() - 2, coldList);
    // As many interleaved runs as every other line: the ratio lies near its goal.
    const bench::Figures list = bench::CompareWithReplay(project.Path(), showList);

    // While the list is read and merged the window paints and takes the cancel: the longest
    // the event loop did not run (from the press to its first turn, between two, and from the
    // last to the list shown), and how soon a cancel pressed a third of the way in ends it.
    qint64 firstTurn = 0, longestStill = 0, whole = 0;
    {
        LoopTimes turns;
        showList();
        whole = turns.Now();
        std::vector<qint64> at = turns.At;
        at.insert(at.begin(), 0);
        at.push_back(whole);
        firstTurn = at.size() > 2 ? at[1] : whole;
        for (std::size_t i = 1; i < at.size(); ++i)
            longestStill = std::max(longestStill, at[i] - at[i - 1]);
    }
    qint64 pressedAt = -1, cancelEnded = 0;
    {
        LoopTimes clock;
        QTimer::singleShot(static_cast<int>(whole / 3), form.WSReadCancelBtn, [&] {
            pressedAt = clock.Now();
            form.WSReadCancelBtn->click();
        });
        form.WarehousingShipmentBtn->click();
        cancelEnded = clock.Now();
    }
    bench::Require(pressedAt >= 0 && form.SummaryGrid->isHidden(), "cancelling the list's read");
    std::printf("(the list read in steps of %zu rows: the window first took events after %lld ms, at most %lld ms "
                "without, of %lld ms in all; a cancel pressed after %lld ms ended the showing %lld ms later)\n",
                form.WSReadStep, static_cast<long long>(firstTurn), static_cast<long long>(longestStill),
                static_cast<long long>(whole), static_cast<long long>(pressedAt),
                static_cast<long long>(cancelEnded - pressedAt));

    for (const auto& [what, f] : figures)
        bench::ReportFigures(what.c_str(), f, 2.0);
    reportReferences();
    bench::ReportFigures(("warehousing and shipment list shown" + size).c_str(), list, 3.0);
    for (const auto& [what, t] : windowTimes)
        ReportShown(what, t);
    return 0;
}
