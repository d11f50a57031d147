// The project window's commands on projects and on the program's settings.
#include "app/AddAnkenFrm.h"
#include "app/ChangeAnkenFrm.h"
#include "app/ManageFrm.h"
#include "app/ProjectFolderBoxes.h"
#include "app/RefAnkenFrm.h"
#include "foundation/FolderPathCheck.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "foundation/nsShellApi.h"
#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/HelpFile.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Wait.h"
#include "controls/WindowPos.h"
#include "model/StartSettings.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/Trim.h"

#include <QAction>
#include <QDir>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

// Both folder commands end here: AddMenuClick passes true for `create`, RefMenuClick passes false.
// The window passes itself as the owner of the boxes.
bool TManageForm::CheckProjectFolder(const UnicodeString& folder, bool create)
{
    return Tavrel::CheckProjectFolderWithBoxes(this, folder, create);
}

// The dialog refused a symbol the list held: one registered now was registered by another
// copy since, and the list shows it.
void TManageForm::TellAnkenRegistrationRefused(QStringView failed, const ClsAnkenData& rec)
{
    // The list is read again before the test below, because IsRegisteredAnkenSymbol looks in
    // AnkenList and only a fresh list can hold a symbol registered elsewhere meanwhile. `rec` is
    // the caller's own copy, so refilling AnkenList does not touch it.
    DispAnkenList();
    if (Tavrel::IsRegisteredAnkenSymbol(AnkenList, rec.symbol))
        nsLib::ErrMsgBox(this, u"%s\n在庫案件記号[%s]は他のTavrelによって既に登録されています。", failed.toString(),
                         rec.symbol);
    else
        nsLib::ErrMsgBox(this, u"%s", failed.toString());
}

void TManageForm::AddMenuClick(QObject* /*Sender*/)
{
    // The dialog is one shared form that outlives each use, so whatever the last use left in it is
    // set again here: the list it works on, its mode and both text fields. The list is passed by
    // address, not copied.
    AddAnkenForm->AnkenList = &AnkenList;
    AddAnkenForm->RestoreMode = false;
    AddAnkenForm->SymbolEdit->SetText({});
    AddAnkenForm->NameEdit->SetText({});
    if (AddAnkenForm->ShowModal() != mrOk)
        return;
    ClsAnkenData rec;
    // Symbols are compared for exact equality when the list is rebuilt, so blanks typed around one
    // would make it a different symbol.
    rec.symbol = vcl::Trim(AddAnkenForm->SymbolEdit->Text());
    rec.NAME = vcl::Trim(AddAnkenForm->NameEdit->Text());
    rec.DIR = AddAnkenForm->PrjPosEdit->Text();
    // Checked before anything is stored: a refused folder has had its box, and the command ends
    // with nothing registered.
    if (!CheckProjectFolder(rec.DIR, true))
        return;
    if (!Tavrel::AddAnken(&rec)) {
        TellAnkenRegistrationRefused(u"在庫案件の追加に失敗しました", rec);
        return;
    }
    // The selection is stored before the list is rebuilt, since DispAnkenList asks GetSelAnken
    // which row to select. In the other order the new project would be listed but the old one stay
    // selected.
    Tavrel::SetSelAnken(rec.symbol);
    DispAnkenList();
}

void TManageForm::RefMenuClick(QObject* /*Sender*/)
{
    RefAnkenForm->AnkenList = &AnkenList;
    RefAnkenForm->SymbolEdit->SetText({});
    RefAnkenForm->NameEdit->SetText({});
    if (RefAnkenForm->ShowModal() != mrOk)
        return;
    ClsAnkenData rec;
    rec.symbol = vcl::Trim(RefAnkenForm->SymbolEdit->Text());
    rec.NAME = vcl::Trim(RefAnkenForm->NameEdit->Text());
    rec.DIR = RefAnkenForm->PrjPosEdit->Text();
    // Same order as in AddMenuClick: dialog, folder check, registration, then selection and list.
    if (!CheckProjectFolder(rec.DIR, false))
        return;
    if (!Tavrel::RefAnken(&rec)) {
        TellAnkenRegistrationRefused(u"在庫案件の登録に失敗しました", rec);
        return;
    }
    Tavrel::SetSelAnken(rec.symbol);
    DispAnkenList();
}

// Only the name changes: the remembered selection and the last backup time stay.
void TManageForm::ModifyMenuClick(QObject* /*Sender*/)
{
    const ClsAnkenData* selected = RequireSelectedAnken();
    if (!selected)
        return;
    // A copy, because DispAnkenList refills AnkenList and `selected` points into it; the copy also
    // keeps the shown list unchanged until the new name has been stored.
    ClsAnkenData rec = *selected;
    ChangeAnkenForm->AnkenList = &AnkenList;
    ChangeAnkenForm->SymbolEdit->SetText(rec.symbol);
    ChangeAnkenForm->NameEdit->SetText(rec.NAME);
    ChangeAnkenForm->PrjPosEdit->SetText(rec.DIR);
    if (ChangeAnkenForm->ShowModal() != mrOk)
        return;
    // Kept because the next line overwrites rec.NAME: a project shown as A and renamed to B must
    // still be called A in the failure box, the name the person knows it by.
    const UnicodeString shownName = rec.NAME;
    rec.NAME = vcl::Trim(ChangeAnkenForm->NameEdit->Text());
    // False only for a project another copy unregistered since the list was shown.
    const bool done = Tavrel::ModifyAnken(&rec);
    // Rebuilt on success and on failure alike, and before the box, so that a project unregistered
    // elsewhere is already gone from the list when the message says so.
    DispAnkenList();
    if (!done)
        nsLib::ErrMsgBox(this, u"在庫案件の変更に失敗しました\n在庫案件[%s]の登録は他のTavrelによって解除されています。",
                         shownName);
}

void TManageForm::DeleteMenuClick(QObject* /*Sender*/)
{
    const ClsAnkenData* selected = RequireSelectedAnken();
    if (!selected)
        return;
    // The copy keeps the name for the boxes that follow the removal, whatever becomes of the
    // record in AnkenList.
    ClsAnkenData rec = *selected;
    // 0 is the yes answer; anything else leaves the registration as it is.
    if (nsLib::YesNoMsgBox(this, u"在庫案件[%s]の登録を解除してもよろしいですか", rec.NAME) != 0)
        return;
    if (!Tavrel::DeleteAnken(&rec, false)) {
        // Not registered any more: another copy unregistered it since the list was shown.
        nsLib::InfMsgBox(this, u"在庫案件[%s]の登録は既に解除されています。", rec.NAME);
        DispAnkenList();
        return;
    }
    nsLib::InfMsgBox(this, u"在庫案件[%s]の登録解除に成功しました。", rec.NAME);
    DispAnkenList();
}

void TManageForm::OpenExplorerMenuClick(QObject* /*Sender*/)
{
    const ClsAnkenData* rec = RequireSelectedAnken();
    if (!rec)
        return;
    const UnicodeString folder = rec->DIR;
    std::error_code error;
    // The overload with an error code reports a failure in `error` instead of throwing, so a path
    // that cannot be examined ends in a box and not in an exception.
    const auto status = std::filesystem::status(QDir(folder).filesystemAbsolutePath(), error);
    const bool reachable = !error && std::filesystem::is_directory(status) && QDir(folder).isReadable();
    if (!reachable) {
        // Two cases count as denied: the system refused to examine the path, or the path is a
        // directory that cannot be read. A missing folder, or a plain file at that path, is
        // neither and gets the "not found" text.
        const bool denied = error == std::errc::permission_denied ||
                            (!error && std::filesystem::is_directory(status) && !QDir(folder).isReadable());
        if (denied)
            nsLib::ErrMsgBox(this, u"在庫案件データの格納フォルダ[%s]のアクセスが拒否されました。\n機器の接続やネットワークなどを確認して下さい。", folder);
        else
            nsLib::ErrMsgBox(this, u"在庫案件データの格納フォルダ[%s]が見つかりません。\n機器の接続やネットワークなどを確認して下さい。", folder);
    }
    nsShellApi::Shell(folder);
}

void TManageForm::CompactDBMenuClick(QObject* /*Sender*/)
{
    const ClsAnkenData* rec = RequireSelectedAnken();
    if (!rec)
        return;
    // Path and password are fetched before the wait, so the work in it uses only these locals and
    // not `rec`, which points into AnkenList.
    const UnicodeString path = QDir(rec->DIR).filePath(u"tvpro.mdb"_s);
    const UnicodeString password = Tavrel::GetProjectDBPassword();
    // Set up before the engine is first used, since its Reason() supplies the cause shown in the
    // failure box.
    const vcl::FailureWatch failure;
    static_cast<void>(DB.Init()); // a refused new engine leaves the one held, which compacts as well
    bool done = false;
    {
        // A large project takes minutes: the windows paint meanwhile. The engine's copy
        // cannot be stopped half-way, so the wait has no cancel.
        vcl::Wait wait;
        // The lambda refers to the locals of this method, which is sound because Run gives back
        // the result and so returns only after the work is done. The block ends the wait before
        // the database is closed and a box opens.
        done = wait.Run([&] { return DB.CompactDataBase(path, password); });
    }
    // Closed whether or not compacting succeeded, and before the box, so the database is not held
    // while the box waits for an answer.
    DB.Close();
    if (done)
        nsLib::InfMsgBox(this, u"在庫案件の最適化/修復が完了しました。");
    else
        nsLib::FailureMsgBox(this, u"在庫案件の最適化/修復に失敗しました。", failure.Reason());
}

void TManageForm::InitWinPosMenuClick(QObject* /*Sender*/)
{
    if (nsLib::YesNoMsgBox(this, u"Tavrelのウィンドウ位置と配置をインストール時に戻します。\nよろしいでしょうか。") != 0)
        return;
    Tavrel::ResetWinPos();
    nsLib::InfMsgBox(this, u"Tavrelのウィンドウ位置と配置をインストール時に戻しました。OKボタンをクリックした後、Tavrelを再起動してください。");
    Close();
}

// Runs each time the settings menu is about to open and takes both ticks from the stored settings,
// so the menu shows what is stored and not what an earlier click left on the actions.
void TManageForm::SettingMenuClick(QObject* /*Sender*/)
{
    TrayIconMenu->setChecked(Tavrel::LoadMinimizeTrayIcon());
    MinimizeMenu->setChecked(Tavrel::LoadMinimizeRun());
}

// Inverts the stored value and ignores the tick, which the checkable action has already flipped by
// itself. With true stored, a click saves false, and the next opening of the menu shows no tick.
void TManageForm::TrayIconMenuClick(QObject* /*Sender*/)
{
    Tavrel::SaveMinimizeTrayIcon(!Tavrel::LoadMinimizeTrayIcon());
}

void TManageForm::MinimizeMenuClick(QObject* /*Sender*/)
{
    Tavrel::SaveMinimizeRun(!Tavrel::LoadMinimizeRun());
}

void TManageForm::HelpMenuClick(QObject* /*Sender*/)
{
    static_cast<void>(Tavrel::OpenHelpFile(this)); // it tells the person itself when it cannot
}

void TManageForm::WebPageMenuClick(const UnicodeString& address)
{
    shell::OpenUrlOrTell(this, QUrl(address), QString::fromUtf16(nsLib::wMsgTitle));
}
