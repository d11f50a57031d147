#include "app/AddAnkenFrm.h"

#include "app/ManageFrm.h"
#include "foundation/FolderPathCheck.h"
#include "foundation/SymbolFolder.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/NewProjectFolder.h"
#include "platform/shell/FolderPicker.h"
#include "platform/vcl/Placement.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TAddAnkenForm* AddAnkenForm = nullptr;

TAddAnkenForm::TAddAnkenForm(QWidget* parent) : TAnkenEditForm(parent, u"在庫案件記号"_s)
{
    setObjectName(u"AddAnkenForm"_s);
    SetCaption(u"在庫案件作成"_s);
    OnShow = [this](QObject* s) { FormShow(s); };
    SymbolEdit->OnChange = [this](QObject* s) { SymbolEditChange(s); };
    FLB_01->OnClick = [this](QObject* s) { FLB_01Click(s); };
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
}

void TAddAnkenForm::FormShow(QObject* /*Sender*/)
{
    SetCaption(RestoreMode ? u"在庫案件復帰"_s : u"在庫案件作成"_s);
    // Centred on the program's main window, placed by its client area: placed by its frame, a
    // window manager brought it back one title bar lower at each showing.
    vcl::CentreOver(this, ManageForm);
    // The folder left from the last showing is the base the symbol is added to. Within a
    // project's folder or the backup folder every proposal would be refused; the folder that
    // holds the project made last is where the next one goes.
    const UnicodeString left = PrjPosEdit->Text();
    if (!left.isEmpty() &&
        Tavrel::IsWithinAnkenOrBackupFolder(AnkenList ? *AnkenList : std::vector<ClsAnkenData>{}, QDir::cleanPath(left)))
        PrjPosEdit->Clear();
    lastSymbol_.clear();
    NameEdit->SetFocus();
}

// The folder follows the symbol while it is typed.
void TAddAnkenForm::SymbolEditChange(QObject* /*Sender*/)
{
    const UnicodeString symbol = SymbolEdit->Text();
    PrjPosEdit->SetText(Tavrel::FolderFollowingSymbol(PrjPosEdit->Text(), lastSymbol_, symbol));
    lastSymbol_ = symbol;
}

void TAddAnkenForm::FLB_01Click(QObject* /*Sender*/)
{
    const auto chosen = shell::PickFolder({this, BrowseTitle(), PrjPosEdit->Text(), true});
    if (!chosen)
        return;
    const UnicodeString symbol = SymbolEdit->Text();
    PrjPosEdit->SetText(symbol.isEmpty() ? *chosen : QDir::cleanPath(*chosen) + u'/' + symbol);
    PrjPosEdit->SetFocus();
}

void TAddAnkenForm::OkBtnClick(QObject* /*Sender*/)
{
    if (!CheckNewSymbol())
        return;
    const UnicodeString symbol = Symbol();
    const UnicodeString folder = PrjPosEdit->Text();
    if (!folder.contains(u'/') || QDir::isRelativePath(folder)) {
        nsLib::ErrMsgBox(this, u"在庫案件データ格納ディレクトリ[%s]の作成が出来ません。\n不正なパスが指定されています。",
                         folder);
        return;
    }
    // Refused before the parent's check, which may make the parent.
    if (!CheckFolderApartFromProjects(folder))
        return;
    const UnicodeString parent = QDir::cleanPath(folder + u"/.."_s);
    switch (Tavrel::testFolderPath(parent, true)) {
    case Tavrel::kFolderUsable:
        break;
    case Tavrel::kFolderSystem:
        nsLib::ErrMsgBox(this,
                         u"親フォルダ[%s]は/usrなどのシステムフォルダです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。",
                         parent);
        return;
    case Tavrel::kFolderOnlineStorage:
        nsLib::ErrMsgBox(this,
                         u"親フォルダ[%s]はオンラインストレージなどの対象フォルダです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。",
                         parent);
        return;
    default:
        nsLib::ErrMsgBox(this,
                         u"親フォルダ[%s]はフォルダで無いか、存在しないパスです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。",
                         parent);
        return;
    }
    // A new project in a folder that holds one would replace that project's data; the folder
    // of a create or restore that was cut off holds none yet, and the next try clears it.
    if (QFileInfo::exists(QDir(folder).filePath(u"tvpro.mdb"_s)) && !Tavrel::IsUnfinishedProjectFolder(folder)) {
        nsLib::ErrMsgBox(this,
                         u"在庫案件データ格納ディレクトリ[%s]には既に在庫案件データが存在します。\n「在庫案件登録」で登録してください。",
                         folder);
        return;
    }
    SetModalResult(mrOk);
}
