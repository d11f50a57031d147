#pragma once
// The folder panel, docked left of the stock list.
#include "platform/vcl/Forms.h"

class TStockFolderForm : public TForm {
    Q_OBJECT
public:
    explicit TStockFolderForm(QWidget* parent = nullptr);
};

extern TStockFolderForm* StockFolderForm;
