// Work killed in a child process (the program ended by kill -9) at chosen and at random
// moments: the registration of a new project, a compaction and the goods master import. The
// next start (the project window's clean-up) keeps every registered project's data and clears
// what the killed work left; a backup copies only the project's own files.
#include "app/BackupAnkenFrm.h"
#include "app/BackupRewriteFrm.h"
#include "app/CutOffLeftovers.h"
#include "app/ItemBackup.h"
#include "app/ManageFrm.h"
#include "app/RestoreFrm.h"
#include "app/RestoreSteps.h"
#include "foundation/TSDirectoryCL.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/NewProjectFolder.h"
#include "model/TVRegIni.h"
#include "model/exchange/GoodsMasterImport.h"
#include "model/imaging/PendingPhotos.h"
#include "platform/dao/Connection.h"
#include "platform/dao/CutOffWork.h"
#include "platform/dao/Statement.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <sqlcipher/sqlite3.h>

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include <unistd.h>

using namespace Qt::StringLiterals;

// A namespace of its own: the helpers' short names meet those of the other files compiled together.
namespace cutoff_testing {

using testing_support::ChildProcess;
using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using testing_support::TempFolder;
using Clock = std::chrono::steady_clock;

AnsiString ProjectKey() { return ToNarrowString(Tavrel::GetProjectDBPassword()); }

// A random delay below `limit`, the seed given in the test's trace.
class RandomMoments {
public:
    RandomMoments() : seed_(std::random_device{}()), engine_(seed_) {}
    unsigned Seed() const { return seed_; }
    std::chrono::microseconds Below(Clock::duration limit)
    {
        const auto most = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
        return std::chrono::microseconds(std::uniform_int_distribution<long long>(0, std::max<long long>(most, 1))(engine_));
    }

private:
    unsigned seed_;
    std::mt19937 engine_;
};

// The database of a project folder opened for writing (a journal played back), checked by the
// engine; -1 when it does not open with the project key or fails the check, else the first
// column of `sql`'s first row.
int ReadChecked(const QString& dir, const QString& sql)
{
    try {
        const dao::ConnectionPtr db = dao::OpenConnection(dir + u"/tvpro.mdb"_s, false, ProjectKey());
        const dao::StatementPtr check = dao::PrepareSingle(db.get(), u"PRAGMA quick_check"_s);
        if (sqlite3_step(check.get()) != SQLITE_ROW ||
            QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok")
            return -1;
        const dao::StatementPtr read = dao::PrepareSingle(db.get(), sql);
        return sqlite3_step(read.get()) == SQLITE_ROW ? sqlite3_column_int(read.get(), 0) : -1;
    } catch (const Exception&) {
        return -1;
    }
}

void RunOn(const QString& dir, const QString& sql)
{
    const dao::ConnectionPtr db = dao::OpenConnection(dir + u"/tvpro.mdb"_s, false, ProjectKey());
    dao::RunOwn(db.get(), sql.toUtf8().constData());
}

QStringList FilesUnder(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList LeftBeside(const QString& dir)
{
    QStringList names;
    for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
        if (dao::IsFileMadeBeside(file, u"tvpro.mdb"_s))
            names << file.fileName();
    return names;
}

// Every entry below `dir` (folders included), relative to it.
QStringList EntriesUnder(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(dir).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

class CutOffWork : public testing_support::ProjectWindowFixture {
protected:
    // A project made from the template and registered, holding `rows` rows of its own.
    QString MakeProject(const QString& symbol, int rows)
    {
        const QString dir = AddTemplateProject(folder_.File(u"projects"_s), symbol, u"店"_s + symbol);
        RunOn(dir, u"CREATE TABLE probe(x INTEGER, filler BLOB)"_s);
        RunOn(dir, u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                   u"INSERT INTO probe SELECT i, randomblob(400) FROM n"_s.arg(rows));
        return dir;
    }

    // The record of the project the tests make in `dir`.
    static ClsAnkenData Xyz(const QString& dir)
    {
        ClsAnkenData rec;
        rec.symbol = QStringLiteral("XYZ");
        rec.NAME = QStringLiteral("新店");
        rec.DIR = dir;
        return rec;
    }

    static bool Registered(const QString& symbol, ClsAnkenData* found = nullptr)
    {
        std::vector<ClsAnkenData> list;
        EXPECT_TRUE(Tavrel::GetAnkenList(list));
        for (const ClsAnkenData& rec : list)
            if (rec.symbol == symbol) {
                if (found)
                    *found = rec;
                return true;
            }
        return false;
    }

    static void Forget(const QString& symbol, const QString& dir)
    {
        ClsAnkenData rec;
        if (Registered(symbol, &rec)) {
            EXPECT_TRUE(Tavrel::DeleteAnken(&rec, false));
        }
        QDir(dir).removeRecursively();
    }

    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
    TempFolder folder_;
};

TEST_F(CutOffWork, ARegistrationKilledAtItsSaveOrAtRandomLeavesEveryRegisteredProjectWithItsData)
{
    const QString abc = MakeProject(u"ABC"_s, 3);
    const QString backup = folder_.File(u"backups/20260315093000_ABC"_s);
    QDir().mkpath(folder_.File(u"backups"_s));
    UnicodeString reason;
    ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, abc, backup, &reason)) << reason.toStdString();
    const QString dir = folder_.File(u"restored/XYZ"_s);
    QDir().mkpath(folder_.File(u"restored"_s));

    // The outcomes are judged by the parent, from what the child left.
    const struct {
        const char* name;
        std::function<void()> work;
        int rows; // what the registered project holds: the template's none, the backup's three
    } cases[] = {
        {"create", [&] { ClsAnkenData rec = Xyz(dir); static_cast<void>(Tavrel::AddAnken(&rec)); }, -1},
        {"restore as a new project",
         [&] {
             ClsAnkenData rec = Xyz(dir);
             static_cast<void>(Tavrel::RestoreBackupAsNewProject(backup, rec, u"ABC"_s));
         },
         3},
    };
    const QString count = u"SELECT count(*) FROM probe"_s;
    // What the next start must have made of the folder, registered or not.
    const auto expectSound = [&](int rows) {
        Tavrel::ClearCutOffLeftovers();
        EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(dir));
        ClsAnkenData xyz;
        if (Registered(u"XYZ"_s, &xyz)) {
            EXPECT_EQ(xyz.DIR, dir);
            if (rows < 0) {
                EXPECT_GT(ReadChecked(dir, u"SELECT count(*) FROM sqlite_master"_s), 0);
            } else {
                EXPECT_EQ(ReadChecked(dir, count), rows);
            }
        } else if (QFileInfo::exists(dir + u"/tvpro.mdb"_s)) {
            // Kept only as a whole database that opens: the restored data, ready to register.
            EXPECT_GT(ReadChecked(dir, u"SELECT count(*) FROM sqlite_master"_s), 0);
            if (rows >= 0) {
                EXPECT_EQ(ReadChecked(dir, count), rows);
            }
        } else {
            EXPECT_EQ(EntriesUnder(dir), (QStringList{u"later.txt"_s, u"mine.txt"_s})) << "only what the make wrote went";
        }
        EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/mine.txt"_s), u"before"_s);
        EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/later.txt"_s), u"after"_s);
        EXPECT_EQ(ReadChecked(abc, count), 3) << "the other project is untouched";
    };

    RandomMoments random;
    SCOPED_TRACE(random.Seed());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The chosen moment: the first save that names the project.
        {
            ChildProcess child(c.work);
            ASSERT_TRUE(KillAtFirstSaveNaming(child, u"XYZ"_s));
            Tavrel::ClearCutOffLeftovers();
            ClsAnkenData xyz;
            ASSERT_TRUE(Registered(u"XYZ"_s, &xyz)) << "a project named in the settings is registered whole";
            EXPECT_EQ(xyz.DIR, dir);
            QStringList values;
            TVRegItems().ReadSection(u"XYZ", values);
            EXPECT_EQ(values, (QStringList{u"NAME"_s, u"DIR"_s, u"SELECT_FOLDERSET"_s, u"SELECT_FOLDER"_s, u"SELECT_GOODSTURN"_s,
                                   u"LAST_BKTIME"_s}));
            if (c.rows >= 0) {
                EXPECT_EQ(ReadChecked(dir, count), c.rows);
            } else {
                EXPECT_GT(ReadChecked(dir, u"SELECT count(*) FROM sqlite_master"_s), 0);
            }
            Forget(u"XYZ"_s, dir);
        }
        // Random moments over the whole run, timed on one run that is not cut off.
        const auto start = Clock::now();
        EXPECT_FALSE(ChildProcess(c.work).Wait());
        const auto whole = Clock::now() - start;
        ASSERT_TRUE(Registered(u"XYZ"_s));
        Forget(u"XYZ"_s, dir);
        for (int run = 0; run < 6; ++run) {
            const auto delay = random.Below(whole);
            SCOPED_TRACE(delay.count());
            // A file of the person's in the folder before the make, and one put there after the kill.
            folder_.Write(u"restored/XYZ/mine.txt"_s, "before");
            ChildProcess child(c.work);
            std::this_thread::sleep_for(delay);
            child.Kill();
            folder_.Write(u"restored/XYZ/later.txt"_s, "after");
            expectSound(c.rows);
            Forget(u"XYZ"_s, dir);
        }
    }
}

TEST_F(CutOffWork, ARestoreKilledJustBeforeItsRegistrationKeepsTheRestoredData)
{
    const QString abc = MakeProject(u"ABC"_s, 3);
    const QString backup = folder_.File(u"backups/20260315093000_ABC"_s);
    QDir().mkpath(folder_.File(u"backups"_s));
    ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, abc, backup));
    const QString dir = folder_.File(u"restored/XYZ"_s);
    QDir().mkpath(dir);
    folder_.Write(u"restored/XYZ/mine.txt"_s, "the user's");

    ChildProcess child([&] {
        ClsAnkenData rec = Xyz(dir);
        static_cast<void>(Tavrel::RestoreBackupAsNewProject(backup, rec, u"ABC"_s, nullptr, [](const Tavrel::RestoreStep& copy) {
            const Tavrel::RestoreResult result = copy();
            if (result == Tavrel::RestoreResult::Done)
                ::kill(::getpid(), SIGKILL);
            return result;
        }));
    });
    ASSERT_TRUE(child.Wait()) << "the restore's copy failed";

    Tavrel::ClearCutOffLeftovers();
    EXPECT_FALSE(Registered(u"XYZ"_s));
    EXPECT_EQ(ReadChecked(dir, u"SELECT count(*) FROM probe"_s), 3) << "the restored database stays";
    EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/mine.txt"_s), u"the user's"_s);
    EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(dir));
    // It is a project folder like any other now: it can be registered as it stands.
    ClsAnkenData rec = Xyz(dir);
    EXPECT_TRUE(Tavrel::RefAnken(&rec));
    EXPECT_TRUE(Tavrel::OpenDataBase(dir + u"/tvpro.mdb"_s));
    EXPECT_TRUE(Tavrel::CloseDataBase());
}

// A second make of a folder whose make still runs is refused, however the folder is spelt:
// through a link to it or to its parent, it meets the same lock, and the first make's files stay.
TEST_F(CutOffWork, ASecondMakeOfAFolderBeingMadeIsRefusedThroughALinkToo)
{
    const QString dir = folder_.File(u"made/XYZ"_s);
    ASSERT_TRUE(QDir().mkpath(folder_.File(u"made"_s)));
    ASSERT_TRUE(QFile::link(folder_.File(u"made"_s), folder_.File(u"linked"_s)));
    Tavrel::NewProjectFolder first(dir);
    ASSERT_TRUE(first.Make());
    ASSERT_TRUE(QDir().exists(dir));
    ASSERT_TRUE(QFile::link(dir, folder_.File(u"xyz-link"_s)));
    const struct {
        const char* name;
        QString spelling;
    } cases[] = {
        {"as written", dir},
        {"with a trailing slash", dir + u'/'},
        {"through a link to its parent", folder_.File(u"linked/XYZ"_s)},
        {"through a link to it", folder_.File(u"xyz-link"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tavrel::NewProjectFolder second(c.spelling);
        UnicodeString reason;
        EXPECT_FALSE(second.Make(&reason));
        EXPECT_TRUE(reason.contains(u"別の在庫案件を作成中です"_s)) << reason.toStdString();
    }
    EXPECT_TRUE(QFile::exists(dir + u"/tvpro.mdb"_s)) << "the first make's database stays";
}

TEST_F(CutOffWork, TheNextStartRemovesOnlyWhatAKilledMakeWroteAndKeepsEverythingWhenItsNoteCannotBeRead)
{
    const QString abc = MakeProject(u"ABC"_s, 3);
    folder_.Write(u"projects/ABC/IMAGE/000/p.jpg"_s, "a photo of ABC's");
    const QString backup = folder_.File(u"backups/20260315093000_ABC"_s);
    QDir().mkpath(folder_.File(u"backups"_s));
    ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, abc, backup));
    const QString dir = folder_.File(u"restored/XYZ"_s);
    const QString note = dir + u'/' + QString::fromUtf16(Tavrel::kUnfinishedProjectNote);

    const auto makeAndKill = [&] {
        Tavrel::NewProjectFolder made(dir);
        if (made.Make())
            ::kill(::getpid(), SIGKILL);
    };
    // The backup's copy runs on while the child waits until the note names the backup's files,
    // and is killed then: the copy may have got anywhere, the registration nowhere.
    const auto restoreKilledInItsCopy = [&] {
        ClsAnkenData rec = Xyz(dir);
        static_cast<void>(Tavrel::RestoreBackupAsNewProject(backup, rec, u"ABC"_s, nullptr, [&](const Tavrel::RestoreStep& copy) {
            std::thread worker([&copy] { static_cast<void>(copy()); });
            const auto limit = Clock::now() + std::chrono::seconds(10);
            while (!testing_support::ReadUtf8Text(note).contains(u"item.dat"_s) && Clock::now() < limit)
                std::this_thread::yield();
            ::kill(::getpid(), SIGKILL);
            worker.join();
            return Tavrel::RestoreResult::CopyFailed;
        }));
    };
    // The backup's settings and photos copied, its database not yet.
    const auto copyCutOffBeforeTheDatabase = [&] {
        Tavrel::NewProjectFolder made(dir);
        TSDirectoryCL copier;
        if (made.Make() && made.NoteCopy(backup) && copier.CopyFileW(backup + u"/item.dat"_s, dir + u"/item.dat"_s) &&
            copier.DirectoryCopy(backup + u"/IMAGE"_s, dir + u"/IMAGE"_s))
            ::kill(::getpid(), SIGKILL);
    };
    const QString made = note + u".made"_s;
    // The database filled after the make, beside an earlier version's fingerprint: the line of
    // the file's bytes alone.
    const auto filledBesideAOneLineFingerprint = [&] {
        const QByteArray bytesLine = testing_support::ReadUtf8Text(made).section(u'\n', 0, 0).toLatin1();
        ASSERT_FALSE(bytesLine.isEmpty());
        RunOn(dir, u"CREATE TABLE probe(x INTEGER, filler BLOB)"_s);
        RunOn(dir, u"INSERT INTO probe VALUES (1, NULL), (2, NULL), (3, NULL)"_s);
        folder_.Write(u"restored/XYZ/"_s + QFileInfo(made).fileName(), bytesLine + '\n');
    };
    // A table the engine lists but cannot read, in a file of the size the make left: the
    // engine's check passes, the file's bytes differ, and what it holds cannot be compared.
    const auto holdingATableThatCannotBeRead = [&] {
        const qint64 size = QFileInfo(dir + u"/tvpro.mdb"_s).size();
        {
            const dao::ConnectionPtr db = dao::OpenConnection(dir + u"/tvpro.mdb"_s, false, ProjectKey());
            dao::RunOwn(db.get(), "PRAGMA writable_schema=ON");
            dao::RunOwn(db.get(), "INSERT INTO sqlite_master VALUES('table', 'unreadable', 'unreadable', 0, "
                                  "'CREATE TABLE unreadable(x)')");
        }
        ASSERT_EQ(QFileInfo(dir + u"/tvpro.mdb"_s).size(), size);
        ASSERT_GT(ReadChecked(dir, u"SELECT count(*) FROM sqlite_master"_s), 0) << "the engine's check passes";
        ASSERT_EQ(ReadChecked(dir, u"SELECT count(*) FROM unreadable"_s), -1);
    };
    enum class Outcome { Cleared, ClearedOrKeptWhole, KeptAsItWas, KeptWhole };
    const struct {
        const char* name;
        std::function<void()> work; // kills itself at the chosen moment
        std::optional<QByteArray> note; // what the note holds then; none: as the make left it
        std::function<void()> after; // what changes in the folder after the kill
        Outcome outcome;
    } cases[] = {
        {"a create killed after its make", makeAndKill, std::nullopt, {}, Outcome::Cleared},
        {"a restore's copy cut off before the backup's database", copyCutOffBeforeTheDatabase, std::nullopt, {}, Outcome::Cleared},
        {"a restore killed in its copy", restoreKilledInItsCopy, std::nullopt, {}, Outcome::ClearedOrKeptWhole},
        {"a note that cannot be understood", makeAndKill, QByteArray("\xff\xfe{\"added\": [\x01"), {}, Outcome::KeptAsItWas},
        {"a note cut to nothing", makeAndKill, QByteArray(), {}, Outcome::KeptAsItWas},
        {"an earlier version's note of what the folder held", makeAndKill, QByteArray("mine.txt\n"), {}, Outcome::KeptAsItWas},
        {"an earlier version's one-line fingerprint, the database filled since", makeAndKill, std::nullopt,
         filledBesideAOneLineFingerprint, Outcome::KeptWhole},
        {"a database whose content cannot be read", makeAndKill, std::nullopt, holdingATableThatCannotBeRead, Outcome::KeptWhole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forget(u"XYZ"_s, dir);
        folder_.Write(u"restored/XYZ/mine.txt"_s, "the person's, before the make");
        ASSERT_TRUE(ChildProcess(c.work).Wait()) << "the child's make failed";
        ASSERT_TRUE(Tavrel::IsUnfinishedProjectFolder(dir));
        if (c.note)
            folder_.Write(u"restored/XYZ/"_s + QString::fromUtf16(Tavrel::kUnfinishedProjectNote), *c.note);
        if (c.after) {
            c.after();
            if (HasFatalFailure())
                return;
        }
        // Put there by the person after the kill, beside the make's files and inside a folder it made.
        folder_.Write(u"restored/XYZ/later.txt"_s, "the person's, after the kill");
        folder_.Write(u"restored/XYZ/IMAGE/later.jpg"_s, "a photo of the person's");
        const QStringList left = EntriesUnder(dir);

        QStringList reasons;
        {
            const testing_support::ScopedSeam runLog(vcl::SetFailureLog, vcl::FailureLog([&](const QString& r) { reasons << r; }));
            Tavrel::ClearCutOffLeftovers();
        }
        EXPECT_FALSE(Registered(u"XYZ"_s));
        EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/mine.txt"_s), u"the person's, before the make"_s);
        EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/later.txt"_s), u"the person's, after the kill"_s);
        EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/IMAGE/later.jpg"_s), u"a photo of the person's"_s);
        const bool keptWhole = QFileInfo::exists(dir + u"/tvpro.mdb"_s);
        switch (c.outcome) {
        case Outcome::KeptAsItWas:
            EXPECT_EQ(EntriesUnder(dir), left) << "nothing removed";
            EXPECT_TRUE(Tavrel::IsUnfinishedProjectFolder(dir)) << "the note stays with the folder";
            ASSERT_EQ(reasons.size(), 1);
            EXPECT_TRUE(reasons[0].contains(dir)) << reasons[0].toStdString();
            break;
        case Outcome::KeptWhole: {
            EXPECT_TRUE(keptWhole);
            QStringList withoutNotes = left;
            withoutNotes.removeAll(QString::fromUtf16(Tavrel::kUnfinishedProjectNote));
            withoutNotes.removeAll(QFileInfo(made).fileName());
            EXPECT_EQ(EntriesUnder(dir), withoutNotes) << "nothing removed but the notes";
            EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(dir));
            ASSERT_EQ(reasons.size(), 1);
            EXPECT_TRUE(reasons[0].contains(dir)) << reasons[0].toStdString();
            break;
        }
        case Outcome::ClearedOrKeptWhole:
            if (keptWhole) {
                EXPECT_EQ(ReadChecked(dir, u"SELECT count(*) FROM probe"_s), 3) << "the restored data, whole";
                EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(dir));
                break;
            }
            [[fallthrough]];
        case Outcome::Cleared:
            EXPECT_FALSE(keptWhole);
            EXPECT_EQ(EntriesUnder(dir), QStringList({u"IMAGE"_s, u"IMAGE/later.jpg"_s, u"later.txt"_s, u"mine.txt"_s}))
                << "what the make wrote went, and the folder it made stays with the person's photo";
            break;
        }
    }
    Forget(u"XYZ"_s, dir);
    EXPECT_EQ(ReadChecked(abc, u"SELECT count(*) FROM probe"_s), 3) << "the other project is untouched";
}

TEST_F(CutOffWork, ACompactionKilledLeavesNothingTheNextStartKeepsOrABackupCopies)
{
    constexpr int kRows = 20000;
    const QString abc = MakeProject(u"ABC"_s, kRows);
    const QString path = abc + u"/tvpro.mdb"_s;
    const auto compactForever = [&] {
        for (;;)
            static_cast<void>(DB.CompactDataBase(path, Tavrel::GetProjectDBPassword())); // killed from outside
    };
    RandomMoments random;
    SCOPED_TRACE(random.Seed());
    int leftBehind = 0;
    // The chosen moment, the new file's first appearance, then random moments after it.
    for (int run = 0; run < 5; ++run) {
        const auto delay = run == 0 ? std::chrono::microseconds(0) : random.Below(std::chrono::milliseconds(200));
        SCOPED_TRACE(delay.count());
        ChildProcess child(compactForever);
        ASSERT_TRUE(child.WaitWhileRunning([&] { return !LeftBeside(abc).isEmpty(); }));
        std::this_thread::sleep_for(delay);
        ASSERT_TRUE(child.Kill());
        const QStringList left = LeftBeside(abc);
        leftBehind += left.isEmpty() ? 0 : 1;

        // A backup taken now copies the project's own files only.
        const QString target = folder_.File(u"backups/%1_ABC"_s.arg(20260315093000LL + run));
        QDir().mkpath(folder_.File(u"backups"_s));
        UnicodeString reason;
        ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, abc, target, &reason)) << reason.toStdString();
        EXPECT_EQ(LeftBeside(target), QStringList{});
        EXPECT_FALSE(QFileInfo::exists(target + u"/tvpro.mdb-journal"_s));
        EXPECT_EQ(ReadChecked(target, u"SELECT count(*) FROM probe"_s), kRows);

        Tavrel::ClearCutOffLeftovers();
        EXPECT_EQ(LeftBeside(abc), QStringList{});
        EXPECT_EQ(ReadChecked(abc, u"SELECT count(*) FROM probe"_s), kRows);
    }
    EXPECT_GT(leftBehind, 0) << "no kill caught a compaction's new file";
}

// A write killed before its commit leaves a hot journal: only a connection that may write can
// play it back.
void KillInsideAWrite(const QString& dir)
{
    ASSERT_TRUE(testing_support::KillInsideAWrite(dir + u"/tvpro.mdb"_s, ProjectKey(),
                                                  "UPDATE probe SET x = -1, filler = randomblob(400)"));
    EXPECT_THROW(dao::OpenConnection(dir + u"/tvpro.mdb"_s, true, ProjectKey()), Exception) << "the journal is hot";
}

TEST_F(CutOffWork, AfterAKillInsideAWriteTheBackupAndTheRestoreOverTheProjectGoThroughTheirDialogs)
{
    constexpr int kBackedUp = 3000;
    constexpr int kAdded = 5;
    const QString count = u"SELECT count(*) FROM probe WHERE x > 0"_s;
    const struct {
        const char* name;
        std::function<void()> press;
        QStringList boxes;
        QString checked; // the folder that must hold the data
        int rows;
    } cases[] = {
        {"backup",
         [] {
             ScriptedModal modal;
             modal.On<::TBackupAnkenForm>([](::TBackupAnkenForm& form) { form.OkBtn->click(); });
             ManageForm->BackupBtn->click();
         },
         {u"在庫案件のバックアップが完了しました。"_s}, folder_.File(u"backups/20260615103000_ABC"_s), kBackedUp + kAdded},
        {"restore over the project",
         [] {
             ScriptedModal modal;
             modal.On<::TRestoreForm>([](::TRestoreForm& form) {
                 form.BackupListView->SetItemIndex(0);
                 form.RewriteBtn->SetEnabled(true); // not offered to the person; pressed as the program would
                 form.RewriteBtn->click();
                 form.CancelBtn->click();
             });
             modal.On<TBackupRewriteForm>([](TBackupRewriteForm& form) { form.RewriteBtn->click(); });
             ManageForm->RestoreMenu->trigger();
         },
         {u"[2026/03/15 09:30:00]にバックアップした、案件記号[ABC]を案件記号[ABC]に復帰してよろしいですか。"_s,
          u"復帰先在庫案件[ABC]は復帰処理が完了しました。"_s},
         folder_.File(u"projects/ABC"_s), kBackedUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString abc = MakeProject(u"ABC"_s, kBackedUp);
        const QString backups = folder_.File(u"backups"_s);
        QDir(backups).removeRecursively();
        QDir().mkpath(backups);
        Tavrel::SaveBackupDir(backups);
        ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, abc, backups + u"/20260315093000_ABC"_s));
        RunOn(abc, u"INSERT INTO probe SELECT x + %1, filler FROM probe WHERE x <= %2"_s.arg(kBackedUp).arg(kAdded));
        ASSERT_NO_FATAL_FAILURE(KillInsideAWrite(abc));
        Tavrel::SetSelAnken(u"ABC"_s);
        ManageForm->DispAnkenList();

        ScriptedBoxes boxes;
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            boxes.Answer(i + 1 < c.boxes.size() ? vcl::IDYES : vcl::IDOK);
        c.press();
        QStringList shown;
        for (const auto& box : boxes.Shown())
            shown << box.text;
        EXPECT_EQ(shown.join(u'\n').toStdString(), c.boxes.join(u'\n').toStdString());
        EXPECT_EQ(Tavrel::CheckProjectData(c.checked).toStdString(), "");
        EXPECT_EQ(ReadChecked(c.checked, count), c.rows) << "what was committed last, nothing of the killed write";
        EXPECT_FALSE(dao::HasJournal(abc + u"/tvpro.mdb"_s));
        Forget(u"ABC"_s, abc);
    }
}

TEST_F(CutOffWork, AJournalThatCannotBePlayedBackIsNamedAsTheReasonOfTheBackupAndTheRestore)
{
    const QString abc = MakeProject(u"ABC"_s, 300);
    const QString backups = folder_.File(u"backups"_s);
    QDir().mkpath(backups);
    ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, abc, backups + u"/20260315093000_ABC"_s));
    ASSERT_NO_FATAL_FAILURE(KillInsideAWrite(abc));
    const testing_support::ReadOnlyMount readOnly(abc);
    SKIP_UNLESS_MOUNTED(readOnly);
    const QString why = u"データベース[%1]の中断された書き込み(tvpro.mdb-journal)を元に戻せません: "_s.arg(abc + u"/tvpro.mdb"_s);

    UnicodeString reason;
    EXPECT_FALSE(Tavrel::ItemBackup(u"ABC"_s, abc, backups + u"/20260315100000_ABC"_s, &reason));
    EXPECT_TRUE(reason.startsWith(why)) << reason.toStdString();
    EXPECT_TRUE(reason.contains(u"readonly"_s)) << reason.toStdString();

    reason.clear();
    EXPECT_EQ(Tavrel::RestoreBackupInto(backups + u"/20260315093000_ABC"_s, abc, u"ABC"_s, u"ABC"_s, std::nullopt, &reason),
              Tavrel::RestoreResult::CopyFailed);
    EXPECT_TRUE(reason.startsWith(why)) << reason.toStdString();
}

// A whole write killed anywhere in a project (the import's note, a thumbnail, a document in a
// folder of its own) or beside the settings leaves its temporary file; the next start removes
// it, and every file written before keeps what it held.
TEST_F(CutOffWork, TheNextStartRemovesTheTemporaryFilesOfWholeWritesKilledInAProjectOrBesideTheSettings)
{
    const QString abc = MakeProject(u"ABC"_s, 1);
    const QString settings = registry::CurrentStore().FilePath();
    ASSERT_TRUE(QFileInfo::exists(settings)) << "the projects' settings are stored";
    ASSERT_TRUE(QDir().mkpath(abc + u"/IMAGE/000"_s));
    ASSERT_TRUE(QDir().mkpath(abc + u"/書類/2026"_s));
    folder_.Write(u"projects/ABC/IMAGE/000/SI2026061510300018.jpg"_s, "the thumbnail");
    const QString targets[] = {abc + u'/' + QString::fromUtf16(Tavrel::kPendingPhotosNote),
                               abc + u"/IMAGE/000/SI2026061510300018.jpg"_s, abc + u"/書類/2026/見積書.pdf"_s, settings};
    std::vector<std::optional<QByteArray>> before;
    for (const QString& target : targets) {
        QFile file(target);
        before.push_back(file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt);
    }
    const auto temporaries = [&] {
        QStringList found;
        for (const QString& file : FilesUnder(abc) + FilesUnder(QFileInfo(settings).absolutePath()))
            if (vcl::IsWholeWriteTemporary(QFileInfo(file).fileName()))
                found << file;
        return found;
    };
    for (const QString& target : targets)
        EXPECT_TRUE(ChildProcess([&target] {
                        static_cast<void>(vcl::WriteFileWhole(target, [](QIODevice& device, QString&) {
                            device.write("half of it");
                            ::kill(::getpid(), SIGKILL);
                            return false;
                        }));
                    }).Wait())
            << target.toStdString();
    ASSERT_EQ(temporaries().size(), static_cast<qsizetype>(std::size(targets))) << "each write left its temporary";

    Tavrel::ClearCutOffLeftovers();
    EXPECT_EQ(temporaries(), QStringList());
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        SCOPED_TRACE(targets[i].toStdString());
        QFile file(targets[i]);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt, before[i]);
    }
}

class CutOffImport : public CutOffWork {
protected:
    void SetUp() override
    {
        CutOffWork::SetUp();
        abc_ = MakeProject(u"ABC"_s, 1);
        QDir().mkpath(folder_.File(u"csv"_s));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(folder_.File(u"csv/p.png"_s)));
        for (int i = 0; i < kRows; ++i)
            rows_.push_back({u"G%1"_s.arg(i), u"p.png"_s});
    }

    // The goods master import of every row, each naming the photo, on the project opened as
    // the program opens it.
    void Import() const
    {
        ClsAnkenData rec;
        ASSERT_TRUE(Registered(u"ABC"_s, &rec));
        SelectAnken = &rec;
        ASSERT_TRUE(Tavrel::OpenDataBase(abc_ + u"/tvpro.mdb"_s));
        static_cast<void>(Tavrel::ImportGoodsMasterRows({{dfGoodsID, 0, u"商品ID"_s}, {dfPhoto1, 1, u"写真１"_s}}, rows_,
                                                        folder_.File(u"csv"_s)));
        static_cast<void>(Tavrel::CloseDataBase()); // the process ends here
        SelectAnken = nullptr;
    }

    // The photos in the project and those its goods master names.
    QStringList Photos() const
    {
        QStringList photos;
        for (const QString& file : FilesUnder(abc_ + u"/IMAGE"_s))
            if (!QFileInfo(file).fileName().startsWith(u"SI"_s))
                photos << file;
        return photos;
    }
    // The temporary files of whole writes anywhere in the project (photos, the import's note).
    QStringList Temporaries() const
    {
        QStringList found;
        for (const QString& file : FilesUnder(abc_))
            if (vcl::IsWholeWriteTemporary(QFileInfo(file).fileName()))
                found << file;
        return found;
    }
    QStringList Named() const
    {
        QStringList named;
        const dao::ConnectionPtr db = dao::OpenConnection(abc_ + u"/tvpro.mdb"_s, true, ProjectKey());
        const dao::StatementPtr read =
            dao::PrepareSingle(db.get(), u"SELECT 写真１ FROM 商品マスタ WHERE 写真１ IS NOT NULL AND 写真１ <> ''"_s);
        while (sqlite3_step(read.get()) == SQLITE_ROW)
            named << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0))).replace(u'\\', u'/');
        named.sort();
        return named;
    }

    static constexpr int kRows = 300;
    QString abc_;
    std::vector<std::vector<UnicodeString>> rows_;
};

TEST_F(CutOffImport, PhotosOfAnImportKilledAtChosenAndRandomMomentsGoWhenNoRowNamesThem)
{
    RandomMoments random;
    SCOPED_TRACE(random.Seed());
    const auto start = Clock::now();
    EXPECT_FALSE(ChildProcess([&] { Import(); }).Wait());
    const auto whole = Clock::now() - start;
    ASSERT_EQ(Named().size(), static_cast<qsizetype>(kRows)) << "a whole import names every photo";
    ASSERT_EQ(Photos(), Named());
    // Killed between the commit and the note's removal: the photos rows name stay, a photo
    // noted but named by none goes.
    {
        QFile::copy(abc_ + u"/IMAGE/"_s + Photos().front(), abc_ + u"/IMAGE/000/orphan.png"_s);
        QStringList refs = Named();
        refs << u"000/orphan.png"_s;
        folder_.Write(u"projects/ABC/"_s + QString::fromUtf16(Tavrel::kPendingPhotosNote),
                      refs.join(u'\n').replace(u'/', u'\\').toUtf8() + '\n');
        Tavrel::ClearCutOffLeftovers();
        EXPECT_EQ(Photos(), Named());
        EXPECT_EQ(Named().size(), static_cast<qsizetype>(kRows));
    }
    RunOn(abc_, u"DELETE FROM 商品マスタ"_s);
    QDir(abc_ + u"/IMAGE"_s).removeRecursively();

    int caught = 0;
    for (int run = 0; run < 6; ++run) {
        // The chosen moment: twenty files stored for rows not committed yet, one of them the
        // temporary file of a photo's write, the import stopped while it is there.
        const bool chosen = run == 0;
        SCOPED_TRACE(chosen ? "twenty files in, a photo's write under way" : "random");
        ChildProcess child([&] { Import(); });
        if (chosen) {
            // Looked at again once the import stands still: a photo written meanwhile has
            // taken its name, and the import goes on to the next.
            ASSERT_TRUE(child.WaitWhileRunning([&] {
                if (Photos().size() < 20 || Temporaries().isEmpty() || !child.Stop())
                    return false;
                if (!Temporaries().isEmpty())
                    return true;
                child.GoOn();
                return false;
            }));
        } else {
            std::this_thread::sleep_for(random.Below(whole));
        }
        const bool killed = child.Kill();
        caught += killed && Photos() != Named() ? 1 : 0;
        if (chosen) {
            ASSERT_FALSE(Temporaries().isEmpty()) << "killed inside a photo's write";
        }

        Tavrel::ClearCutOffLeftovers();
        EXPECT_EQ(Temporaries(), QStringList()) << "no temporary file stays";
        EXPECT_EQ(Photos(), Named()) << "every photo is named by a row and every named photo is there";
        EXPECT_FALSE(QFileInfo::exists(abc_ + u'/' + QString::fromUtf16(Tavrel::kPendingPhotosNote)));
        RunOn(abc_, u"DELETE FROM 商品マスタ"_s);
        QDir(abc_ + u"/IMAGE"_s).removeRecursively();
    }
    EXPECT_GT(caught, 0) << "no kill left a photo that no row names";
}

} // namespace cutoff_testing
