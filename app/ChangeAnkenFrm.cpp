/*
 * Turns the shared project edit form into one where only the name can be edited, by locking the
 * symbol and folder fields and hiding the folder button.
 */
#include "app/ChangeAnkenFrm.h"

using namespace Qt::StringLiterals;

TChangeAnkenForm* ChangeAnkenForm = nullptr;

TChangeAnkenForm::TChangeAnkenForm(QWidget* parent)
    : TAnkenEditForm(parent, u"在庫案件記号(英数字32文字以内)"_s)
{
    setObjectName(u"ChangeAnkenForm"_s);
    SetCaption(u"在庫案件情報変更"_s);
    // The three colour bytes are equal, so their order does not matter.
    const TColor lightGrey = static_cast<TColor>(0xD9D9D9);
    for (TEdit* edit : {SymbolEdit, PrjPosEdit}) {
        edit->SetReadOnly(true);
        edit->SetColor(lightGrey);
    }
    FLB_01->SetVisible(false);
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
}

void TChangeAnkenForm::FormShow(QObject* /*Sender*/)
{
    NameEdit->SetFocus();
}

void TChangeAnkenForm::OkBtnClick(QObject* /*Sender*/)
{
    // When the check fails, the dialog stays open.
    if (CheckSymbolAndName())
        SetModalResult(mrOk);
}

void TChangeAnkenForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    SymbolEdit->SetTabStop(true);
    // The next showing moves the focus to the name again.
    SymbolEdit->SetFocus();
}
