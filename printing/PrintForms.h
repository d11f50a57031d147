#pragma once
// The print dialogs the main window opens: stocktaking list, item tags and the company
// information (the stock list, stocktaking list and item tag prints have forms of their
// own). The main window sets nothing on them before showing them.
#include "foundation/PendingForm.h"
#include "printing/InventoryListPrintFrm.h"
#include "printing/ItemDisplayPrintFrm.h"
#include "printing/StockListPrintFrm.h"

class TCompanyInfoForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TCompanyInfoForm(QWidget* parent = nullptr);
};

extern TCompanyInfoForm* CompanyInfoForm;
