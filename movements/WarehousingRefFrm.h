#pragma once
// "入庫参照": the merged history of one goods number, whose warehousing rows can be
// changed and whose warehousing, reduction and composition rows can be deleted. Created
// once; each opening is one modal showing.
#include "movements/HistoryDlgFrm.h"

#include <array>

class TWarehousingRefForm : public THistoryDlgForm {
    Q_OBJECT
public:
    explicit TWarehousingRefForm(QWidget* parent = nullptr);

    TMemo*& SalesNumberEdit = QuantityEdit;
    TEdit*& SalesDayEdit = DateEdit;
    TSpeedButton*& SalesDayRefBtn = DayRefBtn;
    TLabel*& NumberDeliveryLbl = QuantityLbl;
    TLabel* Label1 = nullptr;
    TLabel* MesLabel = nullptr;
    TButton* ShipmentChangeBtn = nullptr;
    TButton* ShipmentCancelBtn = nullptr;
    TButton* cancelReductionBtn = nullptr;
    TButton* cancelSynthesisBtn = nullptr;
    // Applies the saved window position once the dialog shows.
    TTimer* showAfterTimer = nullptr;

    // Shows the goods number's history for reference, modally when not shown yet; true.
    bool ShipmentReference(const UnicodeString& goodsTurn);
    bool DispShipmentData(ClsWSHistory* row) override;
    void setInputEnabled(bool enabled);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void ShipmentChangeBtnClick(QObject* Sender);
    void ShipmentCancelBtnClick(QObject* Sender);
    void cancelSynthesisBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void ShipmentGridClick(QObject* Sender) override;
    void showAfterTimerTimer(QObject* Sender);

protected:
    TButton* CommitButton() const override { return ShipmentChangeBtn; }
    Tavrel::HistoryGridStyle GridStyle() const override;
    std::optional<nsDouble> TotalsStockCount() const override;
    UnicodeString QuantityCaption() const override;
    UnicodeString DateCaption() const override;
    void QuantityKeyPress(char16_t& key) const override;
    UnicodeString QuantityForEditing(const UnicodeString& text) const override;
    bool TakesFocusColour(const QWidget* control) const override;

private:
    void StartChange();
    void CommitChange();
    // The inputs a change takes, as the change showed them when it began: what differs from
    // them is the person's change.
    std::array<UnicodeString, 4> ChangeInputs() const;
    std::array<UnicodeString, 4> changeShown_;
    // Back to reference after a change or deletion went through.
    void Redisplay();
};

extern TWarehousingRefForm* WarehousingRefForm;
