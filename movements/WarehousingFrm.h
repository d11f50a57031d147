#pragma once
// The stock detail and warehousing form, docked below the stock list. Its mode is the main
// window's edit state.
#include "platform/vcl/Forms.h"

class TWarehousingForm : public TForm {
    Q_OBJECT
public:
    explicit TWarehousingForm(QWidget* parent = nullptr);

    // 0 nothing shown, 1 reference, 2 warehousing of new stock, 3 stock change, 4 stock add.
    int ManageMode = 0;

    // Candidate lists of the master inputs, refilled when a project loads and after a
    // master dialog's OK.
    void SetStockPlaceList();
    void SetMasterData();

    // Shows a stock row read-only (reference mode); shows no row.
    void StockReferenceManagement(const UnicodeString& goodsTurn);
    void UndispStockInf();
    // Ends a running input; the main window presses it before a command of its own.
    void CancelBtnClick(QObject* Sender);
    // The main window's 入庫 command: enters warehousing of new stock with its proposals.
    void CallWarehousingManage();
};

extern TWarehousingForm* WarehousingForm;
