/*
 * Lets the user type or browse to the folder that receives the backups, and stores it only after a
 * chain of checks. Showing the form loads the saved folder into the edit, and the browse button
 * only replaces that text, so the setting stays as it was until the OK handler runs. That handler
 * goes from checks that touch nothing, to making the folder, to a trial write, to the kind of
 * folder. A step that fails shows a box and leaves the dialog open for another choice.
 */
#include "app/BackupFolderFrm.h"

#include "foundation/FolderPathCheck.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
#include "platform/shell/FolderPicker.h"
#include "platform/vcl/Place.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

TBackupFolderForm* BackupFolderForm = nullptr;

TBackupFolderForm::TBackupFolderForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"BackupFolderForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(472, 126);
    SetCaption(u"バックアップフォルダ設定"_s);
    OnShow = [this](QObject* s) { FormShow(s); };

    Panel = vcl::Place<TPanel>(this, {8, 8, 456, 66});
    PrjPosLabel = vcl::Place<TLabel>(Panel, {12, 12}, u"案件データバックアップ格納先ディレクトリを設定します"_s);
    PrjPosEdit = vcl::Place<TEdit>(Panel, {12, 32, 404, 21});
    FLB_01 = vcl::Place<TSpeedButton>(Panel, {420, 31, 24, 23}, u"..."_s);
    FLB_01->SetHint(u"ﾌｫﾙﾀﾞｰ参照"_s);
    FLB_01->OnClick = [this](QObject* s) { FLB_01Click(s); };

    OkBtn = vcl::Place<TButton>(this, {256, 84, 100, 34}, u"設定"_s);
    OkBtn->SetDefault(true);
    OkBtn->SetHint(u"バックアップフォルダを設定します"_s);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {364, 84, 100, 34}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
}

void TBackupFolderForm::FormShow(QObject* /*Sender*/)
{
    // Loaded again at every showing, because the form lives on between showings and would
    // otherwise still hold text from a cancelled one.
    PrjPosEdit->SetText(Tavrel::LoadBackupDir());
    PrjPosEdit->SetFocus();
}

void TBackupFolderForm::FLB_01Click(QObject* /*Sender*/)
{
    const auto chosen = shell::PickFolder({this, u"ﾌｫﾙﾀﾞｰを選択してください"_s, PrjPosEdit->Text(), true});
    // With nothing chosen, the text already typed stays.
    if (!chosen)
        return;
    PrjPosEdit->SetText(*chosen);
    PrjPosEdit->SetFocus();
}

void TBackupFolderForm::OkBtnClick(QObject* /*Sender*/)
{
    const UnicodeString folder = PrjPosEdit->Text();
    // A relative text would name a folder wherever the program happens to run: it is no
    // path to keep backups in, and nothing is made for it.
    if (QDir::isRelativePath(folder)) {
        nsLib::ErrMsgBox(this,
                         u"在庫案件データのバックアップ先ディレクトリ[%s]の作成テストに失敗しました。\n不正なパスが指定されています。",
                         QDir(folder).filePath(u"@TEST"_s));
        return;
    }
    // The folder serves every project: refused before anything is made in it.
    if (const UnicodeString inProject = Tavrel::BackupFolderInAnkenText(AnkenList, folder); !inProject.isEmpty()) {
        nsLib::ErrMsgBox(this, u"%s", inProject);
        return;
    }
    // There are no drive letters here: every text that names no folder is asked about.
    if (!QFileInfo(folder).isDir()) {
        // The answer 0 means yes; anything else ends here with nothing made and nothing saved.
        if (nsLib::YesNoMsgBox(this, u"指定されたバックアップ先ディレクトリ[%s]が存在しません、作成しますか", folder) != 0) {
            nsLib::InfMsgBox(this, u"在庫案件データのバックアップは設定されませんでした。");
            return;
        }
        // mkdir makes one level only: /data/bk works when /data exists, but fails when /data is
        // missing too. A plain file of that name also comes here, since isDir is false for it, and
        // fails as well.
        if (!QDir().mkdir(folder)) {
            nsLib::ErrMsgBox(this, u"ディレクトリ[%s]の作成に失敗しました。\n処理を中止します。", folder);
            return;
        }
    }
    // WriteTest has already shown its own box when it returns false.
    if (!WriteTest(folder))
        return;
    switch (Tavrel::testFolderPath(folder, false)) {
    case Tavrel::kFolderUsable:
        Tavrel::SaveBackupDir(folder);
        nsLib::InfMsgBox(this, u"在庫案件のバックアップフォルダの設定が完了しました。");
        SetModalResult(mrOk);
        return;
    case Tavrel::kFolderSystem:
        nsLib::ErrMsgBox(this,
                         u"フォルダ[%s]は/usrなどのシステムフォルダです。\nバックアップフォルダを変更してください。\n処理を中止しました。",
                         folder);
        return;
    case Tavrel::kFolderOnlineStorage:
        nsLib::ErrMsgBox(this,
                         u"フォルダ[%s]はオンラインストレージなどの対象フォルダです。\nバックアップフォルダを変更してください。\n処理を中止しました。",
                         folder);
        return;
    // Every other answer lands here, so only kFolderUsable can save the folder and close the
    // dialog.
    default:
        nsLib::ErrMsgBox(this,
                         u"フォルダ[%s]はフォルダで無いか、存在しないパスです。\nバックアップフォルダを変更してください。\n処理を中止しました。",
                         folder);
        return;
    }
}

// Tries the real operation instead of reading permissions. For /data/bk the probe is
// /data/bk/@TEST.
bool TBackupFolderForm::WriteTest(const UnicodeString& folder)
{
    const UnicodeString probe = QDir(folder).filePath(u"@TEST"_s);
    // encodeName gives the bytes Qt itself uses for file names, so a Japanese folder name reaches
    // std::filesystem as the same path.
    const std::filesystem::path path(QFile::encodeName(probe).toStdString());
    std::error_code error;
    // True only if this call made the folder. False with `error` set is a failure; false with
    // `error` clear means the folder was already there.
    if (std::filesystem::create_directory(path, error)) {
        // The test has answered; an empty folder that stayed behind would do no harm.
        std::filesystem::remove(path, error);
        return true;
    }
    // A folder of that name made by someone else proves nothing and is left alone.
    if (!error)
        error = std::make_error_code(std::errc::file_exists);
    if (Tavrel::IsAccessRefused(error))
        nsLib::ErrMsgBox(this,
                         u"在庫案件データのバックアップ先ディレクトリ[%s]の作成テストに失敗しました。\nディレクトリ作成アクセスが許可されていません。",
                         probe);
    else
        nsLib::ErrMsgBox(this,
                         u"在庫案件データのバックアップ先ディレクトリ[%s]の作成テストに失敗しました。\n不正なパスが指定されています。",
                         probe);
    return false;
}
