// The linked figures of the right-hand panel: a unit price proposes its tax, the cost is
// price, tax and the counted expenses, the stock money is cost times count, and in the
// warehousing and stock-add modes the count follows the quantity bought. The cost is worked
// out again only when a purchase figure changes, never while a stored row is being shown, and
// a purchase brought back to the shown row's own brings back the row's stored tax and cost.
#include "movements/WarehousingFrm.h"

#include "model/Globals.h"
#include "model/StockValue.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/StdCtrls.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <array>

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

} // namespace

void TWarehousingForm::StockingFeeEditChange(QObject* Sender)
{
    if (holdMoneyRules_ || (holdNumberChanges_ && (Sender == NStockEdit || Sender == StockNumEdit)))
        return;
    const nsDouble quantity = NumberOf(NStockEdit);
    const nsDouble fee = NumberOf(StockingFeeEdit);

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

    // A price the person gives proposes today's tax, and one brought back to the shown row's
    // own brings back the row's tax (which may have been given at another rate, or none).
    // Entering or leaving the field rewrites its text, not its value: that proposes nothing.
    if (Sender == StockingFeeEdit && !rewritingFigure_) {
        bool isNumber = false;
        const double rate = RateInf.RATE01.trimmed().toDouble(&isNumber);
        if (ReadsAsShown(StockingFeeEdit)) {
            StockingTaxEdit->SetText(ShownFigureOf(StockingTaxEdit)->text);
        } else if (isNumber) {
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

    // A price typed and taken back (Backspace, undo) leaves the purchase as the row stores it:
    // the row's own cost stands again, though it was not made of these figures.
    if (PurchaseReadsAsShown()) {
        CostEdit->SetText(ShownFigureOf(CostEdit)->text); // shown with the purchase figures
        ShowStockMoney();
        return;
    }
    const nsDouble tax = NumberOf(StockingTaxEdit);
    const nsDouble expense1 = RateInf.EXPENSE1 ? NumberOf(ProcessCostEdit) : nsDouble();
    const nsDouble expense2 = RateInf.EXPENSE2 ? NumberOf(DiscrimDocFeeEdit) : nsDouble();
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
    ShowStockMoney();
}

void TWarehousingForm::ShowStockMoney()
{
    const nsDouble value = Tavrel::StockValue(NumberOf(CostEdit), NumberOf(StockNumEdit));
    if (value.IsNull())
        StockMoneyEdit->Clear();
    else
        StockMoneyEdit->SetText(Tavrel::MoneyText(value));
}

const TWarehousingForm::ShownFigure* TWarehousingForm::ShownFigureOf(const TMemo* field) const
{
    const auto shown = std::find_if(shownFigures_.begin(), shownFigures_.end(),
                                    [field](const ShownFigure& figure) { return figure.field == field; });
    return shown == shownFigures_.end() ? nullptr : &*shown;
}

bool TWarehousingForm::ReadsAsShown(const TMemo* field) const
{
    const ShownFigure* shown = ShownFigureOf(field);
    return shown && nsDouble(field->Text()).value == nsDouble(shown->text).value;
}

void TWarehousingForm::RewriteFigure(TMemo* memo, const UnicodeString& text)
{
    const QScopedValueRollback rewriting(rewritingFigure_, true);
    memo->SetText(text);
}

void TWarehousingForm::FormatFigureOnExit(QObject* Sender, UnicodeString (*format)(const nsDouble&))
{
    auto* memo = qobject_cast<TMemo*>(Sender);
    if (!memo || memo->Text().isEmpty())
        return;
    RewriteFigure(memo, ReadsAsShown(memo) ? ShownFigureOf(memo)->text : format(nsDouble(memo->Text())));
}

nsDouble TWarehousingForm::NumberOf(const TMemo* memo) const
{
    return ReadsAsShown(memo) ? ShownFigureOf(memo)->stored : nsDouble(memo->Text());
}

bool TWarehousingForm::PurchaseReadsAsShown() const
{
    const std::array<const TMemo*, 4> purchase{StockingFeeEdit, StockingTaxEdit, ProcessCostEdit, DiscrimDocFeeEdit};
    return std::all_of(purchase.begin(), purchase.end(), [this](const TMemo* field) { return ReadsAsShown(field); });
}
