#pragma once
// The one-line input dialog behind Tavrel::InputQueryEX.
#include "foundation/InputQueryEX.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UnicodeString.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TsetFolderNameForm : public TForm {
    Q_OBJECT
public:
    explicit TsetFolderNameForm(QWidget* parent = nullptr);

    QLabel* MessageLabel = nullptr;
    QLabel* InputItemLabel = nullptr;
    QLineEdit* FolderNameEdit = nullptr;
    QPushButton* ShipmentChangeBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Sets what the edit accepts; a filtered edit takes no input-method text.
    void SetInputType(Tavrel::TInputType type);
    Tavrel::TInputType InputType() const { return inputType_; }

    // The initial text on the way in, the trimmed answer on the way out.
    UnicodeString AnswerText;
    bool AllowEmpty = false;

    void FormShow();
    // Replaces Key by the input type's filter result; 0 drops the key.
    void FolderNameEditKeyPress(QObject* Sender, char16_t& Key);
    void ShipmentChangeBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tavrel::TInputType inputType_ = Tavrel::itText;
};
