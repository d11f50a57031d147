// The backup command of the project window: the target named by the time, the copy of the
// project with its settings in "item.dat", the refusals and failures that leave no backup.
#include "app/BackupAnkenFrm.h"
#include "app/BackupFolderFrm.h"
#include "app/ItemBackup.h"
#include "app/ManageFrm.h"
#include "app/RestoreSteps.h"
#include "foundation/backup/StagedBackup.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/AnkenRecords.h"
#include "model/BackupAge.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Statement.h"
#include "platform/registry/RegistryIniFile.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <sqlcipher/sqlite3.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using testing_support::TempFolder;

AnsiString Key() { return ToNarrowString(Tavrel::GetProjectDBPassword()); }

QString ItemsKey(const QString& symbol) { return QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + symbol; }

// Named after the dialog it tests; inside this file it stands for the fixture.
class TBackupAnkenForm : public testing_support::ProjectWindowFixture {
protected:
    void SetUp() override
    {
        ProjectWindowFixture::SetUp();
        // The fixture puts the real clock back when the test ends.
        vcl::SetNowForTesting(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 0)));
    }

    // A project made from the template as the create command makes it, with a picture and
    // a print setting in a subkey of its section; selected in the project window.
    QString MakeProject(const QString& symbol)
    {
        const QString dir = AddTemplateProject(folder_.File(u"projects"_s), symbol, u"本店 "_s + symbol);
        QDir(dir).mkpath(u"IMAGE/001"_s);
        QFile photo(QDir(dir).filePath(u"IMAGE/001/写真.jpg"_s));
        EXPECT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write("photo bytes");
        TRegistryIniFile section(ItemsKey(symbol));
        section.WriteString(u"SPRINTITEMS", u"品番", u"1,85");
        Tavrel::SetSelAnken(symbol);
        ManageForm->DispAnkenList();
        return dir;
    }

    static double LastBackupOf(const QString& symbol)
    {
        std::vector<ClsAnkenData> list;
        EXPECT_TRUE(Tavrel::GetAnkenList(list));
        for (const ClsAnkenData& rec : list)
            if (rec.symbol == symbol)
                return rec.LAST_BKTIME;
        return -1;
    }

    // A database larger than a small disk of 1 MB: the photos fit, the database does not.
    static void GrowPastTheSmallDisk(const QString& project)
    {
        const dao::ConnectionPtr db = dao::OpenConnection(project + u"/tvpro.mdb"_s, false, Key());
        dao::RunOwn(db.get(), "CREATE TABLE probe(filler BLOB)");
        dao::RunOwn(db.get(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                              "INSERT INTO probe SELECT randomblob(1000) FROM n");
    }

    // Presses バックアップ with the dialog answered by `script`; the dialog's result.
    static int Backup(const std::function<void(::TBackupAnkenForm&)>& script)
    {
        int result = mrNone;
        ScriptedModal modal;
        modal.On<::TBackupAnkenForm>([&](::TBackupAnkenForm& form) {
            script(form);
            result = form.ModalResult();
        });
        ManageForm->BackupBtn->click();
        EXPECT_EQ(modal.Shown(), std::vector<QString>{u"TBackupAnkenForm"_s});
        return result;
    }

    // Presses 実行, then ｷｬﾝｾﾙ in the dialog that stayed open: the one box 実行 gave, each of
    // its steps named in the test's failures.
    static std::optional<testing_support::RecordedBox> RefusedBackup()
    {
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        const int result = Backup([&](::TBackupAnkenForm& form) {
            form.OkBtn->click();
            EXPECT_TRUE(form.CopingLbl->Caption().isEmpty());
            form.CancelBtn->click();
        });
        EXPECT_EQ(result, mrCancel) << "the dialog stayed open after the failure";
        EXPECT_EQ(boxes.Shown().size(), 1u);
        if (boxes.Shown().size() != 1u)
            return std::nullopt;
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        return boxes.Last();
    }

    TempFolder folder_;
    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
};

TEST_F(TBackupAnkenForm, ABackupIsNamedByItsTimeAndHoldsTheProjectAndItsSettings)
{
    const QString project = MakeProject(u"ABC"_s);
    const QString backups = folder_.File(u"back ups/tv backup"_s);
    ASSERT_TRUE(QDir().mkpath(backups));
    Tavrel::SaveBackupDir(backups);
    const QString target = backups + u"/20260315093000_ABC"_s;

    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    const int result = Backup([&](::TBackupAnkenForm& form) {
        EXPECT_EQ(form.Caption(), u"在庫案件バックアップ"_s);
        EXPECT_EQ(form.SymbolEdit->Text(), u"ABC"_s);
        EXPECT_EQ(form.NameEdit->Text(), u"本店 ABC"_s);
        EXPECT_EQ(form.PrjPosEdit->Text(), target);
        EXPECT_TRUE(form.CancelBtn->hasFocus());
        form.OkBtn->click();
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, u"在庫案件のバックアップが完了しました。"_s);

    EXPECT_EQ(QFile(target + u"/IMAGE/001/写真.jpg"_s).size(), 11);
    EXPECT_FALSE(QFileInfo::exists(target + u"/tvpro.ldb"_s));
    {
        const dao::ConnectionPtr copy = dao::OpenConnection(target + u"/tvpro.mdb"_s, true, Key());
        const dao::StatementPtr st = dao::PrepareSingle(copy.get(), u"PRAGMA integrity_check"_s);
        ASSERT_EQ(sqlite3_step(st.get()), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)), "ok");
    }
    const QString dat = testing_support::ReadUtf8Text(target + u"/item.dat"_s);
    EXPECT_TRUE(dat.contains(u"\\Items\\ABC]"_s, Qt::CaseInsensitive)) << dat.toStdString();
    EXPECT_TRUE(dat.contains(u"\\Items\\ABC\\SPRINTITEMS]"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(dat.contains(u"\"品番\"=\"1,85\""_s));
    EXPECT_TRUE(dat.contains(u"\"NAME\"=\"本店 ABC\""_s));
    EXPECT_TRUE(QFileInfo::exists(project + u"/tvpro.mdb"_s)) << "the project stays as it was";

    EXPECT_EQ(Tavrel::LoadBackupDir(), backups);
    EXPECT_EQ(Tavrel::SerialToDateTime(LastBackupOf(u"ABC"_s)), QDateTime(QDate(2026, 3, 15), QTime(9, 30, 0)));
    const int row = RowOf(u"ABC"_s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(ManageForm->StocksListViewItemLook(row).Date, u"2026/03/15"_s);
}

TEST_F(TBackupAnkenForm, AFailedCopyOrExportLeavesNoTargetAndNoNewTime)
{
    const QString backups = folder_.File(u"backups"_s);
    ASSERT_TRUE(QDir().mkpath(backups));
    Tavrel::SaveBackupDir(backups);
    const struct {
        const char* name;
        std::function<void(const QString& project)> spoil;
    } cases[] = {
        // The settings cannot be written where the project holds a folder of that name.
        {"export", [](const QString& project) { QDir(project).mkpath(u"item.dat/inside"_s); }},
        {"copy", [](const QString& project) { QFile::remove(project + u"/tvpro.mdb"_s); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString symbol = u"P%1"_s.arg(++n);
        c.spoil(MakeProject(symbol));
        const std::optional<testing_support::RecordedBox> box = RefusedBackup();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text,
                  u"在庫案件のバックアップ(データファイルコピー)に失敗しました。残り容量や書き込み権限などをチェックしてください。"_s);
        EXPECT_FALSE(box->details.isEmpty()) << "the box names the reason";
        EXPECT_FALSE(QFileInfo::exists(backups + u"/20260315093000_"_s + symbol));
        EXPECT_EQ(QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << "nor under its working name";
        EXPECT_EQ(LastBackupOf(symbol), 0.0);
    }
}

TEST_F(TBackupAnkenForm, ATargetThatCannotBeMadeKeepsTheDialogOpen)
{
    MakeProject(u"ABC"_s);
    const QString missing = folder_.File(u"no/such"_s);
    Tavrel::SaveBackupDir(missing);
    const QString target = missing + u"/20260315093000_ABC"_s;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
    const int result = Backup([&](::TBackupAnkenForm& form) {
        form.OkBtn->click();
        form.CancelBtn->click();
    });
    EXPECT_EQ(result, mrCancel);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text,
              u"指定されたバックアップ先ディレクトリ[%1]が存在しません、バックアップフォルダを正しく設定してください。"_s.arg(missing));
    EXPECT_EQ(boxes.Shown()[1].text,
              u"在庫案件データのバックアップ先ディレクトリ[%1]の作成に失敗しました。\n不正なパスが指定されています。"_s.arg(target));
    EXPECT_EQ(LastBackupOf(u"ABC"_s), 0.0);
    EXPECT_EQ(Tavrel::LoadBackupDir(), missing);
}

// A backup folder inside a project's folder would take in its own unfinished copy until the
// path grew too long: refused where it is chosen and at the backup, for every registered
// project, before anything is made.
TEST_F(TBackupAnkenForm, ABackupFolderInsideAProjectIsRefusedWhereItIsChosenAndAtTheBackup)
{
    const QString xyz = MakeProject(u"XYZ"_s);
    const QString abc = MakeProject(u"ABC"_s); // selected
    const QString backups = folder_.File(u"backups"_s);
    ASSERT_TRUE(QDir().mkpath(backups));
    Tavrel::SaveBackupDir(backups);
    const QString inside = u"バックアップフォルダ[%1]は、在庫案件[%2]のディレクトリ[%3]の中にあります。\n"
                           u"バックアップフォルダを在庫案件のディレクトリの外に設定してください。"_s;
    const QString same = u"バックアップフォルダ[%1]は、在庫案件[%2]のディレクトリ[%3]です。\n"
                         u"バックアップフォルダを在庫案件のディレクトリの外に設定してください。"_s;
    // A link out of the project followed by a step back: the system takes the step from where
    // the link leads, inside the project.
    const QString outside = folder_.File(u"outside"_s);
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(abc + u"/IMAGE/001"_s, outside + u"/link"_s));
    const struct {
        const char* name;
        QString folder;
        QString box;
    } chosen[] = {
        {"a link into the project, then a step back", outside + u"/link/.."_s,
         inside.arg(outside + u"/link/.."_s, u"ABC"_s, abc)},
        {"a missing folder inside the project not selected", xyz + u"/backups"_s, inside.arg(xyz + u"/backups"_s, u"XYZ"_s, xyz)},
        {"a folder inside, with a step back", abc + u"/IMAGE/../IMAGE"_s, inside.arg(abc + u"/IMAGE/../IMAGE"_s, u"ABC"_s, abc)},
        {"the project's folder itself", abc, same.arg(abc, u"ABC"_s, abc)},
    };
    for (const auto& c : chosen) {
        SCOPED_TRACE(c.name);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        int result = mrNone;
        ScriptedModal modal;
        modal.On<::TBackupFolderForm>([&](::TBackupFolderForm& form) {
            form.PrjPosEdit->SetText(c.folder);
            form.OkBtn->click();
            result = form.ModalResult();
            form.CancelBtn->click();
        });
        ManageForm->BackupFolderBtn->click();
        EXPECT_EQ(result, mrNone) << "the dialog stays open";
        ASSERT_EQ(boxes.Shown().size(), 1u) << "no question about making it";
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(Tavrel::LoadBackupDir(), backups);
    }
    EXPECT_FALSE(QFileInfo::exists(xyz + u"/backups"_s)) << "nothing made";
    EXPECT_FALSE(QFileInfo::exists(abc + u"/IMAGE/@TEST"_s));

    // A folder saved before it was refused: a backup makes nothing in it, of the project it lies
    // in or of another one (the folder serves every project, and the backup would travel in
    // ABC's own backups and restores).
    const QString old = abc + u"/backups"_s;
    ASSERT_TRUE(QDir().mkpath(old));
    Tavrel::SaveBackupDir(old);
    for (const QString& symbol : {u"ABC"_s, u"XYZ"_s}) {
        SCOPED_TRACE(symbol.toStdString());
        Tavrel::SetSelAnken(symbol);
        ManageForm->DispAnkenList();
        const std::optional<testing_support::RecordedBox> box = RefusedBackup();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, inside.arg(old, u"ABC"_s, abc));
        EXPECT_EQ(QDir(old).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(LastBackupOf(symbol), 0.0);
        EXPECT_EQ(Tavrel::LoadBackupDir(), old);
    }
}

// The folders under `root`, each as a path relative to it, sorted.
QStringList FoldersUnder(const QString& root)
{
    QStringList folders;
    QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(root).relativeFilePath(it.next());
    folders.sort();
    return folders;
}

// Whatever road brings a target inside the project to the copy, the copy takes the project in
// once and leaves out its own unfinished copy, which would grow inside itself.
TEST_F(TBackupAnkenForm, ABackupInsideItsProjectCopiesTheProjectOnceAndNotItself)
{
    const QString project = MakeProject(u"ABC"_s);
    ASSERT_TRUE(QDir().mkpath(project + u"/backups"_s));
    const QStringList folders = FoldersUnder(project);
    const QString target = project + u"/backups/20260315093000_ABC"_s;
    UnicodeString reason;
    ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, project, target, &reason)) << reason.toStdString();
    EXPECT_EQ(FoldersUnder(target), folders);
    EXPECT_EQ(QFile(target + u"/IMAGE/001/写真.jpg"_s).size(), 11);
    EXPECT_EQ(Tavrel::CheckProjectData(target, project), UnicodeString());
    EXPECT_TRUE(QFileInfo::exists(target + u"/item.dat"_s));
}

TEST_F(TBackupAnkenForm, WithoutASelectedProjectTheCommandAsksForOne)
{
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    ManageForm->BackupMenu->trigger();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, u"在庫案件を選択してください"_s);
}

// Writes batches of rows, each in its own transaction, until stopped.
class Writer {
public:
    explicit Writer(const QString& path) : db_(dao::OpenConnection(path, false, Key())) {}
    ~Writer() { Stop(); }
    void Start()
    {
        thread_ = std::thread([this] {
            for (int batch = 0; !stop_; ++batch) {
                try {
                    dao::RunOwn(db_.get(), "BEGIN IMMEDIATE");
                    for (int i = 0; i < 10; ++i)
                        dao::RunOwn(db_.get(), u"INSERT INTO probe(batch, filler) VALUES(%1, randomblob(500))"_s.arg(batch).toUtf8().constData());
                    dao::RunOwn(db_.get(), "COMMIT");
                    ++batches_;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                } catch (const std::exception&) {
                    ++failures_;
                    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
                }
            }
        });
    }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    sqlite3* Db() const { return db_.get(); }
    int Batches() const { return batches_; }
    int Failures() const { return failures_; }

private:
    dao::ConnectionPtr db_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> batches_{0};
    std::atomic<int> failures_{0};
};

TEST_F(TBackupAnkenForm, TheCopyOpensWithTheKeyWhileAnotherConnectionWrites)
{
    const QString project = MakeProject(u"ABC"_s);
    Writer writer(project + u"/tvpro.mdb"_s);
    dao::RunOwn(writer.Db(), "CREATE TABLE probe(batch INTEGER, filler BLOB)");
    dao::RunOwn(writer.Db(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                             "INSERT INTO probe(batch, filler) SELECT -1, randomblob(1000) FROM n");
    const QString target = folder_.File(u"backups/20260315093000_ABC"_s);
    writer.Start();
    UnicodeString reason;
    const bool done = Tavrel::ItemBackup(u"ABC"_s, project, target, &reason);
    writer.Stop();
    ASSERT_TRUE(done) << reason.toStdString();
    EXPECT_EQ(writer.Failures(), 0);
    EXPECT_GT(writer.Batches(), 0);

    EXPECT_ANY_THROW(dao::OpenConnection(target + u"/tvpro.mdb"_s, true, std::nullopt)) << "never in the clear";
    const dao::ConnectionPtr copy = dao::OpenConnection(target + u"/tvpro.mdb"_s, true, Key());
    const dao::StatementPtr st = dao::PrepareSingle(copy.get(), u"SELECT batch, count(*) FROM probe GROUP BY batch"_s);
    int groups = 0;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        ++groups;
        EXPECT_EQ(sqlite3_column_int(st.get(), 1), sqlite3_column_int(st.get(), 0) < 0 ? 2000 : 10) << "whole batches only";
    }
    EXPECT_GE(groups, 1);
    EXPECT_FALSE(QFileInfo::exists(target + u"/tvpro.mdb-journal"_s));
    EXPECT_TRUE(QFileInfo::exists(target + u"/item.dat"_s));
}

TEST_F(TBackupAnkenForm, ABackupKilledHalfWayIsNeverListedAndTheNextBackupClearsIt)
{
    const QString project = MakeProject(u"ABC"_s);
    // Enough photos and rows that a kill lands in the middle of the copy.
    for (int i = 0; i < 150; ++i)
        folder_.Write(u"projects/ABC/IMAGE/001/p%1.jpg"_s.arg(i), QByteArray(16 * 1024, static_cast<char>('a' + i % 26)));
    {
        const dao::ConnectionPtr db = dao::OpenConnection(project + u"/tvpro.mdb"_s, false, Key());
        dao::RunOwn(db.get(), "CREATE TABLE probe(filler BLOB)");
        dao::RunOwn(db.get(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                              "INSERT INTO probe SELECT randomblob(1000) FROM n");
    }
    const QString backups = folder_.File(u"backups"_s);
    QDir().mkpath(backups);
    const int delaysMs[] = {0, 2, 5, 10, 20, 40};
    for (int i = 0; i < static_cast<int>(std::size(delaysMs)); ++i) {
        SCOPED_TRACE(delaysMs[i]);
        const QString target = backups + u"/2026031509300%1_ABC"_s.arg(i);
        // Made first, as the dialog makes it to see that the backup can be made.
        ASSERT_TRUE(QDir().mkdir(backup::StagedBackupFolder(target)));
        testing_support::ChildProcess child([&] { Tavrel::ItemBackup(u"ABC"_s, project, target); });
        std::this_thread::sleep_for(std::chrono::milliseconds(delaysMs[i]));
        const bool killed = child.Kill();
        // Whatever is listed is a whole backup: the database that checks, its photos and its settings.
        for (const Tavrel::BackupEntry& entry : Tavrel::ListBackupEntries(backups)) {
            const QString dir = backups + u'/' + entry.Name;
            EXPECT_EQ(Tavrel::CheckProjectData(dir, project), UnicodeString()) << entry.Name.toStdString();
            EXPECT_TRUE(QFileInfo::exists(dir + u"/item.dat"_s)) << entry.Name.toStdString();
        }
        if (killed) {
            EXPECT_FALSE(QFileInfo::exists(target)) << "killed before it was whole";
        }
    }
    // The next backup clears what the killed ones left.
    UnicodeString reason;
    ASSERT_TRUE(Tavrel::ItemBackup(u"ABC"_s, project, backups + u"/20260315100000_ABC"_s, &reason)) << reason.toStdString();
    const QStringList left = QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : left)
        EXPECT_TRUE(Tavrel::ParseBackupName(name).has_value()) << name.toStdString() << " is left over";
}

TEST_F(TBackupAnkenForm, ABackupOntoAFullDiskSaysWhyAndLeavesNothing)
{
    testing_support::SmallDisk disk(u"1m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    const QString project = MakeProject(u"ABC"_s);
    GrowPastTheSmallDisk(project);
    UnicodeString reason;
    EXPECT_FALSE(Tavrel::ItemBackup(u"ABC"_s, project, disk.File(u"20260315093000_ABC"_s), &reason));
    EXPECT_FALSE(reason.contains(u"not an error"_s)) << reason.toStdString();
    EXPECT_TRUE(reason.contains(vcl::SystemErrorText(ENOSPC)) || reason.contains(u"disk is full"_s)) << reason.toStdString();
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// From the project window no run log is open: the box itself names the system's reason.
TEST_F(TBackupAnkenForm, ABackupOntoAFullDiskFromTheProjectWindowNamesTheCauseInItsBox)
{
    testing_support::SmallDisk disk(u"1m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    GrowPastTheSmallDisk(MakeProject(u"ABC"_s));
    Tavrel::SaveBackupDir(disk.Path());
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    Backup([&](::TBackupAnkenForm& form) {
        form.OkBtn->click();
        form.CancelBtn->click();
    });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text,
              u"在庫案件のバックアップ(データファイルコピー)に失敗しました。残り容量や書き込み権限などをチェックしてください。"_s);
    const QString details = boxes.Last().details;
    EXPECT_TRUE(details.contains(vcl::SystemErrorText(ENOSPC)) || details.contains(u"disk is full"_s)) << details.toStdString();
    EXPECT_EQ(LastBackupOf(u"ABC"_s), 0.0);
}

} // namespace
