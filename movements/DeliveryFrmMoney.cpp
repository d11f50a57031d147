// The shipment window's money inputs follow what is typed: the shipment amount the
// quantity and cost, the fee the sales price and the fee rate, the transfer amount the
// quantity and price, and the gross profit all of them.
#include "controls/XnsGrid.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementTexts.h"
#include "movements/MovementHistoryGrid.h"

#include <optional>

using Tavrel::QuantityText;
using Tavrel::DeliveryValue;

namespace {

// The fee rate in percent; none when the setting is empty or not a number, and the fee
// then keeps what it shows.
std::optional<double> FeeRate()
{
    bool ok = false;
    const double rate = RateInf.RATE02.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(rate) : std::nullopt;
}

UnicodeString FeeText(double value)
{
    return nsDouble(value).ToStrEX(RateInf.RATEACCURACY02, Tavrel::FeeRounding(RateInf.RATETYP02), true);
}

} // namespace

void TDeliveryForm::SalesNumberEditChange(QObject*)
{
    if (resetting_)
        return;
    const ClsStockData* stock = GoodsTurnStock();
    if (!stock) {
        nsLib::ErrMsgBox(this, u"品番[%s]は存在しません", GoodsTurn);
        return;
    }
    const nsDouble quantity = DeliveryValue(SalesNumberEdit->Text());
    // The planned price is a proposal for a new row, or for one whose price was cleared: a
    // corrected quantity keeps the unit price the goods went at, and a return is no sale.
    const bool proposePrice =
        ManageMode != 4 && (ManageMode != 3 || SellingPriceEdit->Text().trimmed().isEmpty());
    if (!stock->予定価格.IsNull() && proposePrice)
        SellingPriceEdit->SetText(quantity.IsNull() ? UnicodeString() : QuantityText(stock->予定価格));

    nsDouble cost = stock->原価;
    if (ManageMode == 4) {
        // A return is valued at the cost of the warehousing row being returned.
        const ClsWSHistory* row = Tavrel::HistoryRowObject(*ShipmentGrid, ShipmentGrid->Row());
        cost = row ? row->Cost : nsDouble();
    }
    if (quantity.IsNull() || cost.IsNull())
        ShipmentMoneyEdit->SetText({});
    else
        ShipmentMoneyEdit->SetText(QuantityText(nsDouble(quantity.value * cost.value)));
    SellingPriceEditChange(SellingPriceEdit);
}

void TDeliveryForm::SellingPriceEditChange(QObject*)
{
    // A return's price is the supplier's refund: no fee is charged on it and no transfer
    // comes of it.
    if (resetting_ || ManageMode == 4)
        return;
    const nsDouble price = DeliveryValue(SellingPriceEdit->Text());
    if (price.IsNull()) {
        PaymentMoneyEdit->SetText({});
        return;
    }
    if (const std::optional<double> rate = FeeRate())
        FeeEdit->SetText(FeeText(*rate * price.value / 100.0));

    const nsDouble fee = DeliveryValue(FeeEdit->Text());
    const nsDouble quantity = DeliveryValue(SalesNumberEdit->Text());
    if (quantity.IsNull())
        return;
    double unit = static_cast<double>(price);
    if (RateInf.ISPAYMENTMONEYCALC)
        unit += static_cast<double>(fee);
    PaymentMoneyEdit->SetText(FeeText(quantity.value * unit));
}

void TDeliveryForm::MoneyRelatedShipmentEditChange(QObject*)
{
    if (resetting_)
        return;
    const nsDouble shipment = DeliveryValue(ShipmentMoneyEdit->Text());
    const nsDouble payment = DeliveryValue(PaymentMoneyEdit->Text());
    const nsDouble expense = DeliveryValue(ProcessCostEdit->Text());
    const nsDouble fee = DeliveryValue(FeeEdit->Text());
    const nsDouble quantity = DeliveryValue(SalesNumberEdit->Text());

    const bool anyMoney = RateInf.PAYMENTMONEY ? !payment.IsNull() || !expense.IsNull() || !fee.IsNull()
                                               : !payment.IsNull();
    if (!anyMoney || shipment.IsNull()) {
        GrossProfitEdit->SetText({});
        return;
    }
    double profit = static_cast<double>(payment) - shipment.value - static_cast<double>(expense);
    if (!fee.IsNull() && !quantity.IsNull())
        profit -= fee.value * quantity.value;
    GrossProfitEdit->SetText(QuantityText(nsDouble(profit)));
}

void TDeliveryForm::GrossProfitEditChange(QObject*)
{
    const nsDouble profit = DeliveryValue(GrossProfitEdit->Text());
    TFont font = GrossProfitEdit->Font();
    font.Color = !profit.IsNull() && profit.value < 0 ? clRed : clBlack;
    GrossProfitEdit->SetFont(font);
}
