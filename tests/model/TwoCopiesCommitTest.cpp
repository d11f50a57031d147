// Two processes of the program commit shipments and stock additions of the same items on one
// project at once, each re-reading the stock row inside its commit as the movement roads do:
// every commit goes through (each waits for the other's write lock), each is stored once, and
// the stored figures are their histories' sums. Beside each commit each stores the project's
// options with one option of its own changed: neither undoes the other's.
#include "MovementProject.h"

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
#include "platform/vcl/FailureReasons.h"
#include "tests/support/AnotherCopySettings.h"
#include "tests/support/ScopedGlobal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

using movement_testing::MovementProject;

namespace {

constexpr int kCommitsPerCopy = 60; // half shipments, half additions, over both items
const QString kItems[] = {u"A"_qs, u"B"_qs};
const QString kOptionsProject = u"TWO"_qs;
constexpr double kShipped = 1;
constexpr double kAdded = 2;

// One shipment as the shipment window commits it, decided on the stock row as stored now.
bool CommitShipment(const QString& goods, const QString& name)
{
    ClsSalesData row;
    row.GoodsTurn = goods;
    row.SalesDate = u"2026/03/01"_qs;
    row.Time = u"120000"_qs;
    row.ShipmentCount = kShipped;
    row.ShipmentName = name;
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

// The supplier dialog's save as a person makes it: the rows shown some commits before, kept,
// and one name added.
bool AddSupplierOverShown(const std::vector<SmallMasterRow>& shown, const QString& name)
{
    std::vector<SmallMasterItem> items;
    for (std::size_t i = 0; i < shown.size(); ++i)
        items.push_back({i, shown[i].Name});
    items.push_back({std::nullopt, name});
    return Tavrel::SetSupplierMasterData(shown, items);
}

// One stock addition: its warehousing row, and the purchase count raised on the row as stored now.
bool CommitAddition(const QString& goods, const QString& supplier)
{
    ClsWarehousingHistory history;
    history.GoodsTurn = goods;
    history.Date = u"2026/03/01"_qs;
    history.Time = u"090000"_qs;
    history.WarehousingCount = kAdded;
    history.Purchase = 500;
    history.Cost = 100;
    history.Supplier = supplier;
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
        record.仕入個数 = record.仕入個数 + kAdded;
        return fresh.UpdateStockDataList(record, false, true, false);
    });
}

// The option each copy changes beside its commits: the company name in the first copy, the
// representative in the second.
QString OwnOptionOf(int copy) { return copy == 0 ? u"COMPANY_COMPANYNAME"_qs : u"COMPANY_REPRESENT"_qs; }

// Stores the options with the copy's own option changed to `name`, as a command of the main
// window stores them after a change.
bool StoreOwnOption(int copy, const QString& name)
{
    (copy == 0 ? RateInf.COMPANY_COMPANYNAME : RateInf.COMPANY_REPRESENT) = name;
    try {
        Tavrel::SetTVCondtion();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed options %s: %s\n", qPrintable(name), e.what());
        return false;
    }
}

class TwoCopiesCommit : public MovementProject {};

// The shipment both copies correct, each in a column of its own, from the row as each read it
// when it began (as a window shows it).
const QString kCorrected = u"{CORRECTED}"_qs;
constexpr int kCorrectionsPerCopy = 30;

// One correction as the shipment change commits it: the row read again under the write lock,
// only the column this copy changed written onto it. False with `undone` set when the row read
// under the lock no longer held what this copy wrote last: another copy wrote it back.
bool CommitCorrection(const ClsSalesData& shown, int copy, const QString& text, const QString& last, bool& undone)
{
    return Tavrel::CommitMovement({.GoodsTurns = {shown.GoodsTurn}, .Sales = true}, [&] {
        ClsSalesData now;
        if (Tavrel::ReadStoredSalesRow(shown.GoodsTurn, shown.ID, now) != true)
            return false;
        ClsSalesData row = now;
        UnicodeString& mine = copy == 0 ? row.Remarks : row.ShipmentName;
        undone = mine != last;
        if (undone)
            return false;
        mine = text;
        const ClsStockData key(shown.GoodsTurn);
        return ClsSalesDataList::UpdateChanged(now, row) && Tavrel::UpdateOneStockSummaryField(&key, false);
    });
}

// Starts a copy of this test program running the disabled test `filter`, with the project and
// the word to begin in its environment; returns once it has said it opened the project.
std::unique_ptr<QProcess> StartCopy(const QString& filter, const QString& project, const QString& go, const QString& tag,
                                    QByteArray& said)
{
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVREL_COPY_PROJECT"_qs, project);
    environment.insert(u"TAVREL_COPY_GO"_qs, go);
    environment.insert(u"TAVREL_COPY_TAG"_qs, tag);
    copy->setProcessEnvironment(environment);
    copy->setReadChannel(QProcess::StandardError);
    copy->start(QCoreApplication::applicationFilePath(), {u"--gtest_also_run_disabled_tests"_qs, u"--gtest_filter="_qs + filter});
    if (!copy->waitForStarted())
        return nullptr;
    while (!said.contains("opened\n") && copy->waitForReadyRead(60000))
        said += copy->readAllStandardError();
    return copy;
}

} // namespace

TEST_F(TwoCopiesCommit, TwoProcessesCorrectingOneShipmentEachKeepTheOthersColumn)
{
    AddStock(u"A"_qs, u"Aの名"_qs, u"100"_qs);
    Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 出庫先, 販売日, 時刻, 種別) "
         "VALUES ('A', '%1', 3, '甲', '2026/03/01', '120000', 2)"_qs.arg(kCorrected));
    const QString go = QDir(QDir::tempPath()).filePath(u"corrections-go"_qs);
    std::unique_ptr<QProcess> copies[2];
    QByteArray said[2];
    for (int i = 0; i < 2; ++i) {
        copies[i] = StartCopy(u"TwoCopiesCommitCopy.DISABLED_Corrections"_qs, Mdb(), go, QString::number(i), said[i]);
        ASSERT_NE(copies[i], nullptr);
        ASSERT_TRUE(said[i].contains("opened\n")) << said[i].toStdString();
    }
    QFile started(go);
    ASSERT_TRUE(started.open(QIODevice::WriteOnly));
    started.close();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(copies[i]->waitForFinished(240000));
        said[i] += copies[i]->readAllStandardError();
        EXPECT_EQ(copies[i]->exitCode(), 0) << said[i].toStdString();
        int stored = 0;
        for (const QByteArray& line : said[i].split('\n')) {
            EXPECT_FALSE(line.startsWith("failed ") || line.startsWith("undone ")) << line.toStdString();
            stored += line.startsWith("stored ") ? 1 : 0;
        }
        EXPECT_EQ(stored, kCorrectionsPerCopy);
    }
    // Each column holds its copy's last correction; what neither changed stays as it was.
    const auto row = Rows(u"SELECT 備考, 出庫先, 出庫数 FROM 販売データ WHERE ID='%1'"_qs.arg(kCorrected));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], (QStringList{u"0-%1"_qs.arg(kCorrectionsPerCopy - 1), u"1-%1"_qs.arg(kCorrectionsPerCopy - 1), u"3"_qs}));
    EXPECT_EQ(Rows(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A'"_qs)[0][0].toDouble(), -3.0);
}

// One copy of the corrections above, run by it in a process of its own: reads the shipment once,
// as a window shows it, then corrects its own column again and again from that reading.
TEST(TwoCopiesCommitCopy, DISABLED_Corrections)
{
    const QString project = qEnvironmentVariable("TAVREL_COPY_PROJECT");
    if (project.isEmpty())
        GTEST_SKIP() << "run by TwoProcessesCorrectingOneShipmentEachKeepTheOthersColumn";
    const int copy = qEnvironmentVariable("TAVREL_COPY_TAG").toInt();
    ASSERT_TRUE(Tavrel::ConnectDAO() && Tavrel::OpenDataBase(project));
    ClsSalesData shown;
    ASSERT_EQ(Tavrel::ReadStoredSalesRow(u"A"_qs, kCorrected, shown), true);
    std::fprintf(stderr, "opened\n");
    std::fflush(stderr);
    const QString go = qEnvironmentVariable("TAVREL_COPY_GO");
    for (int i = 0; i < 6000 && !QFile::exists(go); ++i)
        QThread::msleep(10);
    QString last = copy == 0 ? shown.Remarks : shown.ShipmentName;
    for (int n = 0; n < kCorrectionsPerCopy; ++n) {
        const QString text = u"%1-%2"_qs.arg(copy).arg(n);
        const vcl::FailureWatch watch;
        bool undone = false;
        if (CommitCorrection(shown, copy, text, last, undone)) {
            std::fprintf(stderr, "stored %s\n", qPrintable(text));
            last = text;
        } else if (undone) {
            std::fprintf(stderr, "undone %s\n", qPrintable(text));
        } else {
            std::fprintf(stderr, "failed %s: %s\n", qPrintable(text), qPrintable(watch.Reason()));
        }
    }
    static_cast<void>(Tavrel::CloseDataBase());
}

TEST_F(TwoCopiesCommit, EveryCommitOfTwoProcessesAtOnceIsStoredOnceAndTheFiguresAreTheSums)
{
    for (const QString& goods : kItems) {
        AddStock(goods, goods + u"の名"_qs, u"100"_qs);
        Exec(u"UPDATE 在庫データ SET 仕入個数=0 WHERE 品番='%1'"_qs.arg(goods));
    }
    // The project both copies have open is registered, as every project a copy opens is.
    TVRegItems().EraseSection(kOptionsProject);
    ClsAnkenData registered;
    registered.symbol = kOptionsProject;
    registered.DIR = QFileInfo(Mdb()).absolutePath();
    ASSERT_TRUE(Tavrel::RefAnken(&registered));
    const QString go = QDir(QDir::tempPath()).filePath(u"copies-go"_qs);
    // The first copy stores its options once more after the second ended, as its window's close
    // would: the store that comes last of all.
    const QString last = QDir(QDir::tempPath()).filePath(u"copies-last"_qs);
    std::unique_ptr<QProcess> copies[2];
    QByteArray said[2];
    for (int i = 0; i < 2; ++i) {
        copies[i] = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVREL_COPY_PROJECT"_qs, Mdb());
        environment.insert(u"TAVREL_COPY_GO"_qs, go);
        environment.insert(u"TAVREL_COPY_TAG"_qs, u"copy%1-"_qs.arg(i));
        environment.insert(u"TAVREL_COPY_INDEX"_qs, QString::number(i));
        environment.insert(u"TAVREL_COPY_SETTINGS"_qs, registry::CurrentStore().FilePath());
        environment.insert(u"TAVREL_COPY_LAST"_qs, i == 0 ? last : QString());
        copies[i]->setProcessEnvironment(environment);
        copies[i]->setReadChannel(QProcess::StandardError);
        copies[i]->start(QCoreApplication::applicationFilePath(),
                         {u"--gtest_also_run_disabled_tests"_qs, u"--gtest_filter=TwoCopiesCommitCopy.DISABLED_Commits"_qs});
        ASSERT_TRUE(copies[i]->waitForStarted());
    }
    // Both have the project open before either begins: the commits are what meet.
    for (int i = 0; i < 2; ++i) {
        while (!said[i].contains("opened\n") && copies[i]->waitForReadyRead(60000))
            said[i] += copies[i]->readAllStandardError();
        ASSERT_TRUE(said[i].contains("opened\n")) << said[i].toStdString();
    }
    QFile started(go);
    ASSERT_TRUE(started.open(QIODevice::WriteOnly));
    started.close();
    for (const int i : {1, 0}) {
        if (i == 0) {
            QFile lastWord(last);
            ASSERT_TRUE(lastWord.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(copies[i]->waitForFinished(240000));
        said[i] += copies[i]->readAllStandardError();
        EXPECT_EQ(copies[i]->exitCode(), 0) << said[i].toStdString();
        int stored = 0;
        for (const QByteArray& line : said[i].split('\n')) {
            EXPECT_FALSE(line.startsWith("failed ")) << line.toStdString();
            stored += line.startsWith("stored ") ? 1 : 0;
        }
        EXPECT_EQ(stored, kCommitsPerCopy);
        // Each commit stored once, under the name it was made with.
        for (int n = 0; n < kCommitsPerCopy; ++n) {
            const QString tag = u"copy%1-%2"_qs.arg(i).arg(n);
            const QString table = n % 2 == 0 ? u"販売データ WHERE 出庫先"_qs : u"入庫履歴 WHERE 入庫先"_qs;
            EXPECT_EQ(Rows(u"SELECT count(*) FROM %1='%2'"_qs.arg(table, tag))[0][0], u"1"_qs) << tag.toStdString();
        }
    }
    // Every supplier name either copy saved stays, though each saved over a list it was shown
    // before the other's saves.
    for (int i = 0; i < 2; ++i)
        for (int n = 5; n < kCommitsPerCopy; n += 6) {
            const QString name = u"copy%1-%2"_qs.arg(i).arg(n);
            EXPECT_EQ(Rows(u"SELECT count(*) FROM 仕入先マスタ WHERE 仕入先='%1'"_qs.arg(name))[0][0], u"1"_qs) << name.toStdString();
        }
    // Each copy's last value of its own option stays, though the other copy stored the options
    // after it.
    for (int i = 0; i < 2; ++i) {
        const std::optional<registry::RegValue> own = testing_support::StoredSetting(kOptionsProject, OwnOptionOf(i));
        EXPECT_EQ(own ? own->text : u"<none>"_qs, u"copy%1-%2"_qs.arg(i).arg(kCommitsPerCopy - 1));
    }
    for (const QString& goods : kItems) {
        SCOPED_TRACE(goods.toStdString());
        const auto sum = [this, &goods](const QString& column, const QString& table) {
            return Rows(u"SELECT coalesce(sum(%1), 0) FROM %2 WHERE 品番='%3'"_qs.arg(column, table, goods))[0][0].toDouble();
        };
        const double added = sum(u"入庫数"_qs, u"入庫履歴"_qs);
        const double shipped = sum(u"出庫数"_qs, u"販売データ"_qs);
        // Each copy adds in half its commits, half of those to each item.
        EXPECT_EQ(added, 2 * (kCommitsPerCopy / 4) * kAdded);
        EXPECT_EQ(shipped, 2 * (kCommitsPerCopy / 4) * kShipped);
        const std::vector<QStringList> stored = Rows(u"SELECT 仕入個数, 在庫数 FROM 在庫データ WHERE 品番='%1'"_qs.arg(goods));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0][0].toDouble(), added);
        EXPECT_EQ(stored[0][1].toDouble(), added - shipped);
    }
    TVRegItems().EraseSection(kOptionsProject);
}

// One copy of the case above, run by it in a process of its own (not a test of its own, so
// disabled): opens the project it is given, says so, waits for the word to begin and tells each
// commit's end on its error output.
TEST(TwoCopiesCommitCopy, DISABLED_Commits)
{
    const QString project = qEnvironmentVariable("TAVREL_COPY_PROJECT");
    if (project.isEmpty())
        GTEST_SKIP() << "run by EveryCommitOfTwoProcessesAtOnceIsStoredOnceAndTheFiguresAreTheSums";
    const QString tag = qEnvironmentVariable("TAVREL_COPY_TAG");
    const int copy = qEnvironmentVariableIntValue("TAVREL_COPY_INDEX");
    ASSERT_TRUE(Tavrel::ConnectDAO() && Tavrel::OpenDataBase(project));
    // The settings of the copy that started this one, as two copies of one user share them.
    registry::ScopedStoreFile settings(qEnvironmentVariable("TAVREL_COPY_SETTINGS"));
    ClsAnkenData record;
    record.symbol = kOptionsProject;
    testing_support::ScopedGlobal<ClsAnkenData*> selected(SelectAnken, &record);
    Tavrel::GetTVCondtion();
    std::fprintf(stderr, "opened\n");
    std::fflush(stderr);
    const QString go = qEnvironmentVariable("TAVREL_COPY_GO");
    for (int i = 0; i < 6000 && !QFile::exists(go); ++i)
        QThread::msleep(10);
    std::vector<SmallMasterRow> shownSuppliers;
    for (int n = 0; n < kCommitsPerCopy; ++n) {
        const QString goods = kItems[(n / 2) % 2];
        const QString name = tag + QString::number(n);
        const vcl::FailureWatch watch;
        const bool stored = n % 2 == 0 ? CommitShipment(goods, name) : CommitAddition(goods, name);
        if (stored)
            std::fprintf(stderr, "stored %s\n", qPrintable(name));
        else
            std::fprintf(stderr, "failed %s: %s\n", qPrintable(name), qPrintable(watch.Reason()));
        static_cast<void>(StoreOwnOption(copy, name)); // a failure is told on the error output
        // The supplier dialog shown now and saved with a name of this copy's a few commits later,
        // while the other copy saves its own names.
        if (n % 6 == 0 && !Tavrel::GetSupplierMasterData(shownSuppliers))
            std::fprintf(stderr, "failed to read the suppliers\n");
        if (n % 6 == 5 && !AddSupplierOverShown(shownSuppliers, name))
            std::fprintf(stderr, "failed supplier %s: %s\n", qPrintable(name), qPrintable(watch.Reason()));
    }
    if (const QString last = qEnvironmentVariable("TAVREL_COPY_LAST"); !last.isEmpty()) {
        for (int i = 0; i < 24000 && !QFile::exists(last); ++i)
            QThread::msleep(10);
        static_cast<void>(StoreOwnOption(copy, tag + QString::number(kCommitsPerCopy - 1)));

    }
    static_cast<void>(Tavrel::CloseDataBase());
}
