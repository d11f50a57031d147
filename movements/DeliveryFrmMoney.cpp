// The shipment window's money inputs show the row's money, held as values outside the fields
// (model/ShipmentMoney.h). Each input is a figure field: what the person types, and a cut to
// two decimals on leaving that changes the value, is fed to the money, and the figures made of
// the typed one are shown again; what the program writes into a field (filling it, formatting
// on entering and leaving) never reaches it.
#include "controls/FigureField.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementTexts.h"

using Tavrel::DeliveryValue;
using Tavrel::QuantityText;
using Tavrel::ShipmentMoney;

namespace {

constexpr ShipmentMoney::Figure kMoneyFigures[] = {ShipmentMoney::Quantity, ShipmentMoney::Price,
                                                   ShipmentMoney::Fee,      ShipmentMoney::Transfer,
                                                   ShipmentMoney::Expense,  ShipmentMoney::Profit};

} // namespace

void TDeliveryForm::ConnectMoneyFields()
{
    for (const ShipmentMoney::Figure figure : kMoneyFigures) {
        TMemo* input = MoneyInput(figure);
        moneyFields_[figure] = std::make_unique<Tavrel::FigureField>(input, [this, figure, input](const nsDouble&) {
            if (figure == ShipmentMoney::Quantity)
                SalesNumberEditChange(input);
            else if (figure == ShipmentMoney::Price)
                SellingPriceEditChange(input);
            else
                MoneyRelatedShipmentEditChange(input);
        });
    }
    // Its colour follows whatever it shows.
    GrossProfitEdit->OnChange = [this](QObject* s) { GrossProfitEditChange(s); };
}

Tavrel::FigureField* TDeliveryForm::MoneyField(const QObject* input) const
{
    for (const ShipmentMoney::Figure figure : kMoneyFigures)
        if (MoneyInput(figure) == input)
            return moneyFields_[figure].get();
    return nullptr;
}

ShipmentMoney::Rules TDeliveryForm::MoneyRules()
{
    return ShipmentMoney::Rules::FromOptions(RateInf);
}

TMemo* TDeliveryForm::MoneyInput(ShipmentMoney::Figure figure) const
{
    switch (figure) {
    case ShipmentMoney::Quantity:
        return SalesNumberEdit;
    case ShipmentMoney::Price:
        return SellingPriceEdit;
    case ShipmentMoney::Fee:
        return FeeEdit;
    case ShipmentMoney::Transfer:
        return PaymentMoneyEdit;
    case ShipmentMoney::Expense:
        return ProcessCostEdit;
    case ShipmentMoney::Profit:
        return GrossProfitEdit;
    }
    return nullptr;
}

UnicodeString TDeliveryForm::ProposedMoneyText(ShipmentMoney::Figure figure, const nsDouble& value)
{
    // The fee and the transfer amount show the decimals and rounding they are worked out with.
    if (figure == ShipmentMoney::Fee || figure == ShipmentMoney::Transfer) {
        const ShipmentMoney::Rules rules = MoneyRules();
        return value.ToStrEX(rules.FeeDecimals, rules.FeeRounding, true);
    }
    return QuantityText(value);
}

void TDeliveryForm::StartMoney(const ShipmentMoney& money, bool proposed)
{
    money_ = money;
    editedFigures_.clear();
    for (const ShipmentMoney::Figure figure : kMoneyFigures) {
        const nsDouble& value = money_.Value(figure);
        moneyFields_[figure]->Show(value, proposed ? ProposedMoneyText(figure, value) : QuantityText(value));
    }
    ShipmentMoneyEdit->SetText(QuantityText(money_.ShipmentAmount()));
}

void TDeliveryForm::MoneyEdited(ShipmentMoney::Figure changed)
{
    const ShipmentMoney::Figures before = money_.Values();
    if (!money_.Change(changed, moneyFields_[changed]->Value()))
        return;
    std::erase(editedFigures_, changed);
    editedFigures_.push_back(changed);
    // The field the person is in keeps their text.
    for (const ShipmentMoney::Figure figure : kMoneyFigures) {
        const nsDouble& value = money_.Value(figure);
        if (figure != changed && !ShipmentMoney::Same(value, before[figure]))
            moneyFields_[figure]->Show(value, ProposedMoneyText(figure, value));
    }
    ShipmentMoneyEdit->SetText(QuantityText(money_.ShipmentAmount()));
}

void TDeliveryForm::ShowMoneyForEditing(TMemo* memo)
{
    // The figure without separators, so that it can be edited; the value stays as it is.
    if (Tavrel::FigureField* field = MoneyField(memo); field && memo->Tag == 0 && !memo->Text().isEmpty())
        field->Show(field->Value(), Tavrel::FigureEditingText(field->Value(), 2));
}

void TDeliveryForm::CutOnLeaving(TMemo* memo)
{
    Tavrel::FigureField* field = MoneyField(memo);
    if (!field)
        return;
    // What the person typed is cut to two decimals, and a cut that changes the value is a
    // change of the value; a figure the program showed keeps its value and is written whole
    // (a fee worked out at three decimals reads as it is stored), with separators.
    field->Leave(
        std::nullopt,
        [](const nsDouble& value) { return value.IsNull() ? nsDouble() : DeliveryValue(QuantityText(value)); },
        [](const nsDouble& value) { return nsDouble::SetConmma(Tavrel::FigureEditingText(value, 2)); });
}

void TDeliveryForm::SalesNumberEditChange(QObject*)
{
    if (!GoodsTurnStock()) {
        nsLib::ErrMsgBox(this, u"品番[%s]は存在しません", GoodsTurn);
        return;
    }
    MoneyEdited(ShipmentMoney::Quantity);
}

void TDeliveryForm::SellingPriceEditChange(QObject*)
{
    MoneyEdited(ShipmentMoney::Price);
}

void TDeliveryForm::MoneyRelatedShipmentEditChange(QObject* Sender)
{
    for (const ShipmentMoney::Figure figure : kMoneyFigures)
        if (MoneyInput(figure) == Sender)
            MoneyEdited(figure);
}

void TDeliveryForm::GrossProfitEditChange(QObject*)
{
    const nsDouble profit = DeliveryValue(GrossProfitEdit->Text());
    TFont font = GrossProfitEdit->Font();
    font.Color = !profit.IsNull() && profit.value < 0 ? clRed : clBlack;
    GrossProfitEdit->SetFont(font);
}
