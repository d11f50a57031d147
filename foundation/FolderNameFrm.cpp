/*
 * Builds a modal dialog for one name and checks the name before it closes with mrOk. A caller sets
 * title and name, shows it, and reads getFolderName after mrOk.
 */
#include "foundation/FolderNameFrm.h"

#include "foundation/nsLib.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"

using namespace Qt::StringLiterals;

TFolderNameForm::TFolderNameForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"FolderNameForm"_s);
    SetClientSize(315, 95);
    SetCaption(u"FolderNameForm"_s);
    OnShow = [this](QObject* s) { FormShow(s); };

    NameLabel = vcl::Place<TLabel>(this, {9, 16}, u"名前"_s);

    FolderNameEdit = vcl::Place<TEdit>(this, {52, 13, 253, 21});
    FolderNameEdit->SetMaxLength(32);

    OkButton = vcl::Place<TButton>(this, {104, 51, 100, 34}, u"OK"_s);
    OkButton->SetDefault(true);
    OkButton->OnClick = [this](QObject* s) { OkButtonClick(s); };

    CancelButton = vcl::Place<TButton>(this, {205, 51, 100, 34}, u"キャンセル"_s);
    CancelButton->SetCancel(true);
    // Cancel needs no handler: its modal result ends the dialog without the name check.
    CancelButton->ModalResult = mrCancel;
}

bool TFolderNameForm::setFolderName(const UnicodeString& name)
{
    FolderNameEdit->SetText(name);
    return true;
}

UnicodeString TFolderNameForm::getFolderName() const
{
    // Both the OK check and the caller read the name through here, so a name of blanks alone
    // counts as empty.
    return vcl::Trim(FolderNameEdit->Text());
}

bool TFolderNameForm::setTitle(const UnicodeString& title)
{
    SetCaption(vcl::Trim(title));
    return true;
}

void TFolderNameForm::FormShow(QObject* /*Sender*/)
{
    FolderNameEdit->SetFocus();
}

void TFolderNameForm::OkButtonClick(QObject* /*Sender*/)
{
    // Returning without a modal result keeps the dialog open for another try.
    if (getFolderName().isEmpty()) {
        nsLib::ErrMsgBox(this, u"名前が入力されていません。");
        return;
    }
    SetModalResult(mrOk);
}
