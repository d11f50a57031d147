// The linked figures of the right-hand panel: a unit price proposes its tax, the cost is
// price, tax and the counted expenses, the stock money is cost times count, and in the
// warehousing and stock-add modes the count follows the quantity bought. The rules run on
// every change of a field, the program's included, except while a stored row is shown: the
// fields then show the row as it is stored.
#include "movements/WarehousingFrm.h"

#include "model/Globals.h"
#include "model/StockValue.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TValuateType TaxRounding(int rateType)
{
    switch (rateType) {
    case 0:
        return vtTruncate;
    case 1:
        return vtRoundUp;
    default:
        return vtRoundHalfUp;
    }
}

nsDouble ValueOf(const TMemo* memo)
{
    return nsDouble(memo->Text());
}

} // namespace

void TWarehousingForm::StockingFeeEditChange(QObject* Sender)
{
    if (holdMoneyRules_ || (holdNumberChanges_ && (Sender == NStockEdit || Sender == StockNumEdit)))
        return;
    const nsDouble quantity = ValueOf(NStockEdit);
    const nsDouble fee = ValueOf(StockingFeeEdit);

    if (Sender == NStockEdit && (ManageMode == 2 || ManageMode == 4)) {
        holdNumberChanges_ = true;
        if (ManageMode == 2) {
            StockNumEdit->SetText(Tavrel::QuantityText(quantity));
        } else {
            const nsDouble held = CurrentStock ? CurrentStock->在庫数 : nsDouble();
            if (!quantity.IsNull())
                StockNumEdit->SetText(Tavrel::QuantityText(held.IsNull() ? quantity.value : quantity.value + held.value));
            else
                StockNumEdit->SetText(held.ToStr(2, vtTruncate, true));
        }
        holdNumberChanges_ = false;
        CostEditChange(Sender);
    }

    if (Sender == StockingFeeEdit) {
        bool isNumber = false;
        const double rate = RateInf.RATE01.trimmed().toDouble(&isNumber);
        if (isNumber) {
            if (fee.IsNull())
                StockingTaxEdit->Clear();
            else
                StockingTaxEdit->SetText(nsDouble(rate * fee.value / 100.0)
                                             .ToStrEX(RateInf.RATEACCURACY01, TaxRounding(RateInf.RATETYP01), true));
        }
    }

    // The cost is made of the price, the tax and the expenses only: a count, a reorder figure
    // or a history row shown in the quantity leaves it as it stands, so that a cost given
    // without a purchase (typed, or a set's components') is kept.
    if (Sender != StockingFeeEdit && Sender != StockingTaxEdit && Sender != ProcessCostEdit
        && Sender != DiscrimDocFeeEdit)
        return;

    const nsDouble tax = ValueOf(StockingTaxEdit);
    const nsDouble expense1 = RateInf.EXPENSE1 ? ValueOf(ProcessCostEdit) : nsDouble();
    const nsDouble expense2 = RateInf.EXPENSE2 ? ValueOf(DiscrimDocFeeEdit) : nsDouble();
    if (fee.IsNull() && expense1.IsNull() && expense2.IsNull()) {
        CostEdit->Clear(); // a tax alone makes no cost
        return;
    }
    // An unset term counts as 0.
    const double cost = double(tax) + double(fee) + double(expense1) + double(expense2);
    CostEdit->SetText(Tavrel::MoneyText(cost));
}

void TWarehousingForm::CostEditChange(QObject*)
{
    if (holdMoneyRules_)
        return;
    const nsDouble cost = ValueOf(CostEdit);
    if (cost.IsNull()) {
        StockMoneyEdit->Clear();
        return;
    }
    StockMoneyEdit->SetText(Tavrel::MoneyText(Tavrel::StockValue(cost, ValueOf(StockNumEdit)).value));
}
