#pragma once
// Edits the display name and width of one history column.
#include "platform/vcl/Forms.h"
#include "platform/vcl/UnicodeString.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TShipDispItemEditForm : public TForm {
    Q_OBJECT
public:
    explicit TShipDispItemEditForm(QWidget* parent = nullptr);

    QLabel* StdItemNameCaption = nullptr;
    QLabel* DispItemNameCaption = nullptr;
    QLabel* DispItemWidthCaption = nullptr;
    QLineEdit* StdItemNameLbl = nullptr; // read-only, borderless
    QLineEdit* DispItemNameEdit = nullptr;
    QLineEdit* DispItemWidthEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void OkBtnClick();
    void CancelBtnClick();
    // key 0 drops the character.
    void DispItemWidthEditKeyPress(QObject* sender, char16_t& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Created once by the program; null until then.
extern TShipDispItemEditForm* ShipDispItemEditForm;
