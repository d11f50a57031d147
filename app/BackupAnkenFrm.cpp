#include "app/BackupAnkenFrm.h"

#include "app/ItemBackup.h"
#include "foundation/FolderPathCheck.h"
#include "foundation/backup/StagedBackup.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/BackupAge.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
#include "model/RunLog.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

TBackupAnkenForm* BackupAnkenForm = nullptr;

namespace {

TEdit* PlaceShownValue(QWidget* parent, const vcl::TBounds& rect)
{
    auto* edit = vcl::Place<TEdit>(parent, rect);
    edit->SetReadOnly(true);
    edit->SetColor(clBtnFace);
    TFont bold = edit->Font();
    bold.Qt.setBold(true);
    edit->SetFont(bold);
    edit->SetTabStop(false);
    return edit;
}

} // namespace

TBackupAnkenForm::TBackupAnkenForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"BackupAnkenForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(472, 190);
    SetCaption(u"在庫案件バックアップ"_s);
    OnShow = [this](QObject* s) { FormShow(s); };

    Panel = vcl::Place<TPanel>(this, {8, 8, 456, 130});
    SymbolLabel = vcl::Place<TLabel>(Panel, {12, 14}, u"案件記号："_s);
    SymbolEdit = PlaceShownValue(Panel, {84, 10, 120, 21});
    NameLabel = vcl::Place<TLabel>(Panel, {12, 41}, u"案件名称："_s);
    NameEdit = PlaceShownValue(Panel, {84, 37, 360, 21});
    PrjPosLabel = vcl::Place<TLabel>(Panel, {12, 72}, u"案件データバックアップ格納先ディレクトリです"_s);
    PrjPosEdit = vcl::Place<TEdit>(Panel, {12, 92, 432, 21});
    PrjPosEdit->SetReadOnly(true);

    CopingLbl = vcl::Place<TLabel>(this, {12, 156}, QString());
    TFont blue = CopingLbl->Font();
    blue.Color = clBlue;
    CopingLbl->SetFont(blue);

    OkBtn = vcl::Place<TButton>(this, {256, 148, 100, 34}, u"実行"_s);
    OkBtn->SetDefault(true);
    OkBtn->SetHint(u"バックアップを実行します"_s);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {364, 148, 100, 34}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
}

void TBackupAnkenForm::FormShow(QObject* /*Sender*/)
{
    SymbolEdit->SetText(AnkenSymbol);
    NameEdit->SetText(AnkenName);
    CopingLbl->SetCaption(QString());
    const QString stamp = vcl::Now().toString(u"yyyyMMddHHmmss"_s);
    PrjPosEdit->SetText(QDir(Tavrel::LoadBackupDir()).filePath(stamp + u'_' + AnkenSymbol));
    CancelBtn->SetFocus();
}

void TBackupAnkenForm::OkBtnClick(QObject* /*Sender*/)
{
    const UnicodeString target = PrjPosEdit->Text();
    const UnicodeString parentDir = target.left(std::max<qsizetype>(target.lastIndexOf(u'/'), 0));
    // Refused before anything is made or asked, as the folder dialog refuses it: a backup inside
    // a project would copy itself or travel in that project's backups, and the folder is saved
    // as the backup folder of every project.
    if (const UnicodeString inProject = Tavrel::BackupFolderInAnkenText(AnkenList, parentDir); !inProject.isEmpty()) {
        nsLib::ErrMsgBox(this, u"%s", inProject);
        return;
    }
    if (!QFileInfo(parentDir).isDir())
        nsLib::ErrMsgBox(this, u"指定されたバックアップ先ディレクトリ[%s]が存在しません、バックアップフォルダを正しく設定してください。",
                         parentDir);

    std::error_code error;
    // The backup is made under its working name and named `target` only when whole: a
    // backup cut off is never listed for a restore.
    const std::filesystem::path path(QFile::encodeName(backup::StagedBackupFolder(target)).toStdString());
    // A relative text would land wherever the program happens to run.
    if (QDir::isRelativePath(target) || QFileInfo::exists(target) || !std::filesystem::create_directory(path, error)) {
        if (!error)
            error = std::make_error_code(std::errc::file_exists);
        if (Tavrel::IsAccessRefused(error))
            nsLib::ErrMsgBox(this,
                             u"在庫案件データのバックアップ先ディレクトリ[%s]の作成に失敗しました。\nディレクトリ作成アクセスが許可されていません。",
                             target);
        else
            nsLib::ErrMsgBox(this,
                             u"在庫案件データのバックアップ先ディレクトリ[%s]の作成に失敗しました。\n不正なパスが指定されています。",
                             target);
        return;
    }

    CopingLbl->SetCaption(u"バックアップ中…"_s);
    UnicodeString reason;
    vcl::Wait wait;
    const bool done = pAnken && wait.Run([&] { return Tavrel::ItemBackup(AnkenSymbol, pAnken->DIR, target, &reason); });
    CopingLbl->SetCaption(QString());
    if (!done) {
        QDir().rmdir(backup::StagedBackupFolder(target)); // left empty when no backup began
        // The run log keeps the reason for an open project; the box names it here, where no
        // project may be open.
        static_cast<void>(Tavrel::AddLogString(u"バックアップ失敗: "_s + reason + u"\n"_s));
        nsLib::FailureMsgBox(this,
                             u"在庫案件のバックアップ(データファイルコピー)に失敗しました。残り容量や書き込み権限などをチェックしてください。",
                             reason);
        return;
    }
    Tavrel::SaveBackupDir(parentDir);
    pAnken->LAST_BKTIME = Tavrel::DateTimeToSerial(vcl::Now());
    // The record's writer always answers true; the backup is whole either way.
    static_cast<void>(Tavrel::ModifyAnken(pAnken));
    nsLib::InfMsgBox(this, u"在庫案件のバックアップが完了しました。");
    SetModalResult(mrOk);
}
