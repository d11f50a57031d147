/*
 * Asks for one line of text in a modal dialog and hands it back through AnswerText. The caller
 * sets AnswerText, AllowEmpty and the input type before showing the form; FormShow copies the text
 * into the edit, and key presses are filtered by the type. The OK handler trims and checks the
 * answer and sets mrOk only when it is accepted, so the modal result tells the caller whether to
 * use AnswerText.
 */
#include "foundation/setFolderNameFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"

using namespace Qt::StringLiterals;

TsetFolderNameForm::TsetFolderNameForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("setFolderNameForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(340, 122);
    SetCaption(u"新しいフォルダ"_s);
    setFont(vcl::PixelFont(u"Tahoma"_s, 11).Qt);
    // The edit is filled when the form is shown, not here, because the caller sets AnswerText
    // after construction.
    OnShow = [this](QObject* s) { FormShow(s); };

    MessageLabel = vcl::Place<TLabel>(this, {3, 16}, u"新しいフォルダ名を入力"_s);
    MessageLabel->SetFont(vcl::PixelFont(u"Tahoma"_s, 13));

    InputItemLabel = vcl::Place<TLabel>(this, {3, 47, 81, 17}, u"フォルダ名"_s);
    InputItemLabel->SetAutoSize(false);
    InputItemLabel->SetAlignment(taRightJustify);
    InputItemLabel->SetFont(vcl::PixelFont(u"Tahoma"_s, 13));

    FolderNameEdit = vcl::Place<TEdit>(this, {88, 45, 240, 21});
    FolderNameEdit->SetMaxLength(32);
    FolderNameEdit->OnKeyPress = [this](QObject* s, char16_t& k) { FolderNameEditKeyPress(s, k); };

    ShipmentChangeBtn = vcl::Place<TButton>(this, {124, 80, 100, 34}, u"設定"_s);
    ShipmentChangeBtn->SetFont(vcl::PixelFont(u"ＭＳ Ｐゴシック"_s, 12));
    ShipmentChangeBtn->SetDefault(true);
    ShipmentChangeBtn->OnClick = [this](QObject* s) { ShipmentChangeBtnClick(s); };

    CancelBtn = vcl::Place<TButton>(this, {230, 80, 100, 34}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}

// Keeps the type for FolderNameEditKeyPress, which reads it at every key, so a change takes effect
// at once.
void TsetFolderNameForm::SetInputType(Tavrel::TInputType type)
{
    inputType_ = type;
    // These are the three types that have a key filter below. Text composed by an input method
    // does not come as single key presses, so the input method is switched off for them; a new
    // filtered type belongs in both places.
    const bool filtered = type == Tavrel::itNumber || type == Tavrel::itRealNumber || type == Tavrel::itAlphanumeric;
    FolderNameEdit->SetImeMode(filtered ? imDisable : imDontCare);
}

void TsetFolderNameForm::FormShow(QObject* /*Sender*/)
{
    FolderNameEdit->SetText(vcl::Trim(AnswerText));
    FolderNameEdit->SetFocus();
}

void TsetFolderNameForm::FolderNameEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    switch (inputType_) {
    case Tavrel::itNumber:
        Key = Tavrel::checkNumberKey(Key);
        break;
    case Tavrel::itRealNumber:
        Key = Tavrel::checkRealNumberKey(Key);
        break;
    case Tavrel::itAlphanumeric:
        Key = Tavrel::checkAlphanumericKey(Key);
        break;
    // Other types, plain text among them, leave Key as typed.
    default:
        break;
    }
}

void TsetFolderNameForm::ShipmentChangeBtnClick(QObject* /*Sender*/)
{
    AnswerText = vcl::Trim(FolderNameEdit->Text());
    // The test is made on the trimmed text, so an answer of blanks counts as empty. The message
    // takes its subject from the label's caption, and the form stays open for another try.
    if (!AllowEmpty && AnswerText.isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", InputItemLabel->Caption());
        return;
    }
    SetModalResult(mrOk);
}

void TsetFolderNameForm::CancelBtnClick(QObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}
