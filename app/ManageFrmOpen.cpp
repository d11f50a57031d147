// The project window's open command: the folder checks, the start-up backup, the load and
// the main window's run, and the end of the program when a project cannot be loaded.
#include "app/ManageFrm.h"
#include "app/StartupBackupDecision.h"
#include "foundation/FolderPathCheck.h"
#include "foundation/backup/StagedBackup.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/nsLib.h"
#include "foundation/nsSearchDir.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/ErrorEnd.h"
#include "model/Globals.h"
#include "model/RunLog.h"
#include "model/TavrelSettings.h"
#include "platform/shell/OpenUrl.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QTemporaryFile>

#include <cerrno>
#include <exception>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The backup program beside this one.
constexpr const char16_t* kBackupProgram = u"VivOzazez";

// The texts of the open command's folder refusals: %s is the folder refused.
struct FolderRefusals {
    const char16_t* system;
    const char16_t* onlineStorage;
    const char16_t* unusable;
};

constexpr FolderRefusals kProjectFolderRefusals{
    u"フォルダ[%s]は/usrなどのシステムフォルダです。\n在庫管理の実行を行う事は出来ません。\n"
    u"在庫案件フォルダをローカルハードディスク上にコピーしてください。\n処理を中止します。",
    u"フォルダ[%s]はオンラインストレージなどの対象フォルダです。\n在庫管理の実行を行う事は出来ません。\n"
    u"在庫案件フォルダをローカルハードディスク上にコピーしてください。\n処理を中止します。",
    u"フォルダ[%s]はフォルダで無いか、存在しないパスです。\n在庫管理の実行を行う事は出来ません。\n処理を中止します。",
};

constexpr FolderRefusals kBackupFolderRefusals{
    u"フォルダ[%s]は/usrなどのシステムフォルダです。\n在庫管理の実行を行う事は出来ません。\n"
    u"バックアップフォルダをローカルハードディスク上に設定してください。\n処理を中止します。",
    u"フォルダ[%s]はオンラインストレージなどの対象フォルダです。\n在庫管理の実行を行う事は出来ません。\n"
    u"バックアップフォルダをローカルハードディスク上に設定してください。\n処理を中止します。",
    u"フォルダ[%s]はフォルダで無いか、存在しないパスです。\nバックアップフォルダをローカルハードディスク上に設定してください。\n"
    u"処理を中止します。",
};

// Why no new file can be made in the folder (the system's reason); empty when one can. The
// probe has a name of its own that no file of the user's can have, and is gone again when
// this returns.
QString WriteRefusal(const UnicodeString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(u".tavrel-write-test-XXXXXX"_s));
    return probe.open() ? QString() : probe.errorString();
}

bool CanWriteInto(const UnicodeString& folder)
{
    return !folder.isEmpty() && WriteRefusal(folder).isEmpty();
}

// Why the project cannot be worked on in its folder: the engine makes its lock file and its
// journal beside the database and writes the database itself. Empty when it can.
QString ProjectWriteRefusal(const UnicodeString& folder)
{
    if (QString why = WriteRefusal(folder); !why.isEmpty())
        return why;
    const QByteArray database = QFile::encodeName(QDir(folder).filePath(u"tvpro.mdb"_s));
    if (::access(database.constData(), F_OK) == 0 && ::access(database.constData(), W_OK) != 0)
        return vcl::SystemErrorText(errno);
    return {};
}

// The names in the backup folder that begin with today's date and end with the symbol, and
// those of the backups still being written: a large project's start-up backup takes minutes,
// and opening the project again meanwhile must not start a second one.
QStringList TodaysBackupCandidates(const UnicodeString& backupDir, const QString& day, const UnicodeString& symbol)
{
    QStringList names = backup::BackupsUnderWay(backupDir);
    nsSearchDir entries;
    if (entries.MakeDirList(QDir(backupDir).filePath(day + u'*' + symbol)) != 0)
        return names;
    for (int i = 0; i < entries.GetCount(); ++i)
        names.append(ToWideString(entries.GetDirList(i)->ff_name));
    return names;
}

// Enables the button again however the command ends.
class ButtonReenabler {
public:
    explicit ButtonReenabler(TButton* button) : button_(button) { button_->SetEnabled(false); }
    ~ButtonReenabler() { button_->SetEnabled(true); }
    ButtonReenabler(const ButtonReenabler&) = delete;
    ButtonReenabler& operator=(const ButtonReenabler&) = delete;

private:
    TButton* button_;
};

} // namespace

void TManageForm::RunBtnClick(QObject* /*Sender*/)
{
    const ButtonReenabler reenable(RunBtn);
    const ClsAnkenData* selected = RequireSelectedAnken();
    if (!selected)
        return;
    // A copy: the load reads the project list again.
    const ClsAnkenData project = *selected;
    if (!CheckRunFolder(project.DIR, project.DIR, false))
        return;
    // A read-only folder (a write-protected drive, a read-only share) is no damage to the data:
    // the person is told so, and no restore is offered.
    if (const QString why = ProjectWriteRefusal(project.DIR); !why.isEmpty()) {
        nsLib::ErrMsgBox(this, u"在庫案件フォルダ[%s]に書き込めないため、在庫案件を開けません。\n"
                               u"読み取り専用のドライブやフォルダでは在庫管理を行えません。"
                               u"書き込みできる場所に在庫案件フォルダをコピーするか、書き込みを許可してください。\n\n原因： %s",
                         project.DIR, why);
        return;
    }
    // A new user has never chosen a backup folder: the default one is made here, so that
    // the first opening does not stop at its check.
    Tavrel::MakeDefaultBackupDir();
    const UnicodeString backupDir = Tavrel::LoadBackupDir();
    if (!CanWriteInto(backupDir)) {
        nsLib::ErrMsgBox(this, u"バックアップフォルダが正しく設定されていません。\n「バックアップフォルダ」ボタンをクリックして、\n"
                               u"書き込み可能なフォルダを設定してください。");
        return;
    }
    if (!CheckRunFolder(backupDir, project.DIR, true))
        return;
    // The start-up backup would copy the project into a folder inside itself, or into another
    // project's folder, whose restore would take this project's backups with it. A folder saved
    // before the backup folder was checked against every project is met here.
    if (const UnicodeString inProject = Tavrel::BackupFolderInAnkenText(AnkenList, backupDir); !inProject.isEmpty()) {
        nsLib::ErrMsgBox(this, u"%s", inProject);
        return;
    }

    hide();
    try {
        OpenProject(project, backupDir);
    } catch (...) {
        // Without its window the program could only be ended from outside, still holding
        // the single-instance lock: it ends as after a failed load.
        TApplication::ShowException(std::current_exception());
        static_cast<void>(Tavrel::CloseDataBase()); // nothing is left to do about a close that fails
        EndAfterFailedStart();
    }
}

bool TManageForm::CheckRunFolder(const UnicodeString& folder, const UnicodeString& projectFolder, bool backup)
{
    const FolderRefusals& texts = backup ? kBackupFolderRefusals : kProjectFolderRefusals;
    const int result = Tavrel::testFolderPath(folder, false);
    if (result == Tavrel::kFolderUsable)
        return true;
    if (result == Tavrel::kFolderSystem || result == Tavrel::kFolderOnlineStorage) {
        nsLib::ErrMsgBox(this, result == Tavrel::kFolderSystem ? texts.system : texts.onlineStorage, folder);
        // The project folder is shown so that it can be copied somewhere usable.
        shell::OpenUrlOrTell(this, QUrl::fromLocalFile(projectFolder), QString::fromUtf16(nsLib::wMsgTitle));
        return false;
    }
    nsLib::ErrMsgBox(this, texts.unusable, folder);
    return false;
}

void TManageForm::OpenProject(const ClsAnkenData& project, const UnicodeString& backupDir)
{
    const QDateTime now = vcl::Now();
    const QString day = now.toString(u"yyyyMMdd"_s);
    const bool backupDue = Tavrel::IsStartupBackupDue(Tavrel::LoadIntervalOfBackup(),
                                                      TodaysBackupCandidates(backupDir, day, project.symbol),
                                                      now.date(), project.symbol);
    const UnicodeString target = QDir(backupDir).filePath(now.toString(u"yyyyMMddHHmmss"_s) + u'_' + project.symbol);

    Tavrel::SetSelAnken(project.symbol);
    if (!InitTV(false)) {
        if (passwordRefused_) {
            // Not a failure: the person chose not to open the project.
            show();
            return;
        }
        EndAfterFailedStart();
        return;
    }

    if (backupDue)
        shell::StartProgram({Tavrel::GetMyFolderPath() + u'/' + QString::fromUtf16(kBackupProgram), {project.DIR, target}, false});
    LogTempFile = Tavrel::GetTimpFilePath();
    MainForm->ShowModal();
    static_cast<void>(Tavrel::CloseDataBase()); // nothing is left to do about a close that fails
    show(); // refills the project list
}

void TManageForm::EndAfterFailedStart()
{
    Tavrel::SaveErrorEnd(true);
    nsLib::ErrMsgBox(this, u"Tavrelの起動に失敗しました。\n次回起動時に「在庫案件復帰」を起動します。\n"
                           u"必要な場合は「在庫案件復帰」から過去データを復帰させて下さい。\nTavrelを終了します。");
    TApplication::quit();
}
