#pragma once
// "棚卸処理": records the quantity counted for one goods number as a stocktaking row of the
// warehousing history, which sets the running balance from then on, and deletes such rows
// again. Created once; each opening is one modal showing for one goods number.
#include "movements/HistoryDlgFrm.h"

class TInventoryForm : public THistoryDlgForm {
    Q_OBJECT
public:
    explicit TInventoryForm(QWidget* parent = nullptr);

    TMemo*& NumberRemainEdit = QuantityEdit;
    TEdit*& StockingDayEdit = DateEdit;
    TSpeedButton*& StockingDayRefBtn = DayRefBtn;
    TLabel*& NewNumberRemainLbl = QuantityLbl;
    TButton* InventoryBtn = nullptr;
    TButton* InventoryCancelBtn = nullptr;

    // Shows the goods number's history for reference, modally when not shown yet; true.
    bool ShipmentReference(const UnicodeString& goodsTurn, bool restorePosition);
    bool DispShipmentData(ClsWSHistory* row) override;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void InventoryBtnClick(QObject* Sender);
    void InventoryCancelBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void ShipmentGridClick(QObject* Sender) override;

protected:
    TButton* CommitButton() const override { return InventoryBtn; }
    Tavrel::HistoryGridStyle GridStyle() const override;
    std::optional<nsDouble> TotalsStockCount() const override;
    UnicodeString QuantityCaption() const override;
    UnicodeString DateCaption() const override;
    void QuantityKeyPress(char16_t& key) const override;
    std::vector<QWidget*> AllControls() const override;

private:
    // Reads the record of the goods number from the file into Stock; false after saying so.
    bool RereadRecord();
    void StartInput();
    void Commit();
    void ResetInputs();
    // After a stored stocktaking or cancel: reference mode, the history read again.
    void Redisplay();
};

extern TInventoryForm* InventoryForm;
