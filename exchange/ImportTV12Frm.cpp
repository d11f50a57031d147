/*
 * Runs the dialog that takes the free edition's data into a new stock project. Showing it looks
 * for the old installation and fills the source folder, leaving that field open to typing when
 * nothing is found. While the symbol is typed, the project folder's path is rewritten from the
 * previous symbol, kept in lastSymbol_, to the new one. OK checks the input, then the path, and
 * creates the folder last. The dialog ends with mrOk only when that folder is ready, and the
 * caller reads the values from the edit fields.
 */
#include "exchange/ImportTV12Frm.h"

#include "exchange/OldVersionSearch.h"
#include "foundation/KeyFilters.h"
#include "foundation/SymbolFolder.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/NewProjectFolder.h"
#include "platform/shell/FolderPicker.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/SystemColors.h"
#include "platform/vcl/Trim.h"

#include <QApplication>
#include <QDir>
#include <QValidator>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

// Starts null, and the constructor does not set it: whoever creates the form assigns it.
TImportTV12Form* ImportTV12Form = nullptr;

namespace {

// The symbol is shown in upper case however it arrives.
class UpperCaseSymbol : public QValidator {
public:
    using QValidator::QValidator;
    // Every text is accepted, so this never blocks input. It only rewrites the text in place, and
    // the symbol rules are left to CheckInput.
    State validate(QString& input, int& /*pos*/) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

constexpr char16_t kBadPath[] = u"在庫案件データ格納ディレクトリ[%s]の作成に失敗しました。\n不正なパスが指定されています。";

} // namespace

TImportTV12Form::TImportTV12Form(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ImportTV12Form"_s);
    SetCaption(u"Tavrel(フリーソフト版)のデータ取込"_s);
    SetClientSize(400, 303);
    OnShow = [this](QObject* s) { FormShow(s); };

    Label4 = vcl::Place<TLabel>(this, {16, 10}, u"既に存在するフリーソフト版Tavrelの在庫データを取り込んで、"_s);
    Label5 = vcl::Place<TLabel>(this, {16, 28}, u"このTavrelから使用できるようにします。"_s);
    Label6 = vcl::Place<TLabel>(this, {16, 46}, u"取り込んだ在庫データは、指定する在庫案件に格納されます。"_s);
    // Font() is copied into a local, so the colour takes effect only once the changed copy is set
    // back.
    for (TLabel* label : {Label4, Label5, Label6}) {
        TFont font = label->Font();
        font.Color = clNavy;
        label->SetFont(font);
    }

    Label7 = vcl::Place<TLabel>(this, {16, 76}, u"Tavrel(フリーソフト版)の格納ディレクトリ"_s);
    TV12DirEdit = vcl::Place<TEdit>(this, {16, 94, 340, 21});
    TV12DirBtn = vcl::Place<TSpeedButton>(this, {360, 93, 24, 23}, u"..."_s);
    TV12DirBtn->SetHint(u"ﾌｫﾙﾀﾞｰ参照"_s);
    TV12DirBtn->OnClick = [this](QObject* s) { TV12DirBtnClick(s); };

    Label2 = vcl::Place<TLabel>(this, {16, 128}, u"在庫案件名称"_s);
    NameEdit = vcl::Place<TEdit>(this, {16, 146, 232, 21});
    NameEdit->SetMaxLength(64);
    NameEdit->SetImeMode(imOpen);
    Label1 = vcl::Place<TLabel>(this, {256, 128}, u"在庫案件記号"_s);
    SymbolEdit = vcl::Place<TEdit>(this, {256, 146, 128, 21});
    SymbolEdit->SetMaxLength(32);
    SymbolEdit->SetImeMode(imDisable);
    // The edit is the validator's Qt parent and deletes it with itself.
    SymbolEdit->setValidator(new UpperCaseSymbol(SymbolEdit));
    SymbolEdit->OnKeyPress = [this](QObject* s, char16_t& k) { SymbolEditKeyPress(s, k); };
    SymbolEdit->OnChange = [this](QObject* s) { SymbolEditChange(s); };

    Label3 = vcl::Place<TLabel>(this, {16, 180}, u"在庫案件データ格納ディレクトリ"_s);
    PrjPosEdit = vcl::Place<TEdit>(this, {16, 198, 340, 21});
    FLB_01 = vcl::Place<TSpeedButton>(this, {360, 197, 24, 23}, u"..."_s);
    FLB_01->SetHint(u"ﾌｫﾙﾀﾞｰ参照"_s);
    FLB_01->OnClick = [this](QObject* s) { FLB_01Click(s); };

    OkBtn = vcl::Place<TButton>(this, {176, 254, 100, 34}, u"OK"_s);
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    Button1 = vcl::Place<TButton>(this, {284, 254, 100, 34}, u"ｷｬﾝｾﾙ"_s);
    Button1->SetCancel(true);
    Button1->ModalResult = mrCancel;
}

void TImportTV12Form::FormShow(QObject* /*Sender*/)
{
    // Centres the dialog on the active window: with that window's centre at (600, 400) and a
    // dialog 400 by 303, the top left corner goes to (400, 249). When no other window is active,
    // the position is left alone.
    if (const QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    // The form may be shown again, and a symbol left from the last time would be taken for part of
    // the new path.
    lastSymbol_.clear();
    const UnicodeString prefix = Tavrel::WinePrefix();
    UnicodeString folder =
        Tavrel::PathInWinePrefix(prefix, Tavrel::OldFolderFromUninstallEntries(Tavrel::ReadWineUninstallEntries(prefix)));
    // The uninstall entries come first. The fixed places are searched only when those entries give
    // no folder.
    if (folder.isEmpty())
        folder = Tavrel::FindFixedOldFolder(prefix);
    if (folder.isEmpty()) {
        nsLib::ExcMsgBox(this, u"フリーウェア版Tavrelのインストール情報が見つかりません。\n"
                               u"インストールされてないか正しくインストールされてない可能性があります。\n\n"
                               u"フリーウェア版Tavrelのデータが存在する場合は、Tavrel(フリーウェア版)の格納ディレクトリを記述してください。");
        // Undoes the read-only state that an earlier, successful search may have left on the
        // field.
        TV12DirEdit->SetReadOnly(false);
        TV12DirEdit->SetColor(clWindow);
        TV12DirEdit->SetFocus();
        return;
    }
    // A folder that was found is locked against typing and greyed. The browse button still
    // replaces it, since it sets the text from code.
    TV12DirEdit->SetText(folder);
    TV12DirEdit->SetReadOnly(true);
    TV12DirEdit->SetColor(clBtnFace);
}

void TImportTV12Form::SymbolEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    // The filter's answer is written back through the reference, so it decides which character the
    // edit goes on with.
    Key = Tavrel::checkAlphanumericKey(Key);
}

// The folder follows the symbol while it is typed.
void TImportTV12Form::SymbolEditChange(QObject* /*Sender*/)
{
    const UnicodeString symbol = SymbolEdit->Text();
    // The old symbol has to be passed along with the new one, so lastSymbol_ is updated only after
    // this call.
    PrjPosEdit->SetText(Tavrel::FolderFollowingSymbol(PrjPosEdit->Text(), lastSymbol_, symbol));
    lastSymbol_ = symbol;
}

void TImportTV12Form::FLB_01Click(QObject* /*Sender*/)
{
    const auto chosen = shell::PickFolder({this, u"ﾌｫﾙﾀﾞｰを選択してください"_s, PrjPosEdit->Text(), true});
    if (!chosen)
        return;
    const UnicodeString symbol = SymbolEdit->Text();
    // The symbol is added below the chosen folder: "/data/stock/" with "AB1" gives
    // "/data/stock/AB1", as cleanPath drops the trailing slash. Without a symbol the folder is
    // taken as chosen.
    PrjPosEdit->SetText(symbol.isEmpty() ? *chosen : QDir::cleanPath(*chosen) + u'/' + symbol);
    PrjPosEdit->SetFocus();
}

void TImportTV12Form::TV12DirBtnClick(QObject* /*Sender*/)
{
    const auto chosen = shell::PickFolder({this, u"ﾌｫﾙﾀﾞｰを選択してください"_s, TV12DirEdit->Text(), true});
    if (!chosen)
        return;
    TV12DirEdit->SetText(*chosen);
    TV12DirEdit->SetFocus();
}

// Stops at the first failure and tells only that one, so the user sees one box for each press of
// OK. Nothing is changed here, and the edits keep their text for another try.
bool TImportTV12Form::CheckInput()
{
    const UnicodeString symbol = vcl::Trim(SymbolEdit->Text());
    if (symbol.isEmpty()) {
        nsLib::ErrMsgBox(this, u"在庫案件記号を入力してください");
        return false;
    }
    if (vcl::Trim(NameEdit->Text()).isEmpty()) {
        nsLib::ErrMsgBox(this, u"在庫案件名称を入力してください");
        return false;
    }
    // A pasted symbol passes no key filter: the whole text is checked.
    if (!Tavrel::IsValidAnkenSymbol(symbol)) {
        nsLib::ErrMsgBox(this, u"在庫案件記号[%s]に使用できない文字が含まれているか、32文字を超えています。\n"
                               u"英数字と「-」「_」の32文字以内で入力してください。",
                         symbol);
        return false;
    }
    // A null AnkenList means there is nothing to compare with, and the duplicate check is passed
    // over.
    if (AnkenList && Tavrel::IsRegisteredAnkenSymbol(*AnkenList, symbol)) {
        nsLib::ErrMsgBox(this, u"在庫案件記号[%s]は既に存在します", symbol);
        return false;
    }
    return true;
}

// Each refusal returns without a modal result, which keeps the dialog open for a correction. The
// checks that touch no disk come first, so a refused input leaves no folder behind.
void TImportTV12Form::OkBtnClick(QObject* /*Sender*/)
{
    if (!CheckInput())
        return;
    const UnicodeString folder = PrjPosEdit->Text();
    // A relative path would be resolved against the program's working folder, which the user does
    // not see.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        nsLib::ErrMsgBox(this, kBadPath, folder);
        return;
    }
    // Refused before the folder is made.
    if (const UnicodeString nested = Tavrel::NewAnkenFolderText(AnkenList ? *AnkenList : std::vector<ClsAnkenData>{}, folder);
        !nested.isEmpty()) {
        // The finished message goes in as an argument, so a percent sign in a folder name is not
        // read as a format.
        nsLib::ErrMsgBox(this, u"%s", nested);
        return;
    }
    std::error_code error;
    // Only the last level is created: for "/data/stock/AB1" the folder "/data/stock" must already
    // exist. An existing folder gives false with no error set, which is why the result and the
    // error code are looked at separately.
    const bool made = std::filesystem::create_directory(std::filesystem::path(folder.toStdU16String()), error);
    // The folder of a take-over that was cut off is the next try's to clear and use.
    if (!made && !Tavrel::IsUnfinishedProjectFolder(folder)) {
        if (error == std::errc::permission_denied)
            nsLib::ErrMsgBox(this,
                             u"在庫案件データ格納ディレクトリ[%s]の作成に失敗しました。\nディレクトリ作成アクセスが許可されていません。",
                             folder);
        else
            nsLib::ErrMsgBox(this, kBadPath, folder); // an existing folder included
        return;
    }
    SetModalResult(mrOk);
}
