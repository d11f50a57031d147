/*
 * Offers two ways of warehousing a set goods and hands the choice back through CollectMode and the
 * modal result. Both choosing buttons end with mrOk, so the caller has to read CollectMode to tell
 * them apart.
 */
#include "movements/SetMethodFrm.h"

#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TSetMethodForm* SetMethodForm = nullptr;

TSetMethodForm::TSetMethodForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"SetMethodForm"_s);
    SetCaption(u"セット商品構成方式"_s);
    SetClientSize(300, 170);
    MethodLabel = vcl::Place<TLabel>(this, {16, 12, 268, 18}, u"セット商品構成方式選択"_s);
    CollectBtn = vcl::Place<TButton>(this, {16, 38, 268, 32}, u"既存の在庫を集めて構成"_s);
    CollectBtn->SetDefault(true);
    CollectBtn->OnClick = [this](QObject* s) { CollectBtnClick(s); };
    AsItIsBtn = vcl::Place<TButton>(this, {16, 76, 268, 32}, u"そのまま入庫"_s);
    AsItIsBtn->OnClick = [this](QObject* s) { AsItIsBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {184, 126, 100, 30}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}

void TSetMethodForm::CollectBtnClick(QObject*)
{
    CollectMode = true;
    SetModalResult(mrOk);
}

void TSetMethodForm::AsItIsBtnClick(QObject*)
{
    CollectMode = false;
    SetModalResult(mrOk);
}

void TSetMethodForm::CancelBtnClick(QObject*)
{
    // CollectMode keeps its earlier value here, so it means nothing after mrCancel.
    SetModalResult(mrCancel);
}
