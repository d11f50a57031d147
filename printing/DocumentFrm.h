#pragma once
// The document editor (bills, delivery notes, estimates). A caller may preset its first
// item line from a shipment row and its stock row before showing it; both null otherwise.
#include "foundation/PendingForm.h"

class ClsSalesData;
class ClsStockData;

class TDocumentForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TDocumentForm(QWidget* parent = nullptr);

    ClsSalesData* SalesData = nullptr;
    ClsStockData* StockData = nullptr;
};

extern TDocumentForm* DocumentForm;
