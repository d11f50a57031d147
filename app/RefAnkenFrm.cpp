/*
 * Extends the shared project edit dialog so that an existing project folder can be picked and
 * vetted. The constructor moves the inherited controls to make room for three lines of explanation
 * and connects the handlers. OkBtnClick runs its checks from cheap to costly, and only when all
 * pass does the dialog end with mrOk; a refusal leaves it open with the entries intact.
 */
#include "app/RefAnkenFrm.h"

#include "foundation/dao/ProjectDataBase.h"
#include "foundation/nsLib.h"
#include "platform/shell/FolderPicker.h"
#include "platform/vcl/Place.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TRefAnkenForm* RefAnkenForm = nullptr;

TRefAnkenForm::TRefAnkenForm(QWidget* parent) : TAnkenEditForm(parent, u"在庫案件記号"_s)
{
    setObjectName(u"RefAnkenForm"_s);
    SetCaption(u"在庫案件登録"_s);
    SetClientSize(472, 260);
    // The explanation goes above the shared panel.
    Panel->move(8, 68);
    OkBtn->move(256, 214);
    CancelBtn->move(364, 214);
    // TColor holds blue in the high byte, so 0x800000 is half-strength blue, not red.
    const TColor navy = static_cast<TColor>(0x800000);
    Label1 = vcl::Place<TLabel>(this, {12, 8}, u"既に存在する在庫案件データのディレクトリを指定して、"_s);
    Label2 = vcl::Place<TLabel>(this, {12, 26}, u"このTavrelから使用できるようにします。"_s);
    Label3 = vcl::Place<TLabel>(this, {12, 44}, u"主にバックアップの再利用やネットワークでの共有に使用します。"_s);
    for (TLabel* label : {Label1, Label2, Label3}) {
        // The font is a copy: the colour reaches the label only through SetFont.
        TFont font = label->Font();
        font.Color = navy;
        label->SetFont(font);
    }

    OnShow = [this](QObject* s) { FormShow(s); };
    FLB_01->OnClick = [this](QObject* s) { FLB_01Click(s); };
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
}

void TRefAnkenForm::FormShow(QObject* /*Sender*/)
{
    NameEdit->SetFocus();
}

void TRefAnkenForm::FLB_01Click(QObject* /*Sender*/)
{
    const auto chosen = shell::PickFolder({this, BrowseTitle(), PrjPosEdit->Text(), true});
    // Without a choice the typed path stays as it was.
    if (!chosen)
        return;
    PrjPosEdit->SetText(*chosen);
    PrjPosEdit->SetFocus();
}

void TRefAnkenForm::OkBtnClick(QObject* /*Sender*/)
{
    if (!CheckNewSymbol())
        return;
    const UnicodeString symbol = Symbol();
    const UnicodeString folder = PrjPosEdit->Text();
    // An empty entry gets the same box as a missing folder, with nothing between the brackets.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        nsLib::ErrMsgBox(this, u"在庫案件データ格納ディレクトリ[%s]は存在しません。", folder);
        return;
    }
    const UnicodeString dbPath = QDir(folder).filePath(u"tvpro.mdb"_s);
    // isFile also refuses a folder that happens to be called tvpro.mdb.
    if (!QFileInfo(dbPath).isFile()) {
        nsLib::ErrMsgBox(this,
                         u"在庫案件データ格納ディレクトリ[%s]に、在庫案件データが存在しません。\n在庫案件データが存在するディレクトリを指定してください。",
                         folder);
        return;
    }
    // Refused before the opening, which may upgrade the database.
    if (!CheckFolderApartFromProjects(folder))
        return;
    // Opening brings an older project to the current schema as well.
    const bool opened = Tavrel::OpenDataBase(dbPath);
    // Closed before the result is looked at, so the success and failure paths both leave through
    // the close.
    static_cast<void>(Tavrel::CloseDataBase()); // nothing is left to do about a close that fails
    if (!opened) {
        nsLib::ErrMsgBox(this,
                         u"在庫案件データ格納ディレクトリ[%s]の在庫案件データへの書き込みが許可されていないかデータベースが不正です。\nアクセス権限の設定などを確認してください。",
                         folder);
        return;
    }
    SetModalResult(mrOk);
}
