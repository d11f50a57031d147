// The linked figures of the right-hand panel. Their rules live on values in the purchase
// figures (model/PurchaseFigures.h): the form hands them each value the person's input changes
// (a typed price, a cost given by hand, the quantity bought, a typed value cut on leaving) and
// shows what they hold. The form's own writes of a field's text (the fill of a row, the format
// of entering and leaving) run no rule, so a row the person does not change keeps its figures.
#include "movements/WarehousingFrm.h"

#include "controls/FigureField.h"
#include "model/Globals.h"
#include "model/StockValue.h"
#include "model/StrToHan.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <utility>

namespace {

using PurchaseFigure = Tavrel::PurchaseFigures::Figure;

} // namespace

void TWarehousingForm::BuildFigureInputs()
{
    const auto add = [this](TMemo* memo, std::optional<PurchaseFigure> figure, bool quantity, bool rule) {
        NumberInput& input = numbers_.emplace_back();
        input.memo = memo;
        input.figure = figure;
        input.quantity = quantity;
        Tavrel::FigureField::Changed changed;
        if (rule) {
            changed = [this, memo](const nsDouble&) {
                memo == CostEdit ? CostEditChange(memo) : StockingFeeEditChange(memo);
            };
        }
        input.field = std::make_unique<Tavrel::FigureField>(memo, std::move(changed));
    };
    numbers_.reserve(11);
    add(StockingFeeEdit, PurchaseFigure::Fee, false, true);
    add(StockingTaxEdit, PurchaseFigure::Tax, false, true);
    add(ProcessCostEdit, PurchaseFigure::Expense1, false, true);
    add(DiscrimDocFeeEdit, PurchaseFigure::Expense2, false, true);
    add(CostEdit, PurchaseFigure::Cost, false, true);
    add(NStockEdit, std::nullopt, true, true);
    add(StockNumEdit, PurchaseFigure::Count, true, false);
    add(StockMoneyEdit, std::nullopt, false, false);
    add(OPEdit, std::nullopt, true, false);
    add(OQEdit, std::nullopt, false, false);
    add(PlannedPriceEdit, std::nullopt, false, false);
}

void TWarehousingForm::StockingFeeEditChange(QObject* Sender)
{
    const NumberInput* input = NumberInputOf(Sender);
    if (!input)
        return;
    if (input->memo == NStockEdit) {
        figures_.SetBought(input->field->Value()); // the count follows only while warehousing or adding
        ShowFigures();
    } else if (input->figure) {
        SetFigure(*input->figure, input->field->Value());
    }
}

void TWarehousingForm::CostEditChange(QObject*)
{
    // A cost the person gives stands until they change a figure it is made of.
    SetFigure(PurchaseFigure::Cost, NumberOf(CostEdit));
}

void TWarehousingForm::SetFigure(Tavrel::PurchaseFigures::Figure figure, const nsDouble& value)
{
    figures_.SetRules(Tavrel::PurchaseFigures::Rules::Of(RateInf)); // the options may have changed
    figures_.Set(figure, value);
    ShowFigures();
}

void TWarehousingForm::ShowFigures()
{
    for (NumberInput& input : numbers_) {
        if (!input.figure && input.memo != StockMoneyEdit)
            continue;
        const nsDouble value = input.figure ? figures_.Value(*input.figure) : figures_.Money();
        if (value.value != input.field->Value().value)
            input.field->Show(value, FigureText(input, value));
    }
}

UnicodeString TWarehousingForm::FigureText(const NumberInput& input, const nsDouble& value) const
{
    if (input.memo == StockNumEdit && ManageMode == 4 && NumberOf(NStockEdit).IsNull())
        return value.ToStr(2, vtTruncate, true); // the held count, as before the add
    // A figure of the shown row is written as the fill wrote it: its stored decimals stand.
    if (input.filled && input.filled->value == value.value)
        return input.filledText;
    // Any other value whole, with at least the field's decimals: the rules' figures are already
    // cut to them, and a figure given with more (a goods master's price) reads as it is.
    const int decimals = input.memo == StockingTaxEdit ? std::max(RateInf.ACCURACY, RateInf.RATEACCURACY01)
                         : input.quantity               ? 2
                                                        : RateInf.ACCURACY;
    return nsDouble::SetConmma(Tavrel::FigureEditingText(value, decimals));
}

void TWarehousingForm::EnterFigure(TMemo* memo)
{
    // A figure is edited without its separators, with all the decimals its value has (at least
    // the accuracy), so that entering it never changes its value.
    NumberInput* input = NumberInputOf(memo);
    if (!input || memo->Text().isEmpty())
        return;
    const nsDouble value = input->field->Value();
    input->field->Show(value, Tavrel::FigureEditingText(value, input->quantity ? 2 : RateInf.ACCURACY));
}

void TWarehousingForm::LeaveFigure(QObject* Sender)
{
    NumberInput* input = NumberInputOf(Sender);
    if (!input)
        return;
    // A typed value is cut to the field's decimals, and a cut that changes it is a change the
    // rules hear of; a value the person did not touch, or typed as the shown row stores it,
    // stands whole.
    const auto format = input->quantity ? Tavrel::QuantityText : Tavrel::MoneyText;
    input->field->Leave(
        input->filled, [format](const nsDouble& value) { return nsDouble(format(value)); },
        [this, input](const nsDouble& value) { return FigureText(*input, value); });
}

void TWarehousingForm::FillFigure(TMemo* memo, const nsDouble& stored)
{
    NumberInput* input = NumberInputOf(memo);
    input->filled = stored;
    input->filledText = Tavrel::QuantityText(stored);
    input->field->Show(stored, input->filledText);
}

void TWarehousingForm::ForgetShownRow()
{
    for (NumberInput& input : numbers_)
        input.filled.reset();
}

void TWarehousingForm::StartNewFigures()
{
    ForgetShownRow();
    figures_.StartNew(NumberOf(StockNumEdit));
    figures_.FollowBought(nsDouble());
    ShowFigures();
}

const TWarehousingForm::NumberInput* TWarehousingForm::NumberInputOf(const QObject* memo) const
{
    const auto found = std::find_if(numbers_.begin(), numbers_.end(),
                                    [memo](const NumberInput& input) { return input.memo == memo; });
    return found == numbers_.end() ? nullptr : &*found;
}

TWarehousingForm::NumberInput* TWarehousingForm::NumberInputOf(const QObject* memo)
{
    return const_cast<NumberInput*>(std::as_const(*this).NumberInputOf(memo));
}

nsDouble TWarehousingForm::NumberOf(const TMemo* memo) const
{
    const NumberInput* input = NumberInputOf(memo);
    return input ? input->field->Value() : Tavrel::TypedNumber(memo->Text());
}
