#pragma once
// The one-line input dialog behind Tavrel::InputQueryEX.
#include "foundation/InputQueryEX.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UnicodeString.h"

class TsetFolderNameForm : public TForm {
    Q_OBJECT
public:
    explicit TsetFolderNameForm(QWidget* parent = nullptr);

    TLabel* MessageLabel = nullptr;
    TLabel* InputItemLabel = nullptr;
    TEdit* FolderNameEdit = nullptr;
    TButton* ShipmentChangeBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // Sets what the edit accepts; a filtered edit takes no input-method text.
    void SetInputType(Tavrel::TInputType type);
    Tavrel::TInputType InputType() const { return inputType_; }

    // The initial text on the way in, the trimmed answer on the way out.
    UnicodeString AnswerText;
    bool AllowEmpty = false;

    void FormShow(QObject* Sender);
    // Replaces Key by the input type's filter result; 0 drops the key.
    void FolderNameEditKeyPress(QObject* Sender, char16_t& Key);
    void ShipmentChangeBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

private:
    Tavrel::TInputType inputType_ = Tavrel::itText;
};
