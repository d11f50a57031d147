#pragma once
// The print dialogs the main window opens: stocktaking list, item tags and the company
// information (the stock list print has a form of its own). The main window sets nothing on
// them before showing them.
#include "foundation/PendingForm.h"
#include "printing/CompanyInfoFrm.h"
#include "printing/StockListPrintFrm.h"

class TInventoryListPrintForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TInventoryListPrintForm(QWidget* parent = nullptr);
};

class TItemDisplayPrintForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TItemDisplayPrintForm(QWidget* parent = nullptr);
};

extern TInventoryListPrintForm* InventoryListPrintForm;
extern TItemDisplayPrintForm* ItemDisplayPrintForm;
