#pragma once
// The print dialogs the main window opens: stock list, stocktaking list, item tags and the
// company information. The main window sets nothing on them before showing them.
#include "foundation/PendingForm.h"

class TStockListPrintForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TStockListPrintForm(QWidget* parent = nullptr);
};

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

class TCompanyInfoForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TCompanyInfoForm(QWidget* parent = nullptr);
};

extern TStockListPrintForm* StockListPrintForm;
extern TInventoryListPrintForm* InventoryListPrintForm;
extern TItemDisplayPrintForm* ItemDisplayPrintForm;
extern TCompanyInfoForm* CompanyInfoForm;
