/*
 * Builds the controls shared by the project dialogs and supplies the checks a derived dialog runs
 * from its own OK handler. Each check shows its own box and returns false, so the caller only has
 * to stop. The checks read the symbol through Symbol(), which trims it, and compare it with
 * AnkenList, which the opener sets; a null list counts as empty. Upper case is enforced both on
 * key presses and by a validator on the edit's text.
 */
#include "app/AnkenEditFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"

#include <QValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The symbol is kept in upper case however it arrives: typed, pasted or dropped.
class UpperCaseSymbol : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the text in place and accepts everything: "ab-1" becomes "AB-1", while a forbidden
    // character stays in and is left to CheckSymbolCharacters.
    State validate(QString& input, int& /*pos*/) const override
    {
        for (QChar& c : input)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - u'a' + u'A');
        return Acceptable;
    }
};

} // namespace

TAnkenEditForm::TAnkenEditForm(QWidget* parent, const UnicodeString& symbolCaption) : TForm(parent)
{
    SetClientSize(472, 200);
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };

    Panel = vcl::Place<TPanel>(this, {8, 8, 456, 136});
    NameLabel = vcl::Place<TLabel>(Panel, {12, 14}, u"在庫案件名称"_s);
    NameEdit = vcl::Place<TEdit>(Panel, {12, 32, 300, 21});
    NameEdit->SetMaxLength(64);
    NameEdit->SetImeMode(imOpen);

    SymbolLabel = vcl::Place<TLabel>(Panel, {320, 14}, symbolCaption);
    // The change dialog's longer caption ends at the panel's margin instead of running past it.
    SymbolLabel->move(std::min(320, Panel->width() - 12 - SymbolLabel->width()), 14);
    SymbolEdit = vcl::Place<TEdit>(Panel, {320, 32, 124, 21});
    SymbolEdit->SetMaxLength(32);
    SymbolEdit->SetImeMode(imDisable);
    // The edit is made the validator's parent because setValidator does not take ownership; the
    // two are destroyed together.
    SymbolEdit->setValidator(new UpperCaseSymbol(SymbolEdit));
    SymbolEdit->OnKeyPress = [this](QObject* s, char16_t& k) { SymbolEditKeyPress(s, k); };

    PrjPosLabel = vcl::Place<TLabel>(Panel, {12, 70}, u"在庫案件データ格納ディレクトリ"_s);
    PrjPosEdit = vcl::Place<TEdit>(Panel, {12, 88, 404, 21});
    FLB_01 = vcl::Place<TSpeedButton>(Panel, {420, 87, 24, 23}, u"..."_s);
    FLB_01->SetHint(u"ﾌｫﾙﾀﾞｰ参照"_s);

    OkBtn = vcl::Place<TButton>(this, {256, 154, 100, 34}, u"OK"_s);
    OkBtn->SetDefault(true);
    CancelBtn = vcl::Place<TButton>(this, {364, 154, 100, 34}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    // Cancel closes the dialog through its modal result alone. OK gets none here, so that the
    // derived dialog can set it after its checks have passed.
    CancelBtn->ModalResult = mrCancel;
}

void TAnkenEditForm::SymbolEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Key = Tavrel::checkAlphanumericKey(Key);
    // The symbol is typed in upper case.
    if (Key >= u'a' && Key <= u'z')
        Key = static_cast<char16_t>(Key - u'a' + u'A');
}

// The form is kept between showings, so a symbol edit locked for one showing is made editable
// again here, with its colour, tab stop and focus.
void TAnkenEditForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    SymbolEdit->SetReadOnly(false);
    SymbolEdit->SetColor(clWindow);
    SymbolEdit->SetTabStop(true);
    SymbolEdit->SetFocus();
}

UnicodeString TAnkenEditForm::Symbol() const
{
    return vcl::Trim(SymbolEdit->Text());
}

UnicodeString TAnkenEditForm::BrowseTitle() const
{
    return u"ﾌｫﾙﾀﾞｰを選択してください"_s;
}

bool TAnkenEditForm::CheckSymbolAndName()
{
    if (Symbol().isEmpty()) {
        nsLib::ErrMsgBox(this, u"在庫案件記号を入力してください");
        return false;
    }
    // Trimmed before the test, so a name of blanks alone is refused like an empty one.
    if (vcl::Trim(NameEdit->Text()).isEmpty()) {
        nsLib::ErrMsgBox(this, u"在庫案件名称を入力してください");
        return false;
    }
    return true;
}

bool TAnkenEditForm::CheckSymbolCharacters()
{
    if (Tavrel::IsValidAnkenSymbol(Symbol()))
        return true;
    nsLib::ErrMsgBox(this, u"在庫案件記号[%s]に使用できない文字が含まれているか、32文字を超えています。\n"
                           u"英数字と「-」「_」の32文字以内で入力してください。",
                     Symbol());
    return false;
}

bool TAnkenEditForm::CheckNewSymbol()
{
    // The list is searched only for a symbol that is present and well formed, so the user sees one
    // box at a time.
    if (!CheckSymbolAndName() || !CheckSymbolCharacters())
        return false;
    if (IsListedSymbol(Symbol())) {
        nsLib::ErrMsgBox(this, u"在庫案件記号[%s]は既に存在します", Symbol());
        return false;
    }
    return true;
}

bool TAnkenEditForm::CheckFolderApartFromProjects(const UnicodeString& folder)
{
    // The answer is the refusal text itself; empty means the folder may be used.
    const UnicodeString nested = Tavrel::NewAnkenFolderText(AnkenList ? *AnkenList : std::vector<ClsAnkenData>{}, folder);
    if (nested.isEmpty())
        return true;
    // Passed as an argument, not as the format, so a percent sign in a folder name is shown as it
    // is.
    nsLib::ErrMsgBox(this, u"%s", nested);
    return false;
}

bool TAnkenEditForm::IsListedSymbol(const UnicodeString& symbol) const
{
    if (!AnkenList)
        return false;
    // The comparison is case-sensitive: a listed "ab" does not match "AB".
    for (const ClsAnkenData& rec : *AnkenList)
        if (rec.symbol == symbol)
            return true;
    return false;
}
