/*
 * Lets the user change or remove the password. Each showing empties the three edits; the confirm
 * button then checks the old password, compares the two new entries, asks before accepting an
 * empty one, and only then stores it. A refused step leaves the dialog open for another try, and a
 * successful store closes it with mrOk.
 */
#include "app/PassChangeFrm.h"

#include "app/UserPasswordEdit.h"
#include "foundation/nsLib.h"
#include "model/UserPassword.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"

using namespace Qt::StringLiterals;

TPassChangeForm* PassChangeForm = nullptr;

TPassChangeForm::TPassChangeForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("PassChangeForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(360, 190);
    SetCaption(u"パスワード変更"_s);
    setFont(vcl::PixelFont(u"Tahoma"_s, 11).Qt);
    OnShow = [this](QObject* s) { FormShow(s); };

    HeadLabel = vcl::Place<TLabel>(this, {10, 12}, u"パスワードの変更を実行します"_s);
    HeadLabel->SetFont(vcl::PixelFont(u"Tahoma"_s, 13));

    vcl::Place<TLabel>(this, {10, 47, 130, 17}, u"元のパスワード"_s);
    PasswordEdit = Tavrel::PlaceUserPasswordEdit(this, {146, 45, 200, 21});
    vcl::Place<TLabel>(this, {10, 77, 130, 17}, u"新パスワード"_s);
    NewPasswordEdit = Tavrel::PlaceUserPasswordEdit(this, {146, 75, 200, 21});
    vcl::Place<TLabel>(this, {10, 107, 130, 17}, u"新パスワード(再入力)"_s);
    ReinputPassword = Tavrel::PlaceUserPasswordEdit(this, {146, 105, 200, 21});

    UserResistBtn = vcl::Place<TButton>(this, {140, 146, 100, 34}, u"確定"_s);
    UserResistBtn->SetDefault(true);
    UserResistBtn->OnClick = [this](QObject* s) { UserResistBtnClick(s); };

    CloseBtn = vcl::Place<TButton>(this, {246, 146, 100, 34}, u"閉じる"_s);
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](QObject* s) { CloseBtnClick(s); };
}

void TPassChangeForm::FormShow(QObject* /*Sender*/)
{
    // The one form is shown again and again, so the entries of the last showing would otherwise
    // still be there.
    for (TEdit* edit : {PasswordEdit, NewPasswordEdit, ReinputPassword})
        edit->SetText(QString());
    PasswordEdit->SetFocus();
}

void TPassChangeForm::UserResistBtnClick(QObject* /*Sender*/)
{
    if (!Tavrel::CheckPassWord(PasswordEdit->Text())) {
        nsLib::ErrMsgBox(this, u"元のパスワードの入力に誤りがあります。");
        PasswordEdit->SetFocus();
        return;
    }
    // Both new entries are trimmed before they are compared, so blanks around them neither count
    // as a difference nor get stored. An entry of blanks alone becomes empty and takes the removal
    // path below.
    const UnicodeString newPassword = vcl::Trim(NewPasswordEdit->Text());
    if (newPassword != vcl::Trim(ReinputPassword->Text())) {
        nsLib::ErrMsgBox(this, u"新パスワードと新パスワード(再入力)の内容が一致しません。");
        NewPasswordEdit->SetFocus();
        return;
    }
    // Here 0 means yes; any other answer keeps the stored password and the dialog.
    if (newPassword.isEmpty() &&
        nsLib::YesNoMsgBox(this, u"新パスワードが入力しないとパスワードの設定が解除されます。\n続行しますか？") != 0)
        return;
    // A store the database refused must not be reported as a change.
    const vcl::FailureWatch failure;
    if (!Tavrel::SetPassWord(newPassword)) {
        nsLib::FailureMsgBox(this, u"パスワードを変更できませんでした。", failure.Reason());
        return;
    }
    nsLib::InfMsgBox(this, u"パスワードを変更しました");
    SetModalResult(mrOk);
}

void TPassChangeForm::CloseBtnClick(QObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}
