#pragma once
// Asks how many pieces of a set goods are divided, within its stock.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDivideNumForm : public TForm {
    Q_OBJECT
public:
    explicit TDivideNumForm(QWidget* parent = nullptr);

    // The set's stock (0 when unset): the most that may be divided.
    double LimitNum = 0.0;

    TLabel* DivideNumLabel = nullptr;
    TLabel* MesLabel = nullptr;
    TEdit* CellNumEdit = nullptr;
    TButton* DivideBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void DivideBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void CellNumEditKeyPress(QObject* Sender, char16_t& Key);
};

extern TDivideNumForm* DivideNumForm;
