// Timings of one stock add and one stock change through the warehousing form's commits on
// generated projects (ten movement rows per stock row) at 1,000 stock rows and at --rows N
// (100,000 unless given): each commit at the large size against the same at 1,000 rows, and
// against the bare engine committing one changed row. The form runs offscreen; its question
// is answered Yes, and the time is the commit's alone (the mode is entered untimed).
// --statements lists what one add and one change run, each statement timed by the bare engine.
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/InputTarget.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

using bench::MedianMs;
using bench::Report;

const QString kGoods = QStringLiteral("G000500");

// One row changed and committed through a connection of the bare engine.
double BareCommitMs(const QString& dbPath)
{
    sqlite3* db = bench::OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    const double ms = MedianMs(9, [&] {
        sqlite3_exec(db, "BEGIN; UPDATE 在庫データ SET 備考='bench' WHERE rowid=500; COMMIT;", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return ms;
}

struct Times {
    double add = 0;
    double change = 0;
};

// The project's settings as the program reads them at opening, and the item in Stock as
// the main window's list holds it.
void LoadProjectState()
{
    Tavrel::GetTVCondtion();
    bench::Require(Tavrel::ReadDSets(false) > 0, "the column settings");
    bench::Require(Tavrel::ReadInputTargetMAP(), "the input targets");
    bench::Require(Inpts.Load(), "the remembered inputs");
    bench::Require(Tavrel::EnsureGoodsTurnIndexes(), "the goods-number indexes");
    Stock.clear();
    bench::Require(Stock.LoadFromGoodTurn(kGoods, true), "the item's row");
}

Times TimeCommits(TWarehousingForm& form, int runs)
{
    Times t;
    int n = 0;
    t.add = MedianMs(
        runs, [&] { form.WarehousingBtnClick(form.AddStockBtn); },
        [&] {
            form.StockAddManagement(kGoods, false);
            form.NStockEdit->SetText(QStringLiteral("1"));
        });
    bench::Require(form.ManageMode == 4 && form.LastWarehousedList.empty(), "the stock add");
    t.change = MedianMs(
        runs, [&] { form.WarehousingBtnClick(form.ChangeStockBtn); },
        [&] {
            form.StockChangeManagement(kGoods);
            form.TradeNameEdit->SetText(QStringLiteral("変更%1").arg(++n));
        });
    bench::Require(form.LastWarehousedList.size() == 1, "the stock change");
    return t;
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
    const int rows = bench::RowsOption(argc, argv, 100000);
    // The form's questions are answered Yes, as the person does.
    // A box other than a question is a failure the figures would hide.
    vcl::SetMessageBoxResponder([](const vcl::MessageBoxRequest& request) {
        if (request.buttons() != vcl::MB_YESNO)
            std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
        return vcl::MessageBoxReply{vcl::IDYES, false};
    });

    Times small;
    {
        bench::BenchProject project(root.path(), 1000);
        bench::Require(project.Ok(), "the small bench project");
        LoadProjectState();
        ::sync();
        TWarehousingForm form;
        form.show();
        small = TimeCommits(form, bench::kRuns);
    }
    std::printf("generating %d stock rows and %d movement rows...\n", rows, rows * 10);
    bench::BenchProject big(root.path(), rows);
    bench::Require(big.Ok(), "the big bench project");
    LoadProjectState();
    ::sync(); // the generated file reaches the disk before anything is timed
    Times large;
    {
        TWarehousingForm form;
        form.show();
        large = TimeCommits(form, bench::kRuns);
    }
    if (bench::HasOption(argc, argv, "--statements")) {
        // What one add and one change run, each statement timed through the bare engine.
        TWarehousingForm form;
        form.show();
        form.StockAddManagement(kGoods, false);
        form.NStockEdit->SetText(QStringLiteral("1"));
        std::vector<std::string> statements;
        {
            bench::StatementCapture capture;
            form.WarehousingBtnClick(form.AddStockBtn);
            statements = capture.Take();
        }
        form.StockChangeManagement(kGoods);
        form.TradeNameEdit->SetText(QStringLiteral("変更"));
        {
            bench::StatementCapture capture;
            form.WarehousingBtnClick(form.ChangeStockBtn);
            const std::vector<std::string> more = capture.Take();
            statements.insert(statements.end(), more.begin(), more.end());
        }
        bench::BareReplay replay(big.Path(), bench::BareRules::Program);
        for (const std::string& statement : statements) {
            const double ms = bench::ElapsedMs([&] { replay.Run({statement}); });
            std::printf("%8.2f ms  %.160s\n", ms, statement.c_str());
        }
    }
    const double bare = BareCommitMs(big.Path());
    vcl::SetMessageBoxResponder({});

    const std::string size = std::to_string(rows) + " rows";
    Report(("stock add, " + size).c_str(), large.add, small.add, "same at 1,000 rows");
    Report(("stock change, " + size).c_str(), large.change, small.change, "same at 1,000 rows");
    Report(("stock add, " + size).c_str(), large.add, bare, "bare one-row commit");
    Report(("stock change, " + size).c_str(), large.change, bare, "bare one-row commit");
    std::printf("goal: each under 20 ms at %s: add %s, change %s\n", size.c_str(), large.add < 20 ? "met" : "NOT met",
                large.change < 20 ? "met" : "NOT met");
    return 0;
}
