#pragma once
// "在庫データの選択": picks one stock row among those sharing a goods ID. The caller sets the
// prompt and hands in the goods numbers; with one candidate nothing is shown.
#include "model/StockData.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class QTreeWidget;

class TSelectStockDataForm : public TForm {
    Q_OBJECT
public:
    explicit TSelectStockDataForm(QWidget* parent = nullptr);

    TLabel* TitleLbl = nullptr;
    QTreeWidget* StockListView = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // The candidate picked among the rows of Stock with these goods numbers (in this order;
    // a goods number without a row adds none): none for no candidate or a cancel. The
    // pointer stays valid until the next call.
    const ClsStockData* GetStockDataFromMulti(const std::vector<UnicodeString>& goodsTurns);

    void FormShow(QObject* Sender);

private:
    std::vector<ClsStockData> candidates_;
};

extern TSelectStockDataForm* SelectStockDataForm;
