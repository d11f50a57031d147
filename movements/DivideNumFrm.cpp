/*
 * Asks for a division count and reports the answer through the modal result, while the count
 * itself stays behind as text in CellNumEdit. LimitNum has to be set before the form is shown,
 * because FormShow prints it as the current stock and DivideBtnClick measures the input against
 * it. A failed check shows its message and returns without a modal result, so the dialog stays
 * open for another try.
 */
#include "movements/DivideNumFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/StrToHan.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TDivideNumForm* DivideNumForm = nullptr;

TDivideNumForm::TDivideNumForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"DivideNumForm"_s);
    SetCaption(u"セット商品構成商品個数"_s);
    SetClientSize(280, 126);
    MesLabel = vcl::Place<TLabel>(this, {16, 12, 248, 18});
    DivideNumLabel = vcl::Place<TLabel>(this, {16, 45, 48, 18}, u"分解数"_s);
    CellNumEdit = vcl::Place<TEdit>(this, {72, 42, 192, 21});
    CellNumEdit->SetMaxLength(12);
    CellNumEdit->SetImeMode(imDisable);
    CellNumEdit->OnKeyPress = [this](QObject* s, char16_t& k) { CellNumEditKeyPress(s, k); };
    DivideBtn = vcl::Place<TButton>(this, {60, 82, 100, 30}, u"分解"_s);
    DivideBtn->SetDefault(true);
    DivideBtn->OnClick = [this](QObject* s) { DivideBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {164, 82, 100, 30}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TDivideNumForm::FormShow(QObject*)
{
    MesLabel->SetCaption(u"現在の在庫数は["_s + Tavrel::QuantityText(nsDouble(LimitNum)) + u"]です。"_s);
    // The form can be shown more than once, so the text of the last round is emptied here.
    CellNumEdit->Clear();
    CellNumEdit->SetFocus();
}

void TDivideNumForm::DivideBtnClick(QObject*)
{
    const UnicodeString text = CellNumEdit->Text().trimmed();
    if (text.isEmpty()) {
        nsLib::ErrMsgBox(this, u"分解数を入力してください");
        return;
    }
    // Text that is no number gives no value at all, which keeps it apart from a typed 0, refused
    // below with its own message.
    const std::optional<double> count = Tavrel::TypedNumberOnly(text);
    if (!count) {
        nsLib::ErrMsgBox(this, u"分解数を数値に変換することが出来ません。\n正しい数値を入力してください。");
        return;
    }
    if (*count <= 0) {
        nsLib::ErrMsgBox(this, u"分解数は０より大きい数値を入力してください。");
        return;
    }
    // The limit itself is allowed: with LimitNum 5, 5 passes and 6 is refused. With the default 0
    // every positive count ends here.
    if (*count > LimitNum) {
        nsLib::ErrMsgBox(this, u"分解数は在庫数以下で入力してください。");
        return;
    }
    SetModalResult(mrOk);
}

void TDivideNumForm::CancelBtnClick(QObject*)
{
    SetModalResult(mrCancel);
}

void TDivideNumForm::CellNumEditKeyPress(QObject*, char16_t& Key)
{
    Key = Tavrel::checkRealNumberKey(Key);
}
