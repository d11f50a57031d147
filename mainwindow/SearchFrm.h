#pragma once
// The detailed search dialog: shows the current search condition Srchs field by field and
// saves it under the selected virtual folder's ID, the pressed search button's ID or, in
// save mode, the ID a search button's menu gave. Shown without waiting from the folder
// panel (it then follows every folder change) and modally from a search button's menu.
#include "foundation/nsNumber.h"
#include "model/SrchCond.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <optional>
#include <vector>

class TSearchForm : public TForm {
    Q_OBJECT
public:
    explicit TSearchForm(QWidget* parent = nullptr);

    // ---- controls, in tab order
    TLabel* CheckLbl = nullptr;
    TRadioButton* CheckOutRBtn = nullptr;
    TRadioButton* CheckYesRBtn = nullptr;
    TRadioButton* CheckNoRBtn = nullptr;
    TLabel* OPCheckLbl = nullptr;
    TRadioButton* OPCheckOutRBtn = nullptr;
    TRadioButton* OPLessRBtn = nullptr;
    TRadioButton* OPGreaterRBtn = nullptr;
    TLabel* SerialNumberLbl = nullptr;
    TEdit* SerialNumberLowerEdit = nullptr;
    TEdit* SerialNumberUpperEdit = nullptr;
    TLabel* GoodsIDLbl = nullptr;
    TEdit* GoodsIDEdit = nullptr;
    TLabel* StockPlaceLbl = nullptr;
    TComboBox* StockPlaceEdit = nullptr;
    TLabel* ChargePersonLbl = nullptr;
    TComboBox* ChargePersonEdit = nullptr;
    TLabel* GoodsTurnLbl = nullptr;
    TEdit* GoodsTurnEdit = nullptr;
    TLabel* TradeNameLbl = nullptr;
    TEdit* TradeNameEdit = nullptr;
    TLabel* PrdExplanLbl = nullptr;
    TEdit* PrdExplanEdit = nullptr;
    TLabel* URLLabel = nullptr;
    TEdit* URLEdit = nullptr;
    TLabel* NoteLbl = nullptr;
    TEdit* NoteEdit = nullptr;
    TLabel* ExStr1Lbl = nullptr;
    TEdit* ExStr1Edit = nullptr;
    TLabel* ExStr2Lbl = nullptr;
    TEdit* ExStr2Edit = nullptr;
    TLabel* ExStr3Lbl = nullptr;
    TEdit* ExStr3Edit = nullptr;
    TLabel* ExStr4Lbl = nullptr;
    TEdit* ExStr4Edit = nullptr;
    TLabel* SupplierLbl = nullptr;
    TComboBox* SupplierEdit = nullptr;
    TLabel* UnitLbl = nullptr;
    TComboBox* UnitEdit = nullptr;
    TLabel* StockingNumLbl = nullptr;
    TEdit* StockNumLowerEdit = nullptr;
    TEdit* StockNumUpperEdit = nullptr;
    TLabel* OPLbl = nullptr;
    TEdit* OPLowerEdit = nullptr;
    TEdit* OPUpperEdit = nullptr;
    TLabel* OQLbl = nullptr;
    TEdit* OQLowerEdit = nullptr;
    TEdit* OQUpperEdit = nullptr;
    TLabel* NumberRemainLbl = nullptr;
    TEdit* NumberRemainLowerEdit = nullptr;
    TEdit* NumberRemainUpperEdit = nullptr;
    TLabel* NumberDeliveryLbl = nullptr;
    TEdit* NumberDeliveryLowerEdit = nullptr;
    TEdit* NumberDeliveryUpperEdit = nullptr;
    TLabel* StockingFeeLbl = nullptr;
    TEdit* StockingFeeLowerEdit = nullptr;
    TEdit* StockingFeeUpperEdit = nullptr;
    TLabel* StockingTaxLbl = nullptr;
    TEdit* StockingTaxLowerEdit = nullptr;
    TEdit* StockingTaxUpperEdit = nullptr;
    TLabel* ProcessCostLbl = nullptr;
    TEdit* ProcessCostLowerEdit = nullptr;
    TEdit* ProcessCostUpperEdit = nullptr;
    TLabel* DiscrimDocLbl = nullptr;
    TEdit* DiscrimDocLowerEdit = nullptr;
    TEdit* DiscrimDocUpperEdit = nullptr;
    TLabel* CostLbl = nullptr;
    TEdit* CostLowerEdit = nullptr;
    TEdit* CostUpperEdit = nullptr;
    TLabel* PlannedPriceLbl = nullptr;
    TEdit* PlannedPriceLowerEdit = nullptr;
    TEdit* PlannedPriceUpperEdit = nullptr;
    TLabel* StockingDayLbl = nullptr;
    TEdit* StockingDayLowerEdit = nullptr;
    TEdit* StockingDayUpperEdit = nullptr;
    TLabel* FirstStockingDayLbl = nullptr;
    TEdit* FirstStockingDayLowerEdit = nullptr;
    TEdit* FirstStockingDayUpperEdit = nullptr;
    TLabel* StockMoneyLbl = nullptr;
    TEdit* StockMoneyLowerEdit = nullptr;
    TEdit* StockMoneyUpperEdit = nullptr;
    TLabel* SellingPriceLbl = nullptr;
    TEdit* SellingPriceLowerEdit = nullptr;
    TEdit* SellingPriceUpperEdit = nullptr;
    TLabel* FeeLbl = nullptr;
    TEdit* FeeLowerEdit = nullptr;
    TEdit* FeeUpperEdit = nullptr;
    TLabel* PaymentPriceLbl = nullptr;
    TEdit* PaymentPriceLowerEdit = nullptr;
    TEdit* PaymentPriceUpperEdit = nullptr;
    TLabel* ShipmentCostLbl = nullptr;
    TEdit* ShipmentCostLowerEdit = nullptr;
    TEdit* ShipmentCostUpperEdit = nullptr;
    TLabel* GrossProfitLbl = nullptr;
    TEdit* GrossProfitLowerEdit = nullptr;
    TEdit* GrossProfitUpperEdit = nullptr;
    TLabel* ShipmentNameLbl = nullptr;
    TEdit* ShipmentNameEdit = nullptr;
    TLabel* SalesDayLbl = nullptr;
    TEdit* SalesDayLowerEdit = nullptr;
    TEdit* SalesDayUpperEdit = nullptr;
    TButton* ClearSrchCondBtn = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // ---- save mode: set by a search button's menu for one modal showing
    bool SaveToGivenID = false;
    UnicodeString GivenSrchID;
    // OK reads "保存" when set, "検索" otherwise.
    bool SaveCaption = false;

    // Owned by the main window so that it stays above it.
    void FormCreate(QObject* Sender);
    // Shows the dialog modally in save mode for the search ID; search mode again afterwards.
    int ShowForSavingTo(const UnicodeString& id);

    // Candidate lists of the master inputs, refilled when a project loads and after a
    // master dialog's OK.
    void SetStockPlaceList();
    void SetMasterData();
    // Shows Srchs again when the dialog is showing or `force` is set; the folder panel calls
    // it after each change of folder.
    void UpdateSrchCondDisp(bool force);

    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void ClearSrchCondBtnClick(QObject* Sender);
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    // Leaving a date edit: the date written as "yyyy/mm/dd", or the edit emptied with a box.
    // False when the text was refused.
    bool StockingDayLowerEditExit(QObject* Sender);

private:
    void BuildControls();
    // The controls' texts into Srchs.
    void ReadControls(ClsSrchCond& cond) const;
    // The search ID OK saves under.
    UnicodeString TargetSrchID() const;
    // What the store held for the ID OK saves under when the dialog showed its condition: a
    // save writes every field the dialog shows otherwise, and nothing else. Taken again when
    // that ID changes while the dialog stays open (another search button pressed); not known
    // when the store could not be read, and then the save writes every field.
    void RememberStoredFor(const UnicodeString& id);
    UnicodeString storedId_;
    std::optional<ClsSrchCond> stored_;

    struct TextField {
        TEdit* Edit;        // one of the two is set
        TComboBox* Combo;
        UnicodeString ClsSrchCond::*Field;
    };
    struct LongField {
        TEdit* Control;
        nsLong ClsSrchCond::*Field;
    };
    struct MoneyField {
        TEdit* Control;
        nsDouble ClsSrchCond::*Field;
    };
    struct LabelSource {
        TLabel* Label;
        bool History;   // OSets, else DSets
        int Entry;
    };
    std::vector<TextField> texts_;
    std::vector<LongField> longs_;
    std::vector<MoneyField> money_;
    std::vector<LabelSource> labels_;
    std::vector<TEdit*> dates_;
};

extern TSearchForm* SearchForm;
