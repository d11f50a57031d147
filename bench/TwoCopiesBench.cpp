// Two copies of the program on one project: shipments and stock additions of the same two
// items, each commit re-reading its stock row under the write lock as the movement roads do.
// One copy alone makes all of them, then two copies (processes) at once make half each; the
// figures are commits per second over the run and the longest time one commit took (its wait
// for the other copy's lock included). --rows N commits in all (4,000 unless given).
// Then the same for stores of the project's options (a tenth as many), each copy changing an
// option of its own, onto what the other copy stored: each copy's last value must stand; and
// for shipment changes, each writing one column onto the row read again under the lock.
// Beside the commits stands the bare engine: the statements of one shipment and one addition,
// as the program ran them, replayed from one process alone and from two at once on the file,
// waiting for the other's lock as the program waits: the floor for one file written by one
// writer at a time; and the same each statement once (no read made again, no savepoint).
// Every run of commits begins on an empty history, since a commit's sums read the item's whole
// history.
#include "bench/BenchTiming.h"
#include "bench/TemplateCopy.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/MovementCommit.h"
#include "model/ProjectOptions.h"
#include "model/TVRegIni.h"
#include "model/SalesData.h"
#include "model/SerialNumber.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "platform/dao/Connection.h"
#include "platform/vcl/FailureReasons.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kBenchItems[] = {QStringLiteral("A"), QStringLiteral("B")};
const QString kBenchOptionsProject = QStringLiteral("BENCH");

// The option each copy changes in its stores of the options.
QString BenchOwnOption(int copy)
{
    return copy == 0 ? QStringLiteral("COMPANY_COMPANYNAME") : QStringLiteral("COMPANY_REPRESENT");
}

// The options stored as a command of the main window stores them, with the copy's own option
// changed to the number of the store.
bool StoreOptionsOnce(int copy, int n)
{
    (copy == 0 ? RateInf.COMPANY_COMPANYNAME : RateInf.COMPANY_REPRESENT) = QString::number(n);
    try {
        Tavrel::SetTVCondtion();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a failed store of the options: %s\n", e.what());
        return false;
    }
}

bool ShipOne(const QString& goods, int n)
{
    ClsSalesData row;
    row.GoodsTurn = goods;
    row.SalesDate = QStringLiteral("2026/03/01");
    row.Time = QStringLiteral("120000");
    row.ShipmentCount = 1;
    row.ShipmentName = QString::number(n);
    row.Kind = skShipment;
    return Tavrel::CommitMovement({.GoodsTurns = {goods}, .Sales = true}, [&] {
        ClsStockDataList fresh;
        if (!fresh.LoadFromGoodTurn(goods, false) || fresh.empty())
            return false;
        const int serial = Tavrel::GetSerialNumber();
        row.SerialNumber = serial;
        return serial >= 0 && Sales.AddSales(&row, true) && Tavrel::UpdateOneStockSummaryField(&fresh[0], false);
    });
}

bool AddOne(const QString& goods, int n)
{
    ClsWarehousingHistory history;
    history.GoodsTurn = goods;
    history.Date = QStringLiteral("2026/03/01");
    history.Time = QStringLiteral("090000");
    history.WarehousingCount = 2;
    history.Purchase = 500;
    history.Cost = 100;
    history.Supplier = QString::number(n);
    history.Kind = whWarehousing;
    return Tavrel::CommitMovement({.GoodsTurns = {goods}}, [&] {
        ClsStockDataList fresh;
        if (!fresh.LoadFromGoodTurn(goods, false) || fresh.empty())
            return false;
        const int serial = Tavrel::GetSerialNumber();
        history.SerialNumber = serial;
        ClsWarehousingHistoryList rows;
        if (serial < 0 || !rows.Add(&history, true))
            return false;
        ClsStockData& record = fresh[0];
        record.仕入個数 = record.仕入個数 + 2.0;
        return fresh.UpdateStockDataList(record, false, true, false);
    });
}

// The shipment of each item that the corrections change, as a window would show it.
QString CorrectedID(const QString& goods)
{
    return QStringLiteral("{CORRECTED-%1}").arg(goods);
}

// A shipment change: the row read again under the write lock, only the changed column
// written onto it, and the item's summary after it.
bool CorrectOne(const QString& goods, int n)
{
    return Tavrel::CommitMovement({.GoodsTurns = {goods}, .Sales = true}, [&] {
        ClsSalesData now;
        if (Tavrel::ReadStoredSalesRow(goods, CorrectedID(goods), now) != true)
            return false;
        ClsSalesData row = now;
        row.Remarks = QString::number(n);
        const int serial = Tavrel::GetSerialNumber();
        row.SerialNumber = serial;
        const ClsStockData key(goods);
        return serial >= 0 && ClsSalesDataList::UpdateChanged(now, row)
               && Tavrel::UpdateOneStockSummaryField(&key, false);
    });
}

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A commit's sums read its item's whole history: every run of commits begins on none, or a run
// would pay for the rows the runs before it left.
void ClearHistory()
{
    bench::Require(DB.ExecuteCount(QStringLiteral("DELETE FROM 販売データ")).has_value() &&
                       DB.ExecuteCount(QStringLiteral("DELETE FROM 入庫履歴")).has_value(),
                   "the history cleared");
}

// The statements of one shipment and of one addition, as the program ran them, then the same
// two each statement once, kept in the run's folder for the bare copies: each statement ends
// in a NUL, an empty one ends a commit.
QString BareStatementsPath(const QString& folder)
{
    return folder + QStringLiteral("/bare-statements");
}

void WriteBareStatements(const QString& folder, const std::array<std::vector<std::string>, 4>& commits)
{
    QFile file(BareStatementsPath(folder));
    bench::Require(file.open(QIODevice::WriteOnly), "the bare statements");
    for (const std::vector<std::string>& statements : commits) {
        for (const std::string& sql : statements)
            file.write(sql.c_str(), static_cast<qint64>(sql.size() + 1));
        file.write("", 1);
    }
}

std::array<std::vector<std::string>, 4> ReadBareStatements(const QString& folder)
{
    QFile file(BareStatementsPath(folder));
    bench::Require(file.open(QIODevice::ReadOnly), "the bare statements");
    const QByteArray all = file.readAll();
    std::array<std::vector<std::string>, 4> commits;
    std::size_t kind = 0;
    for (const QByteArray& sql : all.split('\0')) {
        if (sql.isEmpty())
            ++kind;
        else if (kind < commits.size())
            commits[kind].emplace_back(sql.constData(), static_cast<std::size_t>(sql.size()));
    }
    return commits;
}

// The same commit with each statement once: no savepoint of the program's nesting, no look
// at the schema, no read made again. What one file written by one writer at a time costs.
std::vector<std::string> EachStatementOnce(const std::vector<std::string>& statements)
{
    std::vector<std::string> once;
    for (const std::string& sql : statements) {
        const bool program = sql.rfind("SAVEPOINT", 0) == 0 || sql.rfind("RELEASE", 0) == 0 ||
                             sql.rfind("PRAGMA", 0) == 0 || sql.find("sqlite_master") != std::string::npos;
        if (!program && std::find(once.begin(), once.end(), sql) == once.end())
            once.push_back(sql);
    }
    return once;
}

// A bare copy: the engine alone on the file, replaying a shipment and an addition in turn;
// `first` is 0 for the statements as the program ran them, 2 for each statement once. It waits
// as the program's connection waits: a look every half millisecond for the other's lock, and
// after 50 ms of commits each begun right after the last, 2 ms left free before the next (with
// the look alone, a copy committing time after time keeps the other out past its wait).
int RunBareCopy(const QString& project, const QString& go, int commits, std::size_t first)
{
    const std::array<std::vector<std::string>, 4> statements = ReadBareStatements(QFileInfo(go).path());
    bench::BareReplay bare(project, bench::BareRules::Program);
    bare.WaitForLocks(dao::kDefaultBusyTimeoutMs);
    std::printf("opened\n");
    std::fflush(stdout);
    while (!QFile::exists(go))
        QThread::msleep(1);
    int failed = 0;
    double longest = 0;
    const double began = NowMs();
    double committed = 0;
    double runSince = 0;
    for (int n = 0; n < commits; ++n) {
        if (NowMs() - committed >= 2.0) {
            runSince = NowMs();
        } else if (NowMs() - runSince >= 50.0) {
            QThread::usleep(static_cast<unsigned long>(std::max(0.0, 2.0 - (NowMs() - committed)) * 1000));
            runSince = NowMs();
        }
        const double start = NowMs();
        try {
            bare.Run(statements[first + static_cast<std::size_t>(n % 2)]);
            committed = NowMs();
        } catch (const std::exception& e) {
            if (++failed == 1)
                std::fprintf(stderr, "first failed bare commit: %s\n", e.what());
            try {
                bare.Run({"ROLLBACK"});
            } catch (const std::exception&) {
                // the begin was refused: nothing to roll back
            }
        }
        longest = std::max(longest, NowMs() - start);
    }
    std::printf("done %.3f %.3f %.3f %d\n", began, NowMs(), longest, failed);
    std::fflush(stdout);
    return 0;
}

// A copy's part: opens the project, says so, waits for the word and makes `commits` commits
// of its kind;
// prints when it began and ended (the machine's steady clock, the same for every process), its
// longest commit and how many failed.
int RunCopy(const QString& project, const QString& go, int commits, const QString& kind, int copy)
{
    bench::Require(Tavrel::ConnectDAO() && Tavrel::OpenDataBase(project), "the project");
    ClsAnkenData record;
    record.symbol = kBenchOptionsProject;
    SelectAnken = &record;
    Tavrel::GetTVCondtion();
    std::printf("opened\n");
    std::fflush(stdout);
    while (!QFile::exists(go))
        QThread::msleep(1);
    int failed = 0;
    double longest = 0;
    const double began = NowMs();
    for (int n = 0; n < commits; ++n) {
        const QString& goods = kBenchItems[(n / 2) % 2];
        const double start = NowMs();
        const vcl::FailureWatch watch;
        const bool done = kind == u"options"_s       ? StoreOptionsOnce(copy, n)
                          : kind == u"corrections"_s ? CorrectOne(goods, n)
                          : n % 2 == 0               ? ShipOne(goods, n)
                                                     : AddOne(goods, n);
        if (!done && ++failed == 1)
            std::fprintf(stderr, "first failed commit: %s\n", qPrintable(watch.Reason()));
        longest = std::max(longest, NowMs() - start);
    }
    std::printf("done %.3f %.3f %.3f %d\n", began, NowMs(), longest, failed);
    std::fflush(stdout);
    static_cast<void>(Tavrel::CloseDataBase());
    SelectAnken = nullptr;
    return 0;
}

struct RunFigures {
    double perSecond = 0;
    double longestMs = 0;
    int failed = 0;
};

// Starts `copies` copies of this program on the project, each making `commits` commits at once:
// of `kind` "commits" (shipments and additions), "options" (stores of the options) or
// "corrections" (changes of one shipment per item); or bare copies replaying the commits'
// statements: "bare" as the program ran them, "floor" each statement once.
RunFigures RunCopies(const QString& project, const QString& folder, int copies, int commits,
                     const QString& kind = u"commits"_s)
{
    const QString go = folder + QStringLiteral("/go-%1-%2").arg(copies).arg(kind);
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < copies; ++i) {
        auto copy = std::make_unique<QProcess>();
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--copy"), project, go, QString::number(commits), kind, QString::number(i)});
        bench::Require(copy->waitForStarted(), "a copy started");
        running.push_back(std::move(copy));
    }
    std::vector<QByteArray> said(running.size());
    for (std::size_t i = 0; i < running.size(); ++i) {
        while (!said[i].contains("opened\n") && running[i]->waitForReadyRead(60000))
            said[i] += running[i]->readAllStandardOutput();
        bench::Require(said[i].contains("opened\n"), "a copy opened the project");
    }
    QFile word(go);
    bench::Require(word.open(QIODevice::WriteOnly), "the word to begin");
    word.close();
    double first = 0;
    double last = 0;
    RunFigures figures;
    for (std::size_t i = 0; i < running.size(); ++i) {
        bench::Require(running[i]->waitForFinished(-1) && running[i]->exitCode() == 0, "a copy ended");
        said[i] += running[i]->readAllStandardOutput();
        const int at = said[i].indexOf("done ");
        bench::Require(at >= 0, "a copy's figures");
        double began = 0;
        double ended = 0;
        double longest = 0;
        int failed = 0;
        bench::Require(std::sscanf(said[i].constData() + at, "done %lf %lf %lf %d", &began, &ended, &longest, &failed) == 4,
                       "a copy's figures");
        first = i == 0 ? began : std::min(first, began);
        last = std::max(last, ended);
        figures.longestMs = std::max(figures.longestMs, longest);
        figures.failed += failed;
    }
    figures.perSecond = copies * commits / ((last - first) / 1000.0);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--copy") == 0) {
        QCoreApplication app(argc, argv);
        if (std::strcmp(argv[5], "bare") == 0 || std::strcmp(argv[5], "floor") == 0)
            return RunBareCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                               std::strcmp(argv[5], "bare") == 0 ? 0 : 2);
        return RunCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                       QString::fromLocal8Bit(argv[5]), std::atoi(argv[6]));
    }
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder; the copies inherit it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    QCoreApplication app(argc, argv);
    bench::InstallStatementTrace(); // before the project is opened: the bare side's statements
    const int commits = bench::RowsOption(argc, argv, 4000) / 2 * 2;
    const int stores = std::max(2, commits / 10 / 2 * 2);
    RunFigures alone;
    RunFigures two;
    RunFigures optionsAlone;
    RunFigures optionsTwo;
    RunFigures correctedAlone;
    RunFigures correctedTwo;
    RunFigures bareAlone;
    RunFigures bareTwo;
    RunFigures floorAlone;
    RunFigures floorTwo;
    {
        bench::TemplateCopy project;
        for (const QString& goods : kBenchItems)
            bench::Require(DB.Execute(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, 原価, 仕入個数) VALUES ('%1', '%1', 100, 0)").arg(goods)),
                           "the items");
        std::printf("%d commits (half shipments, half stock additions of two items), each re-reading its row...\n", commits);
        ClearHistory();
        alone = RunCopies(project.DataBasePath(), root.path(), 1, commits);
        ClearHistory();
        two = RunCopies(project.DataBasePath(), root.path(), 2, commits / 2);
        nsDAORecordset counts = DB.Openrecordset(QStringLiteral(
            "SELECT (SELECT count(*) FROM 販売データ) + (SELECT count(*) FROM 入庫履歴)"));
        bench::Require(counts.GetItem(0).toLongLong() == commits, "every commit stored once");
        std::array<std::vector<std::string>, 4> traced;
        for (std::size_t kind = 0; kind < 2; ++kind) {
            bench::StatementCapture capture(project.DataBasePath());
            bench::Require(kind == 0 ? ShipOne(kBenchItems[0], -1) : AddOne(kBenchItems[0], -1), "a traced commit");
            traced[kind] = capture.Take();
            bench::Require(!traced[kind].empty() && traced[kind].front().rfind("BEGIN", 0) == 0 &&
                               traced[kind].back() == "COMMIT",
                           "a traced commit's statements from its begin to its commit");
            traced[kind + 2] = EachStatementOnce(traced[kind]);
        }
        WriteBareStatements(root.path(), traced);
        std::printf("the same %d commits by the bare engine, the statements the program ran (%zu and %zu a commit)...\n",
                    commits, traced[0].size(), traced[1].size());
        ClearHistory();
        bareAlone = RunCopies(project.DataBasePath(), root.path(), 1, commits, u"bare"_s);
        ClearHistory();
        bareTwo = RunCopies(project.DataBasePath(), root.path(), 2, commits / 2, u"bare"_s);
        std::printf("...and each statement once (%zu and %zu a commit)...\n", traced[2].size(), traced[3].size());
        ClearHistory();
        floorAlone = RunCopies(project.DataBasePath(), root.path(), 1, commits, u"floor"_s);
        ClearHistory();
        floorTwo = RunCopies(project.DataBasePath(), root.path(), 2, commits / 2, u"floor"_s);
        std::printf("%d stores of the options, each copy changing an option of its own...\n", stores);
        optionsAlone = RunCopies(project.DataBasePath(), root.path(), 1, stores, u"options"_s);
        optionsTwo = RunCopies(project.DataBasePath(), root.path(), 2, stores / 2, u"options"_s);
        const TVRegItems items;
        for (int copy = 0; copy < 2; ++copy)
            bench::Require(items.ReadString(kBenchOptionsProject, BenchOwnOption(copy), u"") == QString::number(stores / 2 - 1),
                           "each copy's own option as it stored it last");
        // The corrections: one shipment of each item changed in one column, again and again.
        for (const QString& goods : kBenchItems)
            bench::Require(DB.Execute(QStringLiteral("INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                                                     "VALUES ('%1', '%2', 1, '2026/03/01', '120000', 2)")
                                          .arg(goods, CorrectedID(goods))),
                           "the corrected shipments");
        std::printf("%d shipment changes of one row per item, each re-reading its row...\n", commits);
        correctedAlone = RunCopies(project.DataBasePath(), root.path(), 1, commits, u"corrections"_s);
        correctedTwo = RunCopies(project.DataBasePath(), root.path(), 2, commits / 2, u"corrections"_s);
    }
    std::printf("one copy alone:  %8.0f commits/s, longest commit %7.1f ms, %d failed\n", alone.perSecond, alone.longestMs,
                alone.failed);
    std::printf("two copies:      %8.0f commits/s, longest commit %7.1f ms, %d failed\n", two.perSecond, two.longestMs,
                two.failed);
    std::printf("two copies / one alone: %.2fx the commits per second\n", two.perSecond / alone.perSecond);
    std::printf("bare engine alone:        %8.0f commits/s, longest commit %7.1f ms, %d failed\n", bareAlone.perSecond,
                bareAlone.longestMs, bareAlone.failed);
    std::printf("bare engine, two at once: %8.0f commits/s, longest commit %7.1f ms, %d failed\n", bareTwo.perSecond,
                bareTwo.longestMs, bareTwo.failed);
    std::printf("bare engine, two at once / alone: %.2fx the commits per second\n", bareTwo.perSecond / bareAlone.perSecond);
    std::printf("program / bare engine: alone %.2fx, two at once %.2fx the commits per second\n",
                alone.perSecond / bareAlone.perSecond, two.perSecond / bareTwo.perSecond);
    std::printf("bare, each statement once, alone:        %8.0f commits/s, longest commit %7.1f ms, %d failed\n",
                floorAlone.perSecond, floorAlone.longestMs, floorAlone.failed);
    std::printf("bare, each statement once, two at once:  %8.0f commits/s, longest commit %7.1f ms, %d failed\n",
                floorTwo.perSecond, floorTwo.longestMs, floorTwo.failed);
    std::printf("bare, each statement once, two at once / alone: %.2fx the commits per second\n",
                floorTwo.perSecond / floorAlone.perSecond);
    std::printf("program / bare, each statement once: alone %.2fx, two at once %.2fx the commits per second\n",
                alone.perSecond / floorAlone.perSecond, two.perSecond / floorTwo.perSecond);
    std::printf("options, one copy alone: %8.0f stores/s, longest store %7.1f ms, %d failed\n", optionsAlone.perSecond,
                optionsAlone.longestMs, optionsAlone.failed);
    std::printf("options, two copies:     %8.0f stores/s, longest store %7.1f ms, %d failed\n", optionsTwo.perSecond,
                optionsTwo.longestMs, optionsTwo.failed);
    std::printf("options, two copies / one alone: %.2fx the stores per second\n", optionsTwo.perSecond / optionsAlone.perSecond);
    std::printf("shipment changes, one copy alone:  %8.0f commits/s, longest commit %7.1f ms, %d failed\n",
                correctedAlone.perSecond, correctedAlone.longestMs, correctedAlone.failed);
    std::printf("shipment changes, two copies:      %8.0f commits/s, longest commit %7.1f ms, %d failed\n",
                correctedTwo.perSecond, correctedTwo.longestMs, correctedTwo.failed);
    std::printf("shipment changes, two copies / one alone: %.2fx the commits per second\n",
                correctedTwo.perSecond / correctedAlone.perSecond);
    return alone.failed + two.failed + bareAlone.failed + bareTwo.failed + floorAlone.failed + floorTwo.failed + optionsAlone.failed + optionsTwo.failed + correctedAlone.failed +
                   correctedTwo.failed ==
               0
               ? 0
               : 1;
}
