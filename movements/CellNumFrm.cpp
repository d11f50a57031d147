/*
 * Checks a typed component count before the box may close with OK. Keys are filtered while typing,
 * and SetBtnClick then tests the whole text, since a filter on single keys cannot judge pasted or
 * half-finished input. The count is not stored: only the text stays in CellNumEdit.
 */
#include "movements/CellNumFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/StrToHan.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TCellNumForm* CellNumForm = nullptr;

TCellNumForm::TCellNumForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"CellNumForm"_s);
    SetCaption(u"セット商品構成商品個数"_s);
    SetClientSize(260, 100);
    CellNumLabel = vcl::Place<TLabel>(this, {16, 20, 40, 18}, u"個数"_s);
    CellNumEdit = vcl::Place<TEdit>(this, {64, 17, 180, 21});
    CellNumEdit->SetMaxLength(12);
    CellNumEdit->SetImeMode(imDisable);
    CellNumEdit->OnKeyPress = [this](QObject* s, char16_t& k) { CellNumEditKeyPress(s, k); };
    SetBtn = vcl::Place<TButton>(this, {42, 56, 100, 30}, u"セット"_s);
    SetBtn->SetDefault(true);
    SetBtn->OnClick = [this](QObject* s) { SetBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {146, 56, 100, 30}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TCellNumForm::FormShow(QObject*)
{
    // The edit's text is not cleared here, so a reused form shows what it last held.
    CellNumEdit->SetFocus();
}

// Each failed check shows its message and returns without a modal result, which keeps the box open
// for correction.
void TCellNumForm::SetBtnClick(QObject*)
{
    const UnicodeString text = CellNumEdit->Text().trimmed();
    if (text.isEmpty()) {
        nsLib::ErrMsgBox(this, u"個数を入力してください");
        return;
    }
    const std::optional<double> count = Tavrel::TypedNumberOnly(text);
    if (!count) {
        nsLib::ErrMsgBox(this, u"個数の数値への変換が出来ません。\n不正な文字が入力されていないかチェックして下さい。");
        return;
    }
    // 0.5 passes; 0 and -1 are refused.
    if (*count <= 0) {
        nsLib::ErrMsgBox(this, u"個数は０より大きい、整数または実数を入力してください。");
        return;
    }
    SetModalResult(mrOk);
}

void TCellNumForm::CancelBtnClick(QObject*)
{
    SetModalResult(mrCancel);
}

void TCellNumForm::CellNumEditKeyPress(QObject*, char16_t& Key)
{
    Key = Tavrel::checkRealNumberKey(Key);
}
