#pragma once
// Edits the display name and width of one history column.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TShipDispItemEditForm : public TForm {
    Q_OBJECT
public:
    explicit TShipDispItemEditForm(QWidget* parent = nullptr);

    TLabel* StdItemNameCaption = nullptr;
    TLabel* DispItemNameCaption = nullptr;
    TLabel* DispItemWidthCaption = nullptr;
    TEdit* StdItemNameLbl = nullptr; // read-only, borderless
    TEdit* DispItemNameEdit = nullptr;
    TEdit* DispItemWidthEdit = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    virtual void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    // Key 0 drops the character.
    void DispItemWidthEditKeyPress(QObject* Sender, char16_t& Key);
};

// Created once by the program; null until then.
extern TShipDispItemEditForm* ShipDispItemEditForm;
