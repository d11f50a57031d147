#pragma once
// The open project's calculation, colour, goods-master, list and behaviour options, and the
// program-wide backup interval.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class TOptionForm : public TForm {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget* parent = nullptr);

    TPageControl* SettingPageControl = nullptr;
    // 掛け率
    TGroupBox* StockingTaxGroup = nullptr;
    TLabel* StockingTaxRatioLbl = nullptr;
    TEdit* StockingTaxRatioEdit = nullptr;
    TRadioButton* RB00 = nullptr;
    TRadioButton* RB01 = nullptr;
    TRadioButton* RB02 = nullptr;
    TEdit* StockingTaxRatioCNumEdit = nullptr;
    TGroupBox* FeeGroup = nullptr;
    TLabel* FeeRatioLbl = nullptr;
    TEdit* FeeEdit = nullptr;
    TRadioButton* RB10 = nullptr;
    TRadioButton* RB11 = nullptr;
    TRadioButton* RB12 = nullptr;
    TEdit* FeeCNumEdit = nullptr;
    TCheckBox* PaymentMoneyCalcCBox = nullptr;
    // 色の設定: CPanel_01 to CPanel_08 and their "変更" buttons (tags 1 to 8).
    std::vector<TPanel*> CPanels;
    std::vector<TButton*> ColorChangeBtns;
    TCheckBox* UseOPColorCBox = nullptr;
    // 計算方法
    TCheckBox* Expense1CBox = nullptr;
    TCheckBox* Expense2CBox = nullptr;
    TCheckBox* PaymentMoneyCBox = nullptr;
    TCheckBox* DefaultPaymentMoneyCBox = nullptr;
    // 商品マスタ: the copy flags shown here, in the order of their table.
    std::vector<TCheckBox*> FlagBoxes;
    TCheckBox* UpdateGoodsMasterCBox = nullptr;
    // 在庫一覧表
    TCheckBox* StockingFeeStockingNumCBox = nullptr;
    TCheckBox* StockingTaxStockingNumCBox = nullptr;
    TCheckBox* ProcessCostStockingNumCBox = nullptr;
    TCheckBox* DiscrimDocStockingNumCBox = nullptr;
    TCheckBox* CostStockingNumCBox = nullptr;
    TCheckBox* WarehousingRangeCBox = nullptr;
    TCheckBox* ShipmentRangeCBox = nullptr;
    // 基本動作
    TRadioButton* MoveSelRBtn = nullptr;
    TRadioButton* ScrolllRBtn = nullptr;
    TRadioButton* OnceParDayRBtn = nullptr;
    TRadioButton* EveryTimeRBtn = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void ColorChangeBtnClick(QObject* Sender);
    void OkBtnClick(QObject* Sender);

private:
    void BuildRatePage(TTabSheet* page);
    void BuildColorPage(TTabSheet* page);
    // The colour the dialog showed last, where the next choice starts.
    TColor lastColor_ = clWhite;
    // The backup interval as the dialog showed it.
    int shownInterval_ = 0;
};

extern TOptionForm* OptionForm;
