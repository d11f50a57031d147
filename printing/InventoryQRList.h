#pragma once
// The report behind the stocktaking list print: the stock list report with the stocktaking
// title, printing the fixed columns of the stocktaking dialog, two of them empty framed
// cells to write the counted quantity and a check in; its pages break alike in the preview
// and in the PDF file.
#include "model/FldDef.h"
#include "printing/StockListQRList.h"

#include <vector>

class TInventoryQRListForm : public TStockListQRListForm {
    Q_OBJECT
public:
    explicit TInventoryQRListForm(QWidget* parent = nullptr);
    ~TInventoryQRListForm() override;

    void InventoryQuickRepBeforePrint();

    // Set by the dialog before each preparation: copies of its rows' column definitions.
    std::vector<DFldStru> InventoryPrintItems;
};

extern TInventoryQRListForm* InventoryQRListForm;
