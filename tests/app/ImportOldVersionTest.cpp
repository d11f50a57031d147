// The take-over of the free edition's data from the project window's menu: each case folder
// holds an old installation and what the new project must hold afterwards.
#include "app/CutOffLeftovers.h"
#include "app/ItemBackup.h"
#include "app/ManageFrm.h"
#include "app/RestoreSteps.h"
#include "exchange/ImportTV12Frm.h"
#include "exchange/OldVersionImport.h"
#include "exchange/TakeOverProgressFrm.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/NewProjectFolder.h"
#include "model/StockData.h"
#include "platform/dao/Database.h"
#include "platform/dao/LockFile.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/MessageBox.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EmptyWinePrefix.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include <unistd.h>

using namespace Qt::StringLiterals;
using testing_support::ScopedSeam;
using testing_support::TempFolder;

namespace {

// A table's rows as tab-separated lines, one per row.
QString Table(const QString& sql)
{
    QStringList lines;
    for (const QStringList& row : testing_support::Rows(*DB.GetDataBase(), sql))
        lines << row.join(u'\t');
    return lines.join(u'\n') + u'\n';
}

// The columns each expected table names, in order.
const struct {
    const char16_t* file;
    const char16_t* sql;
} kTables[] = {
    {u"在庫データ.tsv", u"SELECT 品番,商品名,商品説明,仕入,仕入税,経費１,経費２,原価,仕入個数,在庫数,仕入日,初回仕入日,"
                       u"棚卸,フォルダＩＤ,写真１,写真２,写真３,URL,備考,出庫数 FROM 在庫データ ORDER BY 品番"},
    {u"入庫履歴.tsv", u"SELECT 品番,種別,入庫数,日付,入庫先,通し番号 FROM 入庫履歴 ORDER BY 品番"},
    {u"販売データ.tsv", u"SELECT 品番,種別,出庫数,販売価格,振込金額,販売日,粗利,通し番号 IS NOT NULL FROM 販売データ "
                       u"ORDER BY 品番,販売日"},
};

class ImportOldVersion : public testing_support::ProjectWindowFixture {
protected:
    // A copy of the template with the case's statements run on it.
    QString TemplateOf(const QString& caseFolder)
    {
        const QString sqlPath = QDir(caseFolder).filePath(u"template.sql"_s);
        if (!QFile::exists(sqlPath))
            return testing_support::TemplateFolder();
        const QString copy = work_.File(u"ORG"_s);
        std::filesystem::copy(testing_support::TemplateFolder().toStdString(), copy.toStdString(),
                              std::filesystem::copy_options::recursive);
        EXPECT_TRUE(Tavrel::OpenDataBase(copy + u"/tvpro.mdb"_s));
        for (const QString& sql : testing_support::ReadUtf8Text(sqlPath).split(u"\n\n"_s, Qt::SkipEmptyParts))
            DB.GetDataBase()->Execute(sql.trimmed());
        EXPECT_TRUE(Tavrel::CloseDataBase());
        return copy;
    }

    // An old installation large enough that a kill or a cancel lands in the middle of its
    // take-over: a case's rows with 20,000 more stock rows, and 100 photos.
    QString LargeOldInstallation()
    {
        const QString old = work_.File(u"tvfree"_s);
        exchange_cases::CopyTree(QDir(exchange_cases::CaseFolder(u"import-stock-and-sales"_s)).filePath(u"old"_s), old);
        QFile stock(old + u"/DATA/STOCKD.CSV"_s);
        EXPECT_TRUE(stock.open(QIODevice::Append));
        for (int i = 0; i < 20000; ++i)
            stock.write(QStringLiteral("G-%1,item,,1,,,100,,,,100,,2004/05/07,,,,,,,1,0\r\n").arg(i, 5, 10, QLatin1Char('0')).toLatin1());
        for (int i = 0; i < 100; ++i) {
            QFile photo(old + u"/PHOTO/g%1.jpg"_s.arg(i));
            EXPECT_TRUE(photo.open(QIODevice::WriteOnly));
            photo.write(QByteArray(32 * 1024, 'j'));
        }
        return old;
    }

    static bool Registered()
    {
        std::vector<ClsAnkenData> list;
        EXPECT_TRUE(Tavrel::GetAnkenList(list));
        return Tavrel::IsRegisteredAnkenSymbol(list, u"OLD"_s);
    }

    // The large installation's rows are all in the project OLD, which is then unregistered
    // again: the tests after make their project anew.
    void ExpectEveryRowTaken(const QString& project)
    {
        const auto unregister = qScopeGuard([] {
            std::vector<ClsAnkenData> list;
            EXPECT_TRUE(Tavrel::GetAnkenList(list));
            for (ClsAnkenData& rec : list) {
                if (rec.symbol == u"OLD"_s) {
                    EXPECT_TRUE(Tavrel::DeleteAnken(&rec, false));
                }
            }
            ManageForm->DispAnkenList();
        });
        EXPECT_TRUE(Registered());
        ASSERT_TRUE(Tavrel::OpenDataBase(project + u"/tvpro.mdb"_s));
        EXPECT_EQ(Table(u"SELECT count(*) FROM 在庫データ WHERE 品番 LIKE 'G-*'"_s), u"20000\n"_s);
        EXPECT_TRUE(Tavrel::CloseDataBase());
    }

    // The dialog answered with the old folder and the project OLD "旧版の在庫" in `project`.
    static void FillAndPressOk(TImportTV12Form& f, const QString& old, const QString& project)
    {
        f.TV12DirEdit->SetText(old);
        f.NameEdit->SetText(u"旧版の在庫"_s);
        f.SymbolEdit->SetText(u"OLD"_s);
        f.PrjPosEdit->SetText(project);
        f.OkBtn->click();
    }

    // The take-over of `old` into the project OLD in `project` from the project window's menu,
    // each of `boxes` boxes answered OK.
    static void TakeOverFromTheMenu(const QString& old, const QString& project, int boxes)
    {
        testing_support::ScriptedBoxes answers;
        for (int i = 0; i < boxes; ++i)
            answers.Answer(vcl::IDOK);
        testing_support::ScriptedModal modal;
        modal.On<TImportTV12Form>([&](TImportTV12Form& f) { FillAndPressOk(f, old, project); });
        ManageForm->ImportTV12Menu->trigger();
    }

    // The files directly in `folder`.
    static qsizetype FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files).size(); }

    const testing_support::EmptyWinePrefix prefix_;
    TempFolder work_;
};

TEST_F(ImportOldVersion, EachCaseFromTheMenu)
{
    const QStringList cases = exchange_cases::CaseNames(u"import-"_s);
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString caseFolder = exchange_cases::CaseFolder(name);
        const QString old = work_.File(name + u"/tvfree"_s);
        exchange_cases::CopyTree(QDir(caseFolder).filePath(u"old"_s), old);
        // A folder standing for an unreadable file: git keeps no empty folder, so it holds "x".
        for (const QString& unreadable : {u"STOCKD.DAT"_s, u"SALESD.DAT"_s})
            if (QFileInfo(old + u"/DATA/"_s + unreadable + u"/x"_s).exists())
                QFile::remove(old + u"/DATA/"_s + unreadable + u"/x"_s);
        const QString project = work_.File(name + u"/OLD"_s);
        ScopedSeam<Tavrel::AnkenTemplateSource> source{Tavrel::SetAnkenTemplateSource,
                                                       [t = TemplateOf(caseFolder)] { return t; }};
        const QString expected = QDir(caseFolder).filePath(u"expected"_s);
        // Every box of the road in order (the search's warning first), each answered OK.
        const QStringList boxTexts =
            testing_support::ReadUtf8Text(expected + u"/boxes.txt"_s).replace(u"{old}"_s, old).split(u"\n----\n"_s);
        testing_support::ScriptedBoxes boxes;
        for (qsizetype i = 0; i < boxTexts.size(); ++i)
            boxes.Answer(vcl::IDOK);
        testing_support::ScriptedModal modal;
        modal.On<TImportTV12Form>([&](TImportTV12Form& f) {
            EXPECT_TRUE(f.NameEdit->Text().isEmpty());
            FillAndPressOk(f, old, project);
        });
        ManageForm->ImportTV12Menu->trigger();
        ASSERT_EQ(modal.Shown().size(), 1u);
        QStringList shownTexts;
        for (const auto& box : boxes.Shown())
            shownTexts << box.text;
        EXPECT_EQ(shownTexts.join(u"\n----\n"_s).toStdString(), boxTexts.join(u"\n----\n"_s).trimmed().toStdString());

        const bool taken = QFile::exists(expected + u"/在庫データ.tsv"_s);
        EXPECT_EQ(Tavrel::IsRegisteredAnkenSymbol(AnkenList, u"OLD"_s), taken);
        // The next case makes its project anew.
        const auto unregister = qScopeGuard([] {
            for (ClsAnkenData& rec : AnkenList) {
                if (rec.symbol == u"OLD"_s) {
                    EXPECT_TRUE(Tavrel::DeleteAnken(&rec, false));
                }
            }
            ManageForm->DispAnkenList();
        });
        if (!taken) {
            EXPECT_FALSE(QDir(project).exists());
            continue;
        }
        ASSERT_TRUE(Tavrel::OpenDataBase(project + u"/tvpro.mdb"_s));
        for (const auto& table : kTables) {
            SCOPED_TRACE(QString::fromUtf16(table.file).toStdString());
            EXPECT_EQ(Table(QString::fromUtf16(table.sql)).toStdString(),
                      testing_support::ReadUtf8Text(expected + u'/' + QString::fromUtf16(table.file)).toStdString());
        }
        // The sums the list shows agree with the shipment rows.
        ClsStockDataList shown;
        ASSERT_TRUE(shown.LoadAllGoodTurn());
        QStringList sums;
        for (const ClsStockData& row : shown)
            sums << QStringList{row.品番, row.在庫数.ToStr(2, vtTruncate, true), row.販売価格.ToStr(2, vtTruncate, true),
                                row.振込金額.ToStr(2, vtTruncate, true), row.粗利.ToStr(2, vtTruncate, true)}
                        .join(u'\t');
        sums.sort();
        EXPECT_EQ((sums.join(u'\n') + u'\n').toStdString(), testing_support::ReadUtf8Text(expected + u"/sums.tsv"_s).toStdString());
        EXPECT_TRUE(Tavrel::CloseDataBase());
        EXPECT_EQ(exchange_cases::FilesUnder(project + u"/IMAGE"_s), exchange_cases::FilesUnder(expected + u"/IMAGE"_s));
    }
}

TEST_F(ImportOldVersion, ATakeOverKilledHalfWayLeavesNothingRegisteredAndTheNextTrySucceeds)
{
    const QString old = LargeOldInstallation();
    const QString project = work_.File(u"OLD"_s);
    ScopedSeam<Tavrel::AnkenTemplateSource> source{Tavrel::SetAnkenTemplateSource, [] { return testing_support::TemplateFolder(); }};
    const auto takeOver = [&] {
        testing_support::ScriptedModal modal;
        modal.On<TImportTV12Form>([&](TImportTV12Form& f) { FillAndPressOk(f, old, project); });
        ManageForm->ImportTV12Menu->trigger();
    };
    const int delaysMs[] = {0, 20, 100, 300};
    for (const int delay : delaysMs) {
        SCOPED_TRACE(delay);
        testing_support::ChildProcess child([&] {
            testing_support::ScriptedBoxes boxes;
            for (int i = 0; i < 5; ++i)
                boxes.Answer(vcl::IDOK);
            takeOver();
        });
        // Timed from the moment the new project's folder is being made.
        const QString note = project + u'/' + QString::fromUtf16(Tavrel::kUnfinishedProjectNote);
        for (int waited = 0; waited < 30000 && !QFileInfo::exists(note); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ASSERT_TRUE(child.Kill()) << "the take-over ended before it was cut off";
        EXPECT_FALSE(Registered()) << "nothing registered";
    }
    // The next try clears what the cut-off ones left and takes every row over.
    testing_support::ScriptedBoxes boxes;
    for (int i = 0; i < 2; ++i)
        boxes.Answer(vcl::IDOK);
    takeOver();
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_TRUE(boxes.Last().text.startsWith(u"フリーウェア版Tavrelのデータを在庫案件[OLD]に取り込みました。"_s))
        << boxes.Last().text.toStdString();
    EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(project));
    ExpectEveryRowTaken(project);
}

// The new project's database held by another copy: the take-over stops with the engine's reason
// in its box, and registers nothing.
TEST_F(ImportOldVersion, ADatabaseThatCannotBeOpenedIsNamedWithTheEnginesReason)
{
    const QString old = work_.File(u"tvfree"_s);
    exchange_cases::CopyTree(QDir(exchange_cases::CaseFolder(u"import-stock-and-sales"_s)).filePath(u"old"_s), old);
    const QString project = work_.File(u"OLD"_s);
    ScopedSeam<Tavrel::AnkenTemplateSource> source{Tavrel::SetAnkenTemplateSource, [] { return testing_support::TemplateFolder(); }};
    // A take-over cut off after its make leaves the folder for the next try to use.
    ASSERT_TRUE(testing_support::ChildProcess([&] {
                    Tavrel::NewProjectFolder made(project);
                    if (made.Make())
                        ::kill(::getpid(), SIGKILL);
                }).Wait());
    ASSERT_TRUE(Tavrel::IsUnfinishedProjectFolder(project));
    const QString db = project + u"/tvpro.mdb"_s;
    {
        const std::unique_ptr<dao::LockFile> heldElsewhere = dao::LockFile::Acquire(db, true);
        testing_support::ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK).Answer(vcl::IDOK); // the search's warning, the failure
        testing_support::ScriptedModal modal;
        modal.On<TImportTV12Form>([&](TImportTV12Form& f) { FillAndPressOk(f, old, project); });
        ManageForm->ImportTV12Menu->trigger();
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Last().text, u"在庫案件データベースファイル[%1]のオープンに失敗しました。"_s.arg(db));
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        EXPECT_TRUE(boxes.Last().details.contains(u"データベースは他で使用中です。"_s)) << boxes.Last().details.toStdString();
    }
    EXPECT_FALSE(Registered());
    EXPECT_EQ(DB.GetDataBase(), nullptr);
}

// A suite of its own, so that ctest runs it in a process of its own: the child it forks paints
// the progress window, and a process that has painted before keeps the state of Qt's painting
// threads, which a forked child does not have, and would wait for them forever.
class ImportOldVersionCutOff : public ImportOldVersion {};

TEST_F(ImportOldVersionCutOff, ATakeOverKilledRightAfterTheSaveThatNamesItsProjectKeepsEveryRowAtTheNextStart)
{
    const QString old = LargeOldInstallation();
    const QString project = work_.File(u"OLD"_s);
    ScopedSeam<Tavrel::AnkenTemplateSource> source{Tavrel::SetAnkenTemplateSource, [] { return testing_support::TemplateFolder(); }};
    testing_support::ChildProcess child([&] {
        testing_support::ScriptedBoxes boxes;
        for (int i = 0; i < 5; ++i)
            boxes.Answer(vcl::IDOK);
        testing_support::ScriptedModal modal;
        modal.On<TImportTV12Form>([&](TImportTV12Form& f) { FillAndPressOk(f, old, project); });
        ManageForm->ImportTV12Menu->trigger();
    });
    ASSERT_TRUE(testing_support::KillAtFirstSaveNaming(child, u"OLD"_s));

    Tavrel::ClearCutOffLeftovers(); // as the next start does
    std::vector<ClsAnkenData> list;
    ASSERT_TRUE(Tavrel::GetAnkenList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().DIR, project) << "registered whole, with its folder";
    EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(project));
    ExpectEveryRowTaken(project);
}

// A second copy of the program, sharing this home folder, makes a project while this copy
// starts: a take-over with its photos copied and its rows under way, a restore as a new
// project with the backup copied in. The start's clean-up passes the folder whose make holds
// its lock, and the other copy's make ends registered with all it brought. A make that was
// killed is still cleared, and a make of this copy's own is passed as before.
TEST_F(ImportOldVersionCutOff, AProjectAnotherCopyIsMakingIsLeftToItByThisCopysStart)
{
    const QString old = LargeOldInstallation();
    const QString project = work_.File(u"OLD"_s);
    ScopedSeam<Tavrel::AnkenTemplateSource> source{Tavrel::SetAnkenTemplateSource, [] { return testing_support::TemplateFolder(); }};
    const qsizetype photos = FilesIn(old + u"/PHOTO"_s);
    const auto photosIn = [&] { return FilesIn(project + u"/IMAGE/000"_s) == photos; };

    // A backup of a project with a row and a photo of its own, and where a restore puts it.
    const QString src = AddTemplateProject(work_.File(u"projects"_s), u"SRC"_s, u"元の店"_s);
    ASSERT_TRUE(Tavrel::OpenDataBase(src + u"/tvpro.mdb"_s));
    DB.GetDataBase()->Execute(u"INSERT INTO 在庫データ (品番, 商品名) VALUES ('R-1', '復帰品')"_s);
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(QDir().mkpath(src + u"/IMAGE/000"_s));
    {
        QFile photo(src + u"/IMAGE/000/r1.jpg"_s);
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write(QByteArray(16 * 1024, 'r'));
    }
    const QString backup = work_.File(u"backups/20260315093000_SRC"_s);
    ASSERT_TRUE(QDir().mkpath(work_.File(u"backups"_s)));
    ASSERT_TRUE(Tavrel::ItemBackup(u"SRC"_s, src, backup));
    const QString restored = work_.File(u"restored/XYZ"_s);
    const QString copied = work_.File(u"copied.mark"_s);
    const QString goOn = work_.File(u"go-on.mark"_s);
    const auto restoreHeldAfterItsCopy = [&] {
        ClsAnkenData rec;
        rec.symbol = u"XYZ"_s;
        rec.NAME = u"復帰した店"_s;
        rec.DIR = restored;
        static_cast<void>(Tavrel::RestoreBackupAsNewProject(backup, rec, u"SRC"_s, nullptr, [&](const Tavrel::RestoreStep& copy) {
            const Tavrel::RestoreResult result = copy();
            QFile(copied).open(QIODevice::WriteOnly);
            while (!QFileInfo::exists(goOn))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return result;
        }));
    };
    const auto registeredAs = [](const QString& symbol) {
        std::vector<ClsAnkenData> list;
        EXPECT_TRUE(Tavrel::GetAnkenList(list));
        for (const ClsAnkenData& rec : list)
            if (rec.symbol == symbol)
                return rec.DIR;
        return QString();
    };

    enum class Make { OnAnotherDesk, Killed, OfThisDesk };
    const struct {
        const char* name;
        Make make;
        bool restore; // else a take-over
    } cases[] = {
        {"a take-over on another desk, its photos copied and its rows under way", Make::OnAnotherDesk, false},
        {"a restore as a new project on another desk, its backup copied in", Make::OnAnotherDesk, true},
        {"a take-over killed with its photos copied (control)", Make::Killed, false},
        {"a make of this desk's own (control)", Make::OfThisDesk, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = c.restore ? restored : project;
        QFile::remove(copied);
        QFile::remove(goOn);
        std::optional<testing_support::ChildProcess> child;
        std::optional<Tavrel::NewProjectFolder> own;
        if (c.make == Make::OfThisDesk) {
            own.emplace(dir);
            ASSERT_TRUE(own->Make());
        } else if (c.restore) {
            child.emplace(restoreHeldAfterItsCopy);
            ASSERT_TRUE(child->WaitWhileRunning([&] { return QFileInfo::exists(copied); })) << "the restore ended before its copy";
        } else {
            child.emplace([&] { TakeOverFromTheMenu(old, project, 2); });
            ASSERT_TRUE(child->WaitWhileRunning(photosIn)) << "the take-over ended before its photos were in";
            if (c.make == Make::Killed) {
                ASSERT_TRUE(child->Kill());
            } else {
                ASSERT_TRUE(child->Stop()); // held where it is, its files and its lock with it
            }
        }

        Tavrel::ClearCutOffLeftovers(); // this desk's start

        if (c.make == Make::Killed) {
            EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(dir));
            EXPECT_FALSE(QFileInfo::exists(dir)) << "what the killed make wrote went, and the folder it made";
            EXPECT_TRUE(registeredAs(u"OLD"_s).isEmpty());
            continue;
        }
        EXPECT_TRUE(Tavrel::IsUnfinishedProjectFolder(dir)) << "the make's note stays";
        EXPECT_TRUE(QFileInfo::exists(dir + u"/tvpro.mdb"_s)) << "its database stays";
        if (c.make == Make::OfThisDesk) {
            own.reset(); // the make ends unregistered: it removes what it wrote
            EXPECT_FALSE(QFileInfo::exists(dir));
            continue;
        }
        if (c.restore) {
            EXPECT_TRUE(QFileInfo::exists(dir + u"/IMAGE/000/r1.jpg"_s)) << "the photo copied so far stays";
            QFile(goOn).open(QIODevice::WriteOnly);
        } else {
            EXPECT_TRUE(photosIn()) << "the photos copied so far stay";
            child->GoOn();
        }
        EXPECT_FALSE(child->Wait()) << "the other desk's make ran to its end";
        if (c.restore) {
            EXPECT_EQ(registeredAs(u"XYZ"_s), dir);
            EXPECT_TRUE(QFileInfo::exists(dir + u"/IMAGE/000/r1.jpg"_s));
            EXPECT_TRUE(Tavrel::CheckProjectData(dir, backup).isEmpty()) << Tavrel::CheckProjectData(dir, backup).toStdString();
            ASSERT_TRUE(Tavrel::OpenDataBase(dir + u"/tvpro.mdb"_s));
            EXPECT_EQ(Table(u"SELECT 商品名 FROM 在庫データ WHERE 品番='R-1'"_s), u"復帰品\n"_s);
            EXPECT_TRUE(Tavrel::CloseDataBase());
        } else {
            EXPECT_EQ(registeredAs(u"OLD"_s), dir);
            ExpectEveryRowTaken(dir);
        }
        EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(dir));
        if (!c.restore)
            QDir(dir).removeRecursively(); // the next row makes its project anew
    }
}

TEST_F(ImportOldVersionCutOff, ATakeOverKilledAtEachStepLeavesEveryRowOrNothingAndTheNextTakeOverIntoItsFolderSucceeds)
{
    using testing_support::JournalRemoval;
    const QString old = LargeOldInstallation();
    const QString project = work_.File(u"OLD"_s);
    ScopedSeam<Tavrel::AnkenTemplateSource> source{Tavrel::SetAnkenTemplateSource, [] { return testing_support::TemplateFolder(); }};
    const QString db = project + u"/tvpro.mdb"_s;
    const QString journal = db + u"-journal"_s;
    const qint64 templateSize = QFileInfo(testing_support::TemplateFolder() + u"/tvpro.mdb"_s).size();
    // Every photo is in once the schema is brought up and before the rows are written.
    const qsizetype photos = FilesIn(old + u"/PHOTO"_s);
    const auto photosIn = [&] { return FilesIn(project + u"/IMAGE/000"_s) == photos; };

    enum class Outcome { NothingLeft, KeptWithEveryRow };
    const struct {
        const char* moment;
        std::function<bool()> reached; // the test kills the take-over once it holds; or
        std::optional<JournalRemoval> atRowsCommit; // the take-over kills itself in the rows' commit
        bool hotJournal;
        Outcome outcome;
    } cases[] = {
        {"the template being copied in", [&] { return QFileInfo::exists(db); }, std::nullopt, false, Outcome::NothingLeft},
        {"the template being brought to the current schema", [&] { return QFileInfo(db).size() > templateSize; },
         std::nullopt, false, Outcome::NothingLeft},
        {"the rows being written, none in the file yet", [&] { return photosIn() && QFileInfo(journal).size() > 0; },
         std::nullopt, true, Outcome::NothingLeft},
        {"the rows' commit having written the file, its journal not removed", {}, JournalRemoval::Before, true,
         Outcome::NothingLeft},
        {"the rows committed, the project not registered", {}, JournalRemoval::After, false, Outcome::KeptWithEveryRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        {
            testing_support::ChildProcess child([&] {
                if (c.atRowsCommit)
                    testing_support::KillAtJournalRemoval(db, *c.atRowsCommit, photosIn);
                TakeOverFromTheMenu(old, project, 5);
            });
            if (c.reached) {
                ASSERT_TRUE(child.WaitWhileRunning(c.reached)) << "the take-over ended before the moment";
                ASSERT_TRUE(child.Kill());
            } else {
                ASSERT_TRUE(child.Wait()) << "the take-over ended before the moment";
            }
        }
        if (c.hotJournal) {
            EXPECT_GT(QFileInfo(journal).size(), 0) << "killed inside the rows' write";
        }

        QStringList reasons;
        {
            const ScopedSeam runLog(vcl::SetFailureLog, vcl::FailureLog([&](const QString& r) { reasons << r; }));
            Tavrel::ClearCutOffLeftovers(); // as the next start does
        }
        EXPECT_FALSE(Registered());
        EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(project));
        if (c.outcome == Outcome::KeptWithEveryRow) {
            ASSERT_EQ(reasons.size(), 1);
            EXPECT_TRUE(reasons[0].contains(project)) << reasons[0].toStdString();
            // A project folder like any other: registered as it stands, it holds every row.
            ClsAnkenData rec;
            rec.symbol = u"OLD"_s;
            rec.NAME = u"旧版の在庫"_s;
            rec.DIR = project;
            ASSERT_TRUE(Tavrel::RefAnken(&rec));
            ExpectEveryRowTaken(project);
        } else {
            EXPECT_TRUE(reasons.isEmpty()) << reasons.join(u'\n').toStdString();
            EXPECT_FALSE(QFileInfo::exists(project)) << "nothing the make wrote is left, nor the folder it made";
            testing_support::ChildProcess next([&] { TakeOverFromTheMenu(old, project, 2); });
            EXPECT_FALSE(next.Wait());
            ExpectEveryRowTaken(project);
        }
        QDir(project).removeRecursively(); // the next moment makes its project anew
    }
}

TEST_F(ImportOldVersion, ACancelPressedInTheProgressWindowLeavesNothingAndTheNextTrySucceeds)
{
    const QString old = LargeOldInstallation();
    const QString project = work_.File(u"OLD"_s);
    ScopedSeam<Tavrel::AnkenTemplateSource> source{Tavrel::SetAnkenTemplateSource, [] { return testing_support::TemplateFolder(); }};
    testing_support::ScriptedModal modal;
    modal.On<TImportTV12Form>([&](TImportTV12Form& f) { FillAndPressOk(f, old, project); });
    {
        testing_support::ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK).Answer(vcl::IDOK); // the search's warning, the cancel's box
        // Watches for the progress window and presses its cancel with the mouse once the rows
        // are well under way; a click on the project window meanwhile must reach nothing.
        int pressedAt = -1;
        bool managerClicked = false;
        int endPresses = 0;
        const QMetaObject::Connection counted =
            QObject::connect(ManageForm->EndBtn, &QAbstractButton::pressed, [&endPresses] { ++endPresses; });
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<TTakeOverProgressForm*>(top);
                if (!window || !window->isVisible() || pressedAt >= 0)
                    continue;
                if (!managerClicked) {
                    QTest::mouseClick(ManageForm->EndBtn, Qt::LeftButton);
                    managerClicked = true;
                }
                if (window->ProgressBar->Position() >= 40) {
                    pressedAt = window->ProgressBar->Position();
                    QTest::mouseClick(window->CancelBtn, Qt::LeftButton);
                }
            }
        });
        watch.start();
        ManageForm->show();
        ManageForm->ImportTV12Menu->trigger();
        ManageForm->hide();
        watch.stop();
        QObject::disconnect(counted);
        EXPECT_TRUE(managerClicked);
        EXPECT_EQ(endPresses, 0) << "the project window takes no input during the take-over";
        EXPECT_GE(pressedAt, 40) << "the progress window showed the rows' progress";
        EXPECT_LT(pressedAt, 100);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Last().text, u"在庫データの取込を中止しました。\n在庫案件[OLD]は登録していません。"_s);
    }
    EXPECT_FALSE(Registered());
    EXPECT_FALSE(QFileInfo::exists(project)) << "the folder the dialog made goes with what was copied";
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TTakeOverProgressForm*>(top)) << "the window goes with the take-over";

    // The same symbol again, left to run to its end.
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
    ManageForm->ImportTV12Menu->trigger();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_TRUE(boxes.Last().text.startsWith(u"フリーウェア版Tavrelのデータを在庫案件[OLD]に取り込みました。"_s))
        << boxes.Last().text.toStdString();
    ExpectEveryRowTaken(project);
}

} // namespace
