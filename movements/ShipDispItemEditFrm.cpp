/*
 * Lets the user change one column's display name and width in a small modal window. The window
 * only holds texts: the caller fills the edits before showing it and reads them back after mrOk. A
 * blank name is refused on Ok, while the width is restricted only during typing.
 */
#include "movements/ShipDispItemEditFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"

using namespace Qt::StringLiterals;

TShipDispItemEditForm* ShipDispItemEditForm = nullptr;

TShipDispItemEditForm::TShipDispItemEditForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ShipDispItemEditForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(320, 150);
    SetCaption(u"入庫・出庫情報表示項目の編集"_s);

    StdItemNameCaption = vcl::Place<TLabel>(this, {12, 16}, u"標準項目名"_s);
    DispItemNameCaption = vcl::Place<TLabel>(this, {12, 46}, u"表示項目名"_s);
    DispItemWidthCaption = vcl::Place<TLabel>(this, {12, 76}, u"表示幅"_s);

    StdItemNameLbl = vcl::Place<TEdit>(this, {92, 13, 216, 21});
    // Read-only, frameless and in the button face colour, the edit passes for a label; the tab
    // order skips it.
    StdItemNameLbl->SetReadOnly(true);
    StdItemNameLbl->setFrame(false);
    StdItemNameLbl->SetColor(clBtnFace);
    StdItemNameLbl->SetTabStop(false);
    DispItemNameEdit = vcl::Place<TEdit>(this, {92, 43, 216, 21});
    DispItemWidthEdit = vcl::Place<TEdit>(this, {92, 73, 50, 21});
    // Three characters keep a typed width at 999 or less.
    DispItemWidthEdit->SetMaxLength(3);
    DispItemWidthEdit->SetImeMode(imDisable);
    DispItemWidthEdit->OnKeyPress = [this](QObject* s, char16_t& k) { DispItemWidthEditKeyPress(s, k); };

    OkBtn = vcl::Place<TButton>(this, {108, 108, 100, 30}, u"Ok"_s);
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {210, 108, 100, 30}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}

void TShipDispItemEditForm::OkBtnClick(QObject* /*Sender*/)
{
    // Only the test is trimmed: blanks alone keep the window open, but spaces around a real name
    // stay in the edit for the caller.
    if (vcl::Trim(DispItemNameEdit->Text()).isEmpty()) {
        nsLib::ErrMsgBox(this, u"表示項目名を入力してください");
        return;
    }
    SetModalResult(mrOk);
}

void TShipDispItemEditForm::CancelBtnClick(QObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}

void TShipDispItemEditForm::DispItemWidthEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Key = Tavrel::checkNumberKey(Key);
}
