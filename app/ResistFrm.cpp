/*
 * Asks for the user password and reports the outcome only as a modal result: mrOk after
 * CheckPassWord accepts the entry, mrCancel after closing or too many errors. FormShow resets the
 * field and the error count, so the same form object can be shown repeatedly.
 */
#include "app/ResistFrm.h"

#include "app/UserPasswordEdit.h"
#include "foundation/nsLib.h"
#include "model/UserPassword.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TResistForm* ResistForm = nullptr;

namespace {
// 4210688 is 0x404000: blue 0x40, green 0x40, red 0 in TColor's byte order.
constexpr TColor kHeadColor = 4210688; // dark teal
} // namespace

TResistForm::TResistForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("ResistForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(330, 128);
    SetCaption(u"利用者パスワード入力"_s);
    setFont(vcl::PixelFont(u"Tahoma"_s, 11).Qt);
    OnShow = [this](QObject* s) { FormShow(s); };

    HeadLabel = vcl::Place<TLabel>(this, {0, 0, 330, 30}, u"機能実行にはパスワードの入力が必要です"_s);
    // Without auto-size the label keeps the full 330-pixel client width, and being opaque it shows
    // its colour as a band behind the centred text.
    HeadLabel->SetAutoSize(false);
    HeadLabel->SetAlignment(taCenter);
    HeadLabel->SetTransparent(false);
    HeadLabel->SetColor(kHeadColor);
    TFont head = vcl::PixelFont(u"Tahoma"_s, 13, clWhite);
    head.Qt.setBold(true);
    HeadLabel->SetFont(head);

    PasswordLabel = vcl::Place<TLabel>(this, {10, 47, 80, 17}, u"パスワード"_s);
    PasswordEdit = Tavrel::PlaceUserPasswordEdit(this, {96, 45, 220, 21});

    UserResistBtn = vcl::Place<TButton>(this, {110, 84, 100, 34}, u"確定"_s);
    UserResistBtn->SetDefault(true);
    UserResistBtn->OnClick = [this](QObject* s) { UserResistBtnClick(s); };

    CloseBtn = vcl::Place<TButton>(this, {216, 84, 100, 34}, u"閉じる"_s);
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](QObject* s) { CloseBtnClick(s); };
}

void TResistForm::FormShow(QObject* /*Sender*/)
{
    wrongEntries_ = 0;
    PasswordEdit->SetText(QString());
    PasswordEdit->SetFocus();
}

void TResistForm::UserResistBtnClick(QObject* /*Sender*/)
{
    if (Tavrel::CheckPassWord(PasswordEdit->Text())) {
        // The form object outlives the closing, so the password is wiped from the field before the
        // dialog ends.
        PasswordEdit->SetText(QString());
        SetModalResult(mrOk);
        return;
    }
    // Cleared before the box opens, so a rejected entry is not left in the field behind it. With a
    // limit of 5, the fifth error still shows this box and then cancels.
    PasswordEdit->SetText(QString());
    nsLib::ErrMsgBox(this, u"パスワードの入力に誤りがあります。");
    // Guessing is not left unlimited: after the last try the entry ends as if closed.
    if (++wrongEntries_ >= kMaxWrongEntries) {
        SetModalResult(mrCancel);
        return;
    }
    PasswordEdit->SetFocus();
}

void TResistForm::CloseBtnClick(QObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}
