#pragma once
// Picks a component for a set goods: a partial-match search by goods number or trade name
// over every stock row, the trash included, then its count.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class QTreeWidget;

class TAddSetForm : public TForm {
    Q_OBJECT
public:
    explicit TAddSetForm(QWidget* parent = nullptr);

    // The chosen component and its count, set on OK.
    UnicodeString SelGoodsTurn;
    UnicodeString SelTradeName;
    double SelCellNum = 0.0;

    TGroupBox* SearchGroup = nullptr;
    TLabel* GoodsTurnLbl = nullptr;
    TLabel* TradeNameLbl = nullptr;
    TEdit* GoodsTurnEdit = nullptr;
    TEdit* TradeNameEdit = nullptr;
    TButton* GoodsTurnSrchBtn = nullptr;
    TButton* TradeNameSrchBtn = nullptr;
    // 品番, 商品名, 在庫数.
    QTreeWidget* StockListView = nullptr;
    TButton* AddBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void GoodsTurnSrchBtnClick(QObject* Sender);
    void TradeNameSrchBtnClick(QObject* Sender);
    void AddBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void GoodsTurnEditKeyPress(QObject* Sender, char16_t& Key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search(bool byTradeName);
};

extern TAddSetForm* AddSetForm;
