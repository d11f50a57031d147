#pragma once
// "取戻処理": takes a shipped quantity back into stock from a shipment row of one goods
// number's history, as a take-back row of the warehousing history that also raises
// 仕入個数, and deletes such rows again. Created once; each opening is one modal showing.
#include "movements/HistoryDlgFrm.h"

class TReturnForm : public THistoryDlgForm {
    Q_OBJECT
public:
    explicit TReturnForm(QWidget* parent = nullptr);

    TMemo*& SalesNumberEdit = QuantityEdit;
    TEdit*& SalesDayEdit = DateEdit;
    TSpeedButton*& StockingDayRefBtn = DayRefBtn;
    TLabel*& NumberDeliveryLbl = QuantityLbl;
    TButton* ReturnBtn = nullptr;
    TButton* ReturnCancelBtn = nullptr;

    // Shows the goods number's history for reference, modally when not shown yet; true.
    bool ShipmentReference(const UnicodeString& goodsTurn, bool restorePosition);
    bool DispShipmentData(ClsWSHistory* row) override;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void ReturnBtnClick(QObject* Sender);
    void ReturnCancelBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void ShipmentGridClick(QObject* Sender) override;

    // The 粗利 of taking back quantity of a shipment: minus the share of its transfer
    // amount (the shipment's total) that the quantity stands for; unset when a figure is
    // missing or the shipment counted nothing.
    static nsDouble TakeBackGrossProfit(const nsDouble& transferAmount, const nsDouble& shipped,
                                        const nsDouble& quantity);

protected:
    TButton* CommitButton() const override { return ReturnBtn; }
    Tavrel::HistoryGridStyle GridStyle() const override;
    std::optional<nsDouble> TotalsStockCount() const override;
    UnicodeString QuantityCaption() const override;
    UnicodeString DateCaption() const override;
    void QuantityKeyPress(char16_t& key) const override;
    void QuantityExit() override;
    UnicodeString QuantityForEditing(const UnicodeString& text) const override;
    std::vector<QWidget*> AllControls() const override;

private:
    // Reads the record of the goods number from the file into Stock; false after saying so.
    bool RereadRecord();
    void StartInput();
    void Commit();
    void ResetInputs();
    void Redisplay();
};

extern TReturnForm* ReturnForm;
