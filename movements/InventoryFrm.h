#pragma once
// "棚卸処理": records the quantity counted for one goods number as a stocktaking row of the
// warehousing history, which sets the running balance from then on, and deletes such rows
// again. Created once; each opening is one modal showing for one goods number.
#include "movements/EntryDlgFrm.h"

class TInventoryForm : public TEntryDlgForm {
    Q_OBJECT
public:
    explicit TInventoryForm(QWidget* parent = nullptr);

    TMemo*& NumberRemainEdit = QuantityEdit;
    TEdit*& StockingDayEdit = DateEdit;
    TSpeedButton*& StockingDayRefBtn = DayRefBtn;
    TLabel*& NewNumberRemainLbl = QuantityLbl;
    TButton* InventoryBtn = nullptr;
    TButton* InventoryCancelBtn = nullptr;

    bool DispShipmentData(ClsWSHistory* row) override;

    void InventoryBtnClick(QObject* Sender);
    void InventoryCancelBtnClick(QObject* Sender);

protected:
    TButton* CommitButton() const override { return InventoryBtn; }
    TButton* UndoButton() const override { return InventoryCancelBtn; }
    Tavrel::HistoryGridStyle GridStyle() const override;
    std::optional<nsDouble> TotalsStockCount() const override;
    UnicodeString QuantityCaption() const override;
    UnicodeString DateCaption() const override;
    void QuantityKeyPress(char16_t& key) const override;
    QWidget* ReferenceFocus() const override;

private:
    // Reads the record of the goods number from the file into Stock; false after saying so.
    bool RereadRecord();
    void StartInput();
    void Commit();
};

extern TInventoryForm* InventoryForm;
