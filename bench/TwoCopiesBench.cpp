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
// Then the saves of the small masters' dialogs (suppliers, storage places, persons in charge,
// shipment destinations, units in turn; as many as the stores of the options): each save adds
// a name of its copy's and renames the copy's own row, over the list its dialog showed up to
// six saves of that master before, while the other copy saves its own names. Every name both
// copies added must be stored, and each copy's row must hold its last name. Beside them the
// bare engine replays the statements of one save of each master (and of the dialog's reading).
// --masters-only runs the saves of the masters alone.
#include "bench/BenchTiming.h"
#include "bench/TemplateCopy.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/MovementCommit.h"
#include "model/ProjectOptions.h"
#include "model/TVRegIni.h"
#include "model/SalesData.h"
#include "model/SerialNumber.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "model/masters/SmallMasters.h"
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

// A small master as its dialog reads and saves it, and where the store holds it.
struct BenchMaster {
    const char16_t* Table;
    const char16_t* NameColumn;
    bool (*Read)(std::vector<SmallMasterRow>&);
    bool (*Save)(const std::vector<SmallMasterRow>&, const std::vector<SmallMasterItem>&);
};

const BenchMaster kBenchMasters[] = {
    {u"仕入先マスタ", u"仕入先", Tavrel::GetSupplierMasterData, Tavrel::SetSupplierMasterData},
    {u"保管場所マスタ", u"保管場所", Tavrel::GetStockPlaceMasterData, Tavrel::SetStockPlaceMasterData},
    {u"担当者マスタ", u"担当者", Tavrel::GetChargePersonMasterData, Tavrel::SetChargePersonMasterData},
    {u"出庫先マスタ", u"出庫先", Tavrel::GetShipmentNameMasterData, Tavrel::SetShipmentNameMasterData},
    {u"単位マスタ", u"単位", Tavrel::GetUnitNameMasterData, Tavrel::SetUnitNameMasterData},
};
constexpr int kMasterCount = static_cast<int>(std::size(kBenchMasters));
// A dialog's list is read again every this many saves of its master: the saves between go
// over a list older than the other copy's saves.
constexpr int kShownAge = 6;
// The names each master holds before a run, as a shop's list would: each copy's own row, which
// its saves rename, and names neither touches.
constexpr int kSeedNames = 10;

// Save n of a copy: its master, and whether its dialog reads the list again before it.
int MasterOfSave(int n) { return n % kMasterCount; }
bool ShownAgainBefore(int n) { return n / kMasterCount % kShownAge == 0; }

QString AddedName(int copy, int n) { return QStringLiteral("a%1-%2").arg(copy).arg(n); }
QString RenamedPrefix(int copy) { return QStringLiteral("r%1-").arg(copy); }
QString RenamedName(int copy, int n) { return RenamedPrefix(copy) + QString::number(n); }

// The dialog's save as a person makes it on the list it showed: every row kept, the copy's own
// row renamed and one name added at the end. The list then shows the copy's own row under its
// new name, as the dialog shows what it saved; the other copy's saves since it was read stay
// unseen until the next reading.
bool SaveMasterOnce(int copy, int n, std::vector<SmallMasterRow>& shown)
{
    std::vector<SmallMasterItem> items;
    bool renamed = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool own = shown[i].Name.startsWith(RenamedPrefix(copy));
        renamed = renamed || own;
        items.push_back({i, own ? RenamedName(copy, n) : shown[i].Name});
    }
    items.push_back({std::nullopt, AddedName(copy, n)});
    if (!renamed)
        std::fprintf(stderr, "the copy's own row was not in the list shown\n");
    if (!renamed || !kBenchMasters[MasterOfSave(n)].Save(shown, items))
        return false;
    for (SmallMasterRow& row : shown)
        if (row.Name.startsWith(RenamedPrefix(copy)))
            row.Name = RenamedName(copy, n);
    return true;
}

// Every master as a run of saves finds it: the seed names alone, in that order.
void SeedMasters()
{
    for (const BenchMaster& master : kBenchMasters) {
        const QString table = QString::fromUtf16(master.Table);
        const QString column = QString::fromUtf16(master.NameColumn);
        bench::Require(DB.ExecuteCount(QStringLiteral("DELETE FROM %1").arg(table)).has_value(), "the masters cleared");
        QStringList names{RenamedName(0, -1), RenamedName(1, -1)};
        for (int i = 0; i < kSeedNames; ++i)
            names.push_back(QStringLiteral("名前%1").arg(i));
        for (int i = 0; i < names.size(); ++i)
            bench::Require(DB.Execute(QStringLiteral("INSERT INTO %1 (順位, %2) VALUES (%3, '%4')").arg(table, column).arg(i + 1).arg(names[i])),
                           "the masters' seed names");
    }
}

long long CountOf(const QString& sql)
{
    nsDAORecordset counted = DB.Openrecordset(sql);
    return counted.GetItem(0).toLongLong();
}

// After `copies` copies made `saves` saves each: every name they added stored once, each
// copy's own row under the name of its last save of that master, and no row more. Stops the
// bench, naming what is missing, when not.
void RequireEveryMasterSaveStored(int copies, int saves)
{
    int lost = 0;
    const auto expect = [&lost](long long found, long long wanted, const QString& what) {
        if (found != wanted && ++lost <= 10)
            std::fprintf(stderr, "%s: %lld stored, %lld expected\n", qPrintable(what), found, wanted);
    };
    std::array<long long, kMasterCount> added{};
    for (int copy = 0; copy < copies; ++copy) {
        for (int n = 0; n < saves; ++n) {
            const BenchMaster& master = kBenchMasters[MasterOfSave(n)];
            ++added[static_cast<std::size_t>(MasterOfSave(n))];
            const QString name = AddedName(copy, n);
            expect(CountOf(QStringLiteral("SELECT count(*) FROM %1 WHERE %2='%3'")
                               .arg(QString::fromUtf16(master.Table), QString::fromUtf16(master.NameColumn), name)),
                   1, QString::fromUtf16(master.Table) + u' ' + name);
        }
        for (int m = 0; m < kMasterCount; ++m) {
            const BenchMaster& master = kBenchMasters[m];
            int last = -1;
            for (int n = 0; n < saves; ++n)
                last = MasterOfSave(n) == m ? n : last;
            const QString table = QString::fromUtf16(master.Table);
            const QString column = QString::fromUtf16(master.NameColumn);
            expect(CountOf(QStringLiteral("SELECT count(*) FROM %1 WHERE %2='%3'").arg(table, column, RenamedName(copy, last))), 1,
                   table + u' ' + RenamedName(copy, last));
            expect(CountOf(QStringLiteral("SELECT count(*) FROM %1 WHERE substr(%2, 1, %3)='%4'")
                               .arg(table, column)
                               .arg(RenamedPrefix(copy).size())
                               .arg(RenamedPrefix(copy))),
                   1, table + u' ' + RenamedPrefix(copy) + u'*');
        }
    }
    for (int m = 0; m < kMasterCount; ++m)
        expect(CountOf(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf16(kBenchMasters[m].Table))),
               2 + kSeedNames + added[static_cast<std::size_t>(m)], QString::fromUtf16(kBenchMasters[m].Table) + u" rows"_s);
    if (lost > 0)
        std::fprintf(stderr, "%d checks of the master saves of %d cop%s found the store without what was saved\n", lost,
                     copies, copies == 1 ? "y" : "ies");
    bench::Require(lost == 0, "every master save stored");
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

// The statements a bare copy of `kind` replays, kept in the run's folder: the commits, made in
// turn, and the reads of the list before them (none, or one before each commit, as a dialog
// reads its list every few saves). Each statement ends in a NUL, an empty one ends a commit.
QString BareStatementsPath(const QString& folder, const QString& kind, const char* part)
{
    return folder + QStringLiteral("/bare-%1-%2").arg(kind, QLatin1StringView(part));
}

using Statements = std::vector<std::vector<std::string>>;

void WriteStatements(const QString& path, const Statements& commits)
{
    QFile file(path);
    bench::Require(file.open(QIODevice::WriteOnly), "the bare statements");
    for (const std::vector<std::string>& statements : commits) {
        for (const std::string& sql : statements)
            file.write(sql.c_str(), static_cast<qint64>(sql.size() + 1));
        file.write("", 1);
    }
}

Statements ReadStatements(const QString& path)
{
    QFile file(path);
    bench::Require(file.open(QIODevice::ReadOnly), "the bare statements");
    QList<QByteArray> all = file.readAll().split('\0');
    all.removeLast(); // after the last commit's end
    Statements commits(1);
    for (const QByteArray& sql : all) {
        if (sql.isEmpty())
            commits.emplace_back();
        else
            commits.back().emplace_back(sql.constData(), static_cast<std::size_t>(sql.size()));
    }
    commits.pop_back(); // begun after the last commit's end
    return commits;
}

void WriteBareStatements(const QString& folder, const QString& kind, const Statements& commits, const Statements& reads = {})
{
    WriteStatements(BareStatementsPath(folder, kind, "commits"), commits);
    WriteStatements(BareStatementsPath(folder, kind, "reads"), reads);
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

// A bare copy: the engine alone on the file, replaying the commits of `kind` in turn: "bare" a
// shipment and an addition as the program ran them, "floor" the same each statement once,
// "bare-masters" the saves of each master, its list read before every sixth save of it. It
// waits as the program's connection waits: a look every half millisecond for the other's lock,
// and after 50 ms of commits each begun right after the last, 2 ms left free before the next
// (with the look alone, a copy committing time after time keeps the other out past its wait).
int RunBareCopy(const QString& project, const QString& go, int commits, const QString& kind)
{
    const QString folder = QFileInfo(go).path();
    const Statements statements = ReadStatements(BareStatementsPath(folder, kind, "commits"));
    const Statements reads = ReadStatements(BareStatementsPath(folder, kind, "reads"));
    bench::Require(!statements.empty() && (reads.empty() || reads.size() == statements.size()), "the bare statements");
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
        const std::size_t turn = static_cast<std::size_t>(n) % statements.size();
        if (!reads.empty() && n / static_cast<int>(statements.size()) % kShownAge == 0) {
            try {
                bare.Run(reads[turn]);
            } catch (const std::exception& e) {
                if (++failed == 1)
                    std::fprintf(stderr, "first failed bare read: %s\n", e.what());
            }
        }
        const double start = NowMs();
        try {
            bare.Run(statements[turn]);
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
// of its kind ("masters": saves of the small masters, each dialog's list read, untimed, before
// every sixth save of its master); prints when it began and ended (the machine's steady clock, the same for every process), its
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
    std::array<std::vector<SmallMasterRow>, kMasterCount> shown;
    const bool masters = kind == u"masters"_s;
    const double began = NowMs();
    for (int n = 0; n < commits; ++n) {
        const QString& goods = kBenchItems[(n / 2) % 2];
        std::vector<SmallMasterRow>& list = shown[static_cast<std::size_t>(MasterOfSave(n))];
        if (masters && ShownAgainBefore(n)) {
            const vcl::FailureWatch watch;
            if (!kBenchMasters[MasterOfSave(n)].Read(list)) {
                // A list that could not be read cannot be saved.
                if (++failed == 1)
                    std::fprintf(stderr, "first failed reading of a master: %s\n", qPrintable(watch.Reason()));
                continue;
            }
        }
        const double start = NowMs();
        const vcl::FailureWatch watch;
        const bool done = masters                    ? SaveMasterOnce(copy, n, list)
                          : kind == u"options"_s     ? StoreOptionsOnce(copy, n)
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
// "corrections" (changes of one shipment per item), "masters" (saves of the small masters); or
// bare copies replaying the statements: "bare" of the commits as the program ran them, "floor"
// each statement once, "bare-masters" of the master saves.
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

struct MasterFigures {
    RunFigures alone;
    RunFigures two;
    RunFigures bareAlone;
    RunFigures bareTwo;

    int Failed() const { return alone.failed + two.failed + bareAlone.failed + bareTwo.failed; }
};

// The saves of the small masters by one copy alone and by two at once, every name checked
// stored after each; then the bare engine replaying one save of each master alike.
MasterFigures RunMasterSaves(const bench::TemplateCopy& project, const QString& folder, int saves)
{
    MasterFigures figures;
    std::printf("%d saves of the small masters, five in turn, each adding a name and renaming one over a list "
                "read every %d saves...\n",
                saves, kShownAge);
    SeedMasters();
    figures.alone = RunCopies(project.DataBasePath(), folder, 1, saves, u"masters"_s);
    RequireEveryMasterSaveStored(1, saves);
    SeedMasters();
    figures.two = RunCopies(project.DataBasePath(), folder, 2, saves / 2, u"masters"_s);
    RequireEveryMasterSaveStored(2, saves / 2);
    // One save of each master, as the first copy's first saves make it on the seed names.
    SeedMasters();
    Statements tracedSaves;
    Statements tracedReads;
    for (int n = 0; n < kMasterCount; ++n) {
        std::vector<SmallMasterRow> shown;
        {
            bench::StatementCapture capture(project.DataBasePath());
            bench::Require(kBenchMasters[n].Read(shown), "a traced reading of a master");
            tracedReads.push_back(capture.Take());
        }
        bench::StatementCapture capture(project.DataBasePath());
        bench::Require(SaveMasterOnce(0, n, shown), "a traced master save");
        tracedSaves.push_back(capture.Take());
        bench::Require(!tracedReads.back().empty() && !tracedSaves.back().empty() &&
                           tracedSaves.back().front().rfind("BEGIN", 0) == 0 && tracedSaves.back().back() == "COMMIT",
                       "a traced master save's statements from its begin to its commit");
    }
    WriteBareStatements(folder, u"bare-masters"_s, tracedSaves, tracedReads);
    std::printf("the same %d saves by the bare engine, the statements the program ran (%zu a save of the suppliers)...\n",
                saves, tracedSaves[0].size());
    SeedMasters();
    figures.bareAlone = RunCopies(project.DataBasePath(), folder, 1, saves, u"bare-masters"_s);
    SeedMasters();
    figures.bareTwo = RunCopies(project.DataBasePath(), folder, 2, saves / 2, u"bare-masters"_s);
    return figures;
}

void PrintMasterFigures(const MasterFigures& f)
{
    std::printf("master saves, one copy alone:  %8.0f saves/s, longest save %7.1f ms, %d failed\n", f.alone.perSecond,
                f.alone.longestMs, f.alone.failed);
    std::printf("master saves, two copies:      %8.0f saves/s, longest save %7.1f ms, %d failed\n", f.two.perSecond,
                f.two.longestMs, f.two.failed);
    std::printf("master saves, two copies / one alone: %.2fx the saves per second\n", f.two.perSecond / f.alone.perSecond);
    std::printf("master saves, bare engine alone:        %8.0f saves/s, longest save %7.1f ms, %d failed\n",
                f.bareAlone.perSecond, f.bareAlone.longestMs, f.bareAlone.failed);
    std::printf("master saves, bare engine, two at once: %8.0f saves/s, longest save %7.1f ms, %d failed\n",
                f.bareTwo.perSecond, f.bareTwo.longestMs, f.bareTwo.failed);
    std::printf("master saves, bare engine, two at once / alone: %.2fx the saves per second\n",
                f.bareTwo.perSecond / f.bareAlone.perSecond);
    std::printf("master saves, program / bare engine: alone %.2fx, two at once %.2fx the saves per second\n",
                f.alone.perSecond / f.bareAlone.perSecond, f.two.perSecond / f.bareTwo.perSecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--copy") == 0) {
        QCoreApplication app(argc, argv);
        const QString kind = QString::fromLocal8Bit(argv[5]);
        if (kind == u"bare"_s || kind == u"floor"_s || kind == u"bare-masters"_s)
            return RunBareCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]), kind);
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
    const int saves = stores;
    MasterFigures masterSaves;
    if (bench::HasOption(argc, argv, "--masters-only")) {
        {
            const bench::TemplateCopy project;
            masterSaves = RunMasterSaves(project, root.path(), saves);
        }
        PrintMasterFigures(masterSaves);
        return masterSaves.Failed() == 0 ? 0 : 1;
    }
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
        std::array<std::vector<std::string>, 4> traced; // a shipment, an addition; each statement once
        for (std::size_t kind = 0; kind < 2; ++kind) {
            bench::StatementCapture capture(project.DataBasePath());
            bench::Require(kind == 0 ? ShipOne(kBenchItems[0], -1) : AddOne(kBenchItems[0], -1), "a traced commit");
            traced[kind] = capture.Take();
            bench::Require(!traced[kind].empty() && traced[kind].front().rfind("BEGIN", 0) == 0 &&
                               traced[kind].back() == "COMMIT",
                           "a traced commit's statements from its begin to its commit");
            traced[kind + 2] = EachStatementOnce(traced[kind]);
        }
        WriteBareStatements(root.path(), u"bare"_s, {traced[0], traced[1]});
        WriteBareStatements(root.path(), u"floor"_s, {traced[2], traced[3]});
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
        // The options are written only into a registered project's section, as the program
        // registers a project before it opens it.
        ClsAnkenData registered;
        registered.symbol = kBenchOptionsProject;
        registered.DIR = project.Folder();
        bench::Require(Tavrel::RefAnken(&registered), "the options' project registered");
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
        masterSaves = RunMasterSaves(project, root.path(), saves);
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
    PrintMasterFigures(masterSaves);
    return masterSaves.Failed() + alone.failed + two.failed + bareAlone.failed + bareTwo.failed + floorAlone.failed + floorTwo.failed + optionsAlone.failed + optionsTwo.failed + correctedAlone.failed +
                   correctedTwo.failed ==
               0
               ? 0
               : 1;
}
