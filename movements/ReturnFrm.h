#pragma once
// "取戻処理": takes a shipped quantity back into stock from a shipment row of one goods
// number's history, as a take-back row of the warehousing history that also raises
// 仕入個数, and deletes such rows again. Created once; each opening is one modal showing.
#include "movements/EntryDlgFrm.h"

class TReturnForm : public TEntryDlgForm {
    Q_OBJECT
public:
    explicit TReturnForm(QWidget* parent = nullptr);

    TMemo*& SalesNumberEdit = QuantityEdit;
    TEdit*& SalesDayEdit = DateEdit;
    TSpeedButton*& StockingDayRefBtn = DayRefBtn;
    TLabel*& NumberDeliveryLbl = QuantityLbl;
    TButton* ReturnBtn = nullptr;
    TButton* ReturnCancelBtn = nullptr;

    bool DispShipmentData(ClsWSHistory* row) override;

    void ReturnBtnClick(QObject* Sender);
    void ReturnCancelBtnClick(QObject* Sender);

    // The 粗利 of taking back quantity of a shipment: minus the share of its transfer
    // amount (the shipment's total) that the quantity stands for; unset when a figure is
    // missing or the shipment counted nothing.
    static nsDouble TakeBackGrossProfit(const nsDouble& transferAmount, const nsDouble& shipped,
                                        const nsDouble& quantity);

protected:
    TButton* CommitButton() const override { return ReturnBtn; }
    TButton* UndoButton() const override { return ReturnCancelBtn; }
    Tavrel::HistoryGridStyle GridStyle() const override;
    std::optional<nsDouble> TotalsStockCount() const override;
    UnicodeString QuantityCaption() const override;
    UnicodeString DateCaption() const override;
    void QuantityKeyPress(char16_t& key) const override;
    void QuantityExit() override;
    UnicodeString QuantityForEditing(const UnicodeString& text) const override;

    QWidget* ReferenceFocus() const override;

private:
    // Reads the record of the goods number from the file into Stock; false after saying so.
    bool RereadRecord();
    // What the shipment may still give back; none after saying that it cannot be read.
    std::optional<double> Outstanding(const ClsWSHistory& shipment);
    // "出庫数<shipped>のうち、まだ取り戻されていないのは<outstanding>です。"
    static UnicodeString OutstandingText(const ClsWSHistory& shipment, double outstanding);
    void StartInput();
    void Commit();
};

extern TReturnForm* ReturnForm;
