/*
 * Declares a modal box with one number input; SetBtnClick gives mrOk only for a count above zero,
 * and the text stays readable in CellNumEdit afterwards.
 */
#pragma once
// Asks the count of one component in a set goods.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TCellNumForm : public TForm {
    Q_OBJECT
public:
    explicit TCellNumForm(QWidget* parent = nullptr);

    TLabel* CellNumLabel = nullptr;
    TEdit* CellNumEdit = nullptr;
    TButton* SetBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void SetBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void CellNumEditKeyPress(QObject* Sender, char16_t& Key);
};

extern TCellNumForm* CellNumForm;
