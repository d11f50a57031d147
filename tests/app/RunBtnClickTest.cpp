// The project window's open command, pressed through its real button on a project made from
// the template: folder checks, the start-up backup, the main window's run and the end of the
// program after a failed start. Programs, desktop openings, boxes and forms go through seams.
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "app/ResistFrm.h"
#include "foundation/backup/StagedBackup.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/ErrorEnd.h"
#include "model/Globals.h"
#include "model/TavrelSettings.h"
#include "model/UserPassword.h"
#include "platform/shell/OpenUrl.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/WholeFile.h"
#include "tests/app/ProjectOpenFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/SmallDisk.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <optional>

#include <unistd.h>

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// The last box of a failed start. Both failed-start tests compare it whole, so a change of wording
// in the program has to be made here as well.
const QString kFailedStart = QStringLiteral("Tavrelの起動に失敗しました。\n次回起動時に「在庫案件復帰」を起動します。\n必要な場合は「在庫案件復帰」から過去データを復帰させて下さい。\nTavrelを終了します。");

// The open command with the programs it starts and the folders it opens on the desktop
// recorded instead.
class RunBtnClick : public testing_support::ProjectOpenFixture {
protected:
    // The base SetUp goes first because ManageForm is used straight after it. ABC's row is then
    // selected, since the command works on the project selected in the list; a test that rebuilds
    // the list has to select the row again.
    void SetUp() override
    {
        ProjectOpenFixture::SetUp();
        ManageForm->show();
        ManageForm->StocksListView->SetItemIndex(RowOf(QStringLiteral("ABC")));
    }

    // Presses the button inside the application's event loop, as a person does, and runs
    // the loop until the command has returned; true when the command asked the application
    // to quit.
    static bool PressRunInTheLoop()
    {
        // The watch is in place before the loop starts, so a quit request made at any point of the
        // command is seen.
        QuitWatch watch;
        // A zero timer fires only once exec() is running, which puts the click inside the loop.
        // click() is synchronous, so the line after it is reached when the command has returned.
        QTimer::singleShot(0, [] {
            ManageForm->RunBtn->click();
            // exit() leaves the loop without sending a Quit event, so this call does not set the
            // watch's flag. A true result therefore comes from the command itself.
            QApplication::exit(0); // the loop ends here in any case
        });
        QApplication::exec();
        return watch.asked;
    }

    // Whether the application was asked to quit while it lives.
    struct QuitWatch : QObject {
        // A filter on the application object sees the events of the other objects in its thread
        // too, which is why eventFilter also compares the receiver.
        QuitWatch() { qApp->installEventFilter(this); }
        ~QuitWatch() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == qApp && event->type() == QEvent::Quit)
                asked = true;
            // False lets the event travel on, so watching does not swallow the quit request.
            return false;
        }
        bool asked = false;
    };

    // Both lists are declared before the seams whose functions append to them. Members are
    // destroyed in reverse order, so the lists outlive the seams.
    std::vector<shell::StartRequest> starts_;
    std::vector<QUrl> opened_;
    // The request is recorded and true is returned, so the command goes on as after a successful
    // start while no process is launched.
    ScopedSeam<shell::ProgramStarter> starter_{shell::SetProgramStarter, [this](const shell::StartRequest& request) {
                                                   starts_.push_back(request);
                                                   return true;
                                               }};
    ScopedSeam<shell::UrlOpener> opener_{shell::SetUrlOpener, [this](const QUrl& url) {
                                             opened_.push_back(url);
                                             return true;
                                         }};
};

// Runs one table of folder pairs through the button. Each row registers ABC with its project
// folder, saves its backup folder, clicks, and expects exactly one error box, no open database, no
// error flag and no started program.
TEST_F(RunBtnClick, EachFolderRefusalShowsItsBoxAndLeavesTheProjectWindowAsItWas)
{
    const QString home = QDir::homePath();
    // The Dropbox folders really exist, so their refusal comes from where they lie and not from a
    // missing path.
    QDir().mkpath(home + QStringLiteral("/Dropbox/案件"));
    QDir().mkpath(home + QStringLiteral("/Dropbox/backup"));
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString project = Project().Folder();
    // This path is not created. It serves as the missing project folder in one row and as the
    // missing backup folder in another.
    const QString noFolder = BackupFolder() + QStringLiteral("/missing");
    // Root may write anywhere; /proc refuses a new file to anyone.
    QString readOnly = BackupFolder() + QStringLiteral("/readonly");
    QDir().mkpath(readOnly);
    // Read and search permission without write: the folder exists and can be listed, but a new
    // file in it is refused to an ordinary user.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    if (::geteuid() == 0)
        readOnly = QStringLiteral("/proc");

    // Created for the same reason as the online folders: a missing folder would give the
    // write-test box instead of the one naming the project around it.
    const QString insideProject = project + QStringLiteral("/backups");
    QDir().mkpath(insideProject);
    // A backup folder saved inside another project before such a folder was refused.
    const testing_support::TempFolder otherProject;
    const QString insideOther = otherProject.File(QStringLiteral("backups"));
    QDir().mkpath(insideOther);
    // Shared by the missing and the read-only backup folder, which the user sees as the same
    // problem: the folder cannot be written.
    const QString probeBox = QStringLiteral("バックアップフォルダが正しく設定されていません。\n「バックアップフォルダ」ボタンをクリックして、\n書き込み可能なフォルダを設定してください。");
    const struct {
        const char* name;
        QString projectFolder;
        QString backupFolder;
        QString box;
        bool desktop; // the project folder is opened on the desktop
    } cases[] = {
        {"project in a system folder", QStringLiteral("/usr/share"), BackupFolder(),
         QStringLiteral("フォルダ[/usr/share]は/usrなどのシステムフォルダです。\n在庫管理の実行を行う事は出来ません。\n在庫案件フォルダをローカルハードディスク上にコピーしてください。\n処理を中止します。"),
         true},
        {"project in online storage", home + QStringLiteral("/Dropbox/案件"), BackupFolder(),
         QStringLiteral("フォルダ[%1]はオンラインストレージなどの対象フォルダです。\n在庫管理の実行を行う事は出来ません。\n在庫案件フォルダをローカルハードディスク上にコピーしてください。\n処理を中止します。")
             .arg(home + QStringLiteral("/Dropbox/案件")),
         true},
        {"project folder missing", noFolder, BackupFolder(),
         QStringLiteral("フォルダ[%1]はフォルダで無いか、存在しないパスです。\n在庫管理の実行を行う事は出来ません。\n処理を中止します。").arg(noFolder),
         false},
        {"backup folder missing", project, noFolder, probeBox, false},
        {"backup folder read-only", project, readOnly, probeBox, false},
        {"backup folder is the program's", project, programFolder,
         QStringLiteral("フォルダ[%1]は/usrなどのシステムフォルダです。\n在庫管理の実行を行う事は出来ません。\nバックアップフォルダをローカルハードディスク上に設定してください。\n処理を中止します。")
             .arg(programFolder),
         true},
        {"backup folder in online storage", project, home + QStringLiteral("/Dropbox/backup"),
         QStringLiteral("フォルダ[%1]はオンラインストレージなどの対象フォルダです。\n在庫管理の実行を行う事は出来ません。\nバックアップフォルダをローカルハードディスク上に設定してください。\n処理を中止します。")
             .arg(home + QStringLiteral("/Dropbox/backup")),
         true},
        {"backup folder inside the project", project, insideProject,
         QStringLiteral("バックアップフォルダ[%1]は、在庫案件[ABC]のディレクトリ[%2]の中にあります。\nバックアップフォルダを在庫案件のディレクトリの外に設定してください。")
             .arg(insideProject, project),
         false},
        {"backup folder inside another project", project, insideOther,
         QStringLiteral("バックアップフォルダ[%1]は、在庫案件[XYZ]のディレクトリ[%2]の中にあります。\nバックアップフォルダを在庫案件のディレクトリの外に設定してください。")
             .arg(insideOther, otherProject.Path()),
         false},
    };
    CloseProject();
    // XYZ stays registered through the whole loop. The last row depends on it, as its box names
    // XYZ and that project's folder although ABC is the one being opened.
    Register(QStringLiteral("XYZ"), otherProject.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the symbol is filled in to delete the entry; ABC is then registered again with this
        // row's project folder.
        ClsAnkenData rec;
        rec.symbol = QStringLiteral("ABC");
        ASSERT_TRUE(Tavrel::DeleteAnken(&rec, false));
        Register(QStringLiteral("ABC"), c.projectFolder);
        Tavrel::SaveBackupDir(c.backupFolder);
        // The list is rebuilt to take in the new registration, and ABC's row is looked up afresh
        // because its position may have changed.
        ManageForm->DispAnkenList();
        ManageForm->StocksListView->SetItemIndex(RowOf(QStringLiteral("ABC")));
        // Cleared because the recorder lives through all rows. starts_ is left alone, as it has to
        // stay empty from the first row to the last.
        opened_.clear();

        ScriptedModal modal; // no form may open
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        ManageForm->RunBtn->click();
        // Last() needs a box to exist, so a wrong count stops the whole test here instead of going
        // on to the next row.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        // The expected address is the project's folder even where the backup folder is refused.
        // With the backup folder in Dropbox, for instance, it is ABC's own folder that opens.
        EXPECT_EQ(opened_, c.desktop ? std::vector<QUrl>{QUrl::fromLocalFile(c.projectFolder)} : std::vector<QUrl>{});
        EXPECT_TRUE(ManageForm->isVisible());
        EXPECT_TRUE(ManageForm->RunBtn->isEnabled());
        EXPECT_EQ(DB.GetDataBase(), nullptr);
        EXPECT_FALSE(Tavrel::LoadErrorEnd());
        EXPECT_TRUE(starts_.empty());
    }
}

TEST_F(RunBtnClick, AProjectInAReadOnlyFolderIsRefusedWithTheSystemsReasonAndNoRestoreOffered)
{
    const QString project = Project().Folder();
    CloseProject();
    // The mount lasts to the end of the test, so the folder is still read-only while the results
    // are checked. Where it cannot be set up, the next line skips the test.
    testing_support::ReadOnlyMount readOnly(project);
    SKIP_UNLESS_MOUNTED(readOnly);
    ScriptedModal modal; // no form may open
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    // Pressed inside the loop so that a quit request would be noticed; false means the command
    // made none.
    EXPECT_FALSE(PressRunInTheLoop()) << "the program goes on";
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // EROFS is the error a write to a read-only file system gives. Its text is looked up rather
    // than written out, so the comparison does not depend on the system's wording.
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("在庫案件フォルダ[%1]に書き込めないため、在庫案件を開けません。\n"
                             "読み取り専用のドライブやフォルダでは在庫管理を行えません。"
                             "書き込みできる場所に在庫案件フォルダをコピーするか、書き込みを許可してください。\n\n原因： %2")
                  .arg(project, vcl::SystemErrorText(EROFS)));
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_FALSE(Tavrel::LoadErrorEnd()) << "no restore is offered at the next start";
    EXPECT_TRUE(ManageForm->isVisible());
    EXPECT_TRUE(ManageForm->RunBtn->isEnabled());
    EXPECT_EQ(DB.GetDataBase(), nullptr);
    EXPECT_TRUE(starts_.empty());
}

// Opens the same project twice. The handler below stands in for the main window's run and checks
// the state the command has prepared by then; the checks after the clicks cover what it restores
// on return.
TEST_F(RunBtnClick, RunsTheMainWindowWithTheFlagSetAndANewPrivateRunLogEachOpening)
{
    // A file of the user's with the name an earlier version probed with.
    const QString userFile = BackupFolder() + QStringLiteral("/test.txt");
    {
        // The inner block closes the file, so its content is written out before the command runs.
        QFile file(userFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    CloseProject();
    ScriptedModal modal;
    std::vector<QString> logs;
    // An ASSERT in here leaves only the handler, not the test. The opening then adds no log name,
    // and the count of two after the clicks fails.
    modal.On<TMainForm>([&](TMainForm&) {
        // Read before the next line clears it: the flag is already up while the main window runs,
        // so a crash there would leave it set.
        EXPECT_TRUE(Tavrel::LoadErrorEnd());
        Tavrel::SaveErrorEnd(false); // as the main window's normal close does
        EXPECT_FALSE(ManageForm->isVisible());
        EXPECT_EQ(ProgressForm, nullptr);
        EXPECT_NE(DB.GetDataBase(), nullptr);
        EXPECT_EQ(Stock.size(), 3u);
        ASSERT_FALSE(LogTempFile.isEmpty());
        const QFileInfo log(LogTempFile);
        EXPECT_TRUE(log.exists());
        // Only the read and write bits of group and others are tested. Mode 0600 passes, 0640
        // fails on the group's read bit.
        EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
        logs.push_back(LogTempFile);
    });
    // Each click returns after its handler has run, so the second is a complete new opening and
    // not a nested one.
    ManageForm->RunBtn->click();
    ManageForm->RunBtn->click();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0], logs[1]);
    EXPECT_TRUE(ManageForm->isVisible());
    EXPECT_TRUE(ManageForm->RunBtn->isEnabled());
    EXPECT_EQ(DB.GetDataBase(), nullptr) << "closed when the main window returns";
    EXPECT_EQ(ManageForm->SelectedAnken()->symbol, QStringLiteral("ABC"));

    // The user's file is untouched and nothing of the write test is left behind.
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
    // Hidden entries are listed too, so a leftover probe file with a leading dot would also fail
    // the test.
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("test.txt")});
}

// Whether a backup is due depends on the interval, the clock and what lies in the backup folder.
// With a daily interval, a finished or still running backup of ABC from the same day holds it
// back; a half-written one left by a killed run does not, nor does one of another project.
TEST_F(RunBtnClick, StartsTheBackupProgramWhenDue)
{
    const QString program = Tavrel::GetMyFolderPath() + QStringLiteral("/VivOzazez");
    // XABC is chosen because 20260615093000_XABC also ends in ABC. A check that compared only the
    // ending, without the underscore, would take it for ABC's backup.
    const struct {
        const char* name;
        int interval;
        const char* existing; // a folder already in the backup folder, or null
        int daysLater;
        bool due;
        // Rows that give only five values leave this and the next field false, which means a
        // finished backup.
        bool underWay = false; // the existing backup is still being written by a running backup
        bool killed = false;   // the existing backup is what a killed backup left half-way
    } cases[] = {
        {"once a day, today's backup of ABC", 1, "20260615093000_ABC", 0, false},
        {"once a day, today's backup of ABC still being written", 1, "20260615093000_ABC", 0, false, true},
        {"once a day, a backup of XABC still being written", 1, "20260615093000_XABC", 0, true, true},
        {"once a day, today's backup of ABC killed half-way", 1, "20260615093000_ABC", 0, true, false, true},
        {"once a day, the next day", 1, "20260615093000_ABC", 1, true},
        {"once a day, today's backup of XABC", 1, "20260615093000_XABC", 0, true},
        {"every opening", 0, "20260615093000_ABC", 0, true},
        {"every opening, again", 0, "20260615093000_ABC", 0, true},
    };
    CloseProject();
    ScriptedModal modal;
    modal.On<TMainForm>([](TMainForm&) { Tavrel::SaveErrorEnd(false); }); // as its normal close does
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(BackupFolder()).removeRecursively();
        // Lives to the end of the pass, so the backup counts as running during the click. It is
        // gone before the next pass empties the folder.
        std::optional<backup::StagedBackup> running;
        if (c.underWay)
            running.emplace(BackupFolder() + u'/' + QString::fromLatin1(c.existing));
        else if (c.killed)
            QDir().mkpath(backup::StagedBackupFolder(BackupFolder() + u'/' + QString::fromLatin1(c.existing)));
        else
            QDir().mkpath(BackupFolder() + u'/' + QString::fromLatin1(c.existing));
        Tavrel::SaveIntervalOfBackup(Tavrel::LoadIntervalOfBackup(), c.interval);
        const QDateTime now = Now().addDays(c.daysLater);
        // The clock is fixed so that the time in the new backup's name can be predicted exactly.
        vcl::SetNowForTesting(now);
        starts_.clear();

        ManageForm->RunBtn->click();
        if (!c.due) {
            EXPECT_TRUE(starts_.empty());
            continue;
        }
        ASSERT_EQ(starts_.size(), 1u);
        EXPECT_EQ(starts_[0].program, program);
        // The project folder comes first, then the target, named from the time and the symbol: an
        // opening at 09:30:00 on 15 June 2026 would give 20260615093000_ABC.
        EXPECT_EQ(starts_[0].arguments,
                  (QStringList{Project().Folder(), BackupFolder() + u'/' + now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("_ABC")}));
        EXPECT_FALSE(starts_[0].wait) << "started detached, not awaited";
    }
}

TEST_F(RunBtnClick, ClosingThePasswordEntryReturnsToTheProjectWindow)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("SECRET")));
    CloseProject();
    ScriptedModal modal;
    modal.Cancels<TResistForm>();
    ScriptedBoxes boxes; // no box at all
    ManageForm->RunBtn->click();
    // The list holds the password form alone, which shows that the main window was not reached.
    EXPECT_EQ(modal.Shown(), std::vector<QString>{QStringLiteral("TResistForm")});
    EXPECT_TRUE(boxes.Shown().empty());
    // Cancelling the password is not a failed start, so the flag stays down and the next start
    // offers no restore.
    EXPECT_FALSE(Tavrel::LoadErrorEnd());
    EXPECT_TRUE(ManageForm->isVisible());
    EXPECT_TRUE(ManageForm->RunBtn->isEnabled());
    EXPECT_EQ(DB.GetDataBase(), nullptr);
    EXPECT_TRUE(starts_.empty());
}

TEST_F(RunBtnClick, AFailedLoadSetsTheFlagAndEndsTheProgram)
{
    MakeUnreadable(QStringLiteral("出庫先マスタ"));
    CloseProject();
    ScriptedModal modal; // the main window never runs
    ScriptedBoxes boxes;
    // Two answers for two boxes: the failed table load, then the notice that the program ends.
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
    EXPECT_TRUE(PressRunInTheLoop());
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // Only the part naming the table is compared; the rest of the message is left open.
    EXPECT_TRUE(boxes.Shown()[0].text.contains(QStringLiteral("DBテーブル読み込み失敗(出庫先マスタ)")));
    EXPECT_EQ(boxes.Shown()[1].text, kFailedStart);
    EXPECT_TRUE(Tavrel::LoadErrorEnd());
    // Unlike after a refusal, the project window stays hidden, because the program is on its way
    // out.
    EXPECT_FALSE(ManageForm->isVisible());
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_EQ(DB.GetDataBase(), nullptr);
    EXPECT_TRUE(starts_.empty());
}

TEST_F(RunBtnClick, AnExceptionAfterTheWindowWasHiddenEndsLikeAFailedLoad)
{
    MakeUnreadable(QStringLiteral("出庫表示設定"));
    CloseProject();
    ScriptedModal modal;
    std::vector<QString> texts;
    // A responder of its own replaces ScriptedBoxes here because it has to throw from inside a
    // box.
    ScopedSeam boxes(vcl::SetMessageBoxResponder, [&texts](const vcl::MessageBoxRequest& request) -> vcl::MessageBoxReply {
        texts.push_back(request.text);
        // The text is stored before the throw, so the first box counts as texts[0]. The
        // exception's own message follows as texts[1] and the closing notice as texts[2], one box
        // more than after a plain failed load.
        if (texts.size() == 1)
            throw Exception(QStringLiteral("設定を読めません"));
        return {vcl::IDOK, false};
    });
    EXPECT_TRUE(PressRunInTheLoop());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], QStringLiteral("設定を読めません"));
    EXPECT_EQ(texts[2], kFailedStart);
    EXPECT_TRUE(Tavrel::LoadErrorEnd());
    EXPECT_FALSE(ManageForm->isVisible());
    // The button is enabled again although the window stays hidden, so the exception did not skip
    // that step.
    EXPECT_TRUE(ManageForm->RunBtn->isEnabled());
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_EQ(DB.GetDataBase(), nullptr);
}

} // namespace
