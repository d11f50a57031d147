/*
 * Holds the six figures of a shipment row and recomputes the dependent ones after each change.
 * Change stores the new value, remembers it as an anchor where that applies, and hands the
 * previous figures to Follow. Follow compares old and new inputs, then either restores an anchored
 * value or asks Proposal for the rule's result. The factory functions choose the pricing mode and
 * the starting state that later changes build on.
 */
#include "model/ShipmentMoney.h"

#include "model/ProjectOptions.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace Tavrel {
namespace {

// A figure as the window shows it: so many decimals by the rounding, and read back as shown.
nsDouble RoundedAsShown(double value, int decimals, TValuateType rounding)
{
    return nsDouble(nsDouble(value).ToStr(decimals, rounding, false));
}

// The price, the shipment amount and the profit are shown with two decimals, cut.
nsDouble CutToTwoDecimals(double value)
{
    return RoundedAsShown(value, 2, vtTruncate);
}

// For sums only: an unset figure adds nothing. Where unset must differ from zero, the callers test
// IsNull first.
double FigureOrZero(const nsDouble& value)
{
    return value.IsNull() ? 0.0 : value.value;
}

} // namespace

ShipmentMoney::Rules ShipmentMoney::Rules::FromOptions(const RateStru& options)
{
    Rules rules;
    bool ok = false;
    const double rate = options.RATE02.trimmed().toDouble(&ok);
    if (ok)
        rules.FeeRate = rate;
    rules.FeeDecimals = options.RATEACCURACY02;
    // 0 cuts, 1 rounds up, any other value rounds half up.
    rules.FeeRounding = options.RATETYP02 == 0 ? vtTruncate : options.RATETYP02 == 1 ? vtRoundUp : vtRoundHalfUp;
    rules.TransferWithFee = options.ISPAYMENTMONEYCALC;
    rules.ProfitWithoutTransfer = options.PAYMENTMONEY;
    return rules;
}

ShipmentMoney::ShipmentMoney(const Rules& rules, PriceProposal proposal, bool sale, const nsDouble& cost,
                             const nsDouble& plannedPrice)
    : rules_(rules), proposal_(proposal), sale_(sale), cost_(cost), plannedPrice_(plannedPrice)
{
}

ShipmentMoney ShipmentMoney::NewShipment(const Rules& rules, const nsDouble& cost, const nsDouble& plannedPrice)
{
    ShipmentMoney money(rules, PriceProposal::Always, true, cost, plannedPrice);
    // Against all-unset figures the quantity counts as changed, which makes Follow fill in the
    // rest. With a planned price of 1000, a cost of 600, a 5 percent fee and no fee in the
    // transfer: price 1000, fee 50, transfer 1000, profit 1000 - 600 - 50 = 350.
    const Figures nothing{};
    money.values_[Quantity] = 1.0;
    money.Follow(nothing, Quantity);
    return money;
}

ShipmentMoney ShipmentMoney::StoredSale(const Rules& rules, const Figures& stored, const nsDouble& cost,
                                        const nsDouble& plannedPrice)
{
    ShipmentMoney money(rules, PriceProposal::WhenEmpty, true, cost, plannedPrice);
    money.values_ = stored;
    // The price too: a sale stored without one is without one again when its quantity is.
    for (const Figure figure : {Price, Fee, Transfer, Profit})
        money.anchors_[figure] = Anchor{stored[figure], stored};
    // Marks even an empty stored profit as given, so AtCost leaves it alone.
    money.profitGiven_ = true;
    const nsDouble& count = stored[Quantity];
    if (!stored[Profit].IsNull() && !count.IsNull() && count.value != 0.0) {
        // Solves the profit rule for the cost of the pieces. Transfer 3000, expense 200, profit
        // 700 and a fee of 50 on 3 pieces imply 3000 - 200 - 700 - 150 = 1950. A zero count is
        // kept out because PiecesCost divides by it.
        double pieces = FigureOrZero(stored[Transfer]) - FigureOrZero(stored[Expense]) - stored[Profit].value;
        if (!stored[Fee].IsNull())
            pieces -= stored[Fee].value * count.value;
        money.bookedPieces_ = std::make_pair(pieces, count.value);
    }
    return money;
}

ShipmentMoney ShipmentMoney::Return(const Rules& rules, const nsDouble& count, const nsDouble& price,
                                    const nsDouble& cost)
{
    // The figures are set without Follow, and with sale false the fee and the transfer have no
    // inputs, so they never move by themselves.
    ShipmentMoney money(rules, PriceProposal::Never, false, cost, {});
    money.values_[Quantity] = count;
    money.values_[Price] = price;
    return money;
}

bool ShipmentMoney::Same(const nsDouble& a, const nsDouble& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    // Scaling by 10000 compares whole ten-thousandths, so noise from binary fractions is no
    // change. Unset equals only unset, never zero.
    return std::llround(a.value * 10000.0) == std::llround(b.value * 10000.0);
}

bool ShipmentMoney::Change(Figure figure, const nsDouble& value)
{
    if (Same(values_[figure], value))
        return false;
    // Copied before the assignment, since Follow finds out what moved by comparing with it.
    const Figures before = values_;
    values_[figure] = value;
    // A new shipment's price follows every change of the quantity; a stored sale's is held.
    if (figure == Fee || figure == Transfer || figure == Profit || (figure == Price && anchors_[Price]))
        anchors_[figure] = Anchor{value, values_};
    if (figure == Profit)
        profitGiven_ = true;
    Follow(before, figure);
    return true;
}

ShipmentMoney ShipmentMoney::AtCost(const nsDouble& cost) const
{
    ShipmentMoney money = *this;
    // Changes a copy only. For a sale with booked pieces the new cost reaches the shipment amount
    // but not the profit, as PiecesCost prefers the booked cost.
    money.cost_ = cost;
    if (!profitGiven_)
        if (const std::optional<nsDouble> proposal = money.Proposal(Profit))
            money.values_[Profit] = *proposal;
    return money;
}

// The changed figure itself is skipped, or its rule would overwrite what was just entered. A typed
// fee moves the profit but not the transfer, because the fee is not among the transfer's inputs
// even when the rules add it in.
void ShipmentMoney::Follow(const Figures& before, Figure changed)
{
    const auto inputsOf = [this](Figure figure) -> std::vector<Figure> {
        switch (figure) {
        case Price:
            return proposal_ == PriceProposal::Never ? std::vector<Figure>{} : std::vector<Figure>{Quantity};
        case Fee:
            return sale_ ? std::vector<Figure>{Price} : std::vector<Figure>{};
        case Transfer:
            return sale_ ? std::vector<Figure>{Quantity, Price} : std::vector<Figure>{};
        case Profit:
            return {Quantity, Transfer, Expense, Fee};
        default:
            return {};
        }
    };
    // The order matters: a newly proposed price must be in place before the fee and the transfer
    // are worked out, and the profit needs both.
    for (const Figure figure : {Price, Fee, Transfer, Profit}) {
        if (figure == changed)
            continue;
        const std::vector<Figure> inputs = inputsOf(figure);
        // True for an empty input list, so a figure without inputs is left as it is.
        const auto all = [&inputs](auto same) {
            for (const Figure input : inputs)
                if (!same(input))
                    return false;
            return true;
        };
        if (all([&](Figure input) { return Same(values_[input], before[input]); }))
            continue; // nothing it is made of moved
        const std::optional<Anchor>& anchor = anchors_[figure];
        // A stored sale taken from 3 pieces to 2 and back to 3 gets its stored figures again, even
        // where the rule would give others.
        if (anchor && all([&](Figure input) { return Same(values_[input], anchor->Given[input]); })) {
            values_[figure] = anchor->Value;
            if (figure == Profit)
                profitGiven_ = true;
            continue;
        }
        if (const std::optional<nsDouble> proposal = Proposal(figure)) {
            values_[figure] = *proposal;
            if (figure == Profit)
                profitGiven_ = false;
        }
    }
}

// Two kinds of nothing: nullopt leaves the figure as it is, while an unset nsDouble empties it.
std::optional<nsDouble> ShipmentMoney::Proposal(Figure figure) const
{
    const nsDouble& count = values_[Quantity];
    const nsDouble& price = values_[Price];
    switch (figure) {
    case Price:
        // A price the person gave in a stored sale stays; only an empty one is proposed.
        if (plannedPrice_.IsNull() || (proposal_ == PriceProposal::WhenEmpty && !price.IsNull()))
            return std::nullopt;
        return count.IsNull() ? nsDouble() : CutToTwoDecimals(plannedPrice_.value);
    case Fee:
        if (price.IsNull() || !rules_.FeeRate)
            return std::nullopt; // the fee keeps what it is
        return RoundedAsShown(*rules_.FeeRate * price.value / 100.0, rules_.FeeDecimals, rules_.FeeRounding);
    case Transfer: {
        if (price.IsNull())
            return nsDouble();
        if (count.IsNull())
            return std::nullopt;
        // The fee counts per piece: 3 pieces at 1000 with a fee of 50 give 3150 with
        // TransferWithFee, otherwise 3000.
        const double unit = price.value + (rules_.TransferWithFee ? FigureOrZero(values_[Fee]) : 0.0);
        return RoundedAsShown(count.value * unit, rules_.FeeDecimals, rules_.FeeRounding);
    }
    case Profit: {
        const nsDouble& transfer = values_[Transfer];
        const nsDouble& expense = values_[Expense];
        const nsDouble& fee = values_[Fee];
        // Without any money entered the profit stays empty instead of showing the bare cost as a
        // loss.
        const bool anyMoney = rules_.ProfitWithoutTransfer
                                  ? !transfer.IsNull() || !expense.IsNull() || !fee.IsNull()
                                  : !transfer.IsNull();
        const nsDouble pieces = PiecesCost(count);
        if (!anyMoney || pieces.IsNull())
            return nsDouble();
        // The expense is taken once for the row, the fee once per piece.
        double profit = FigureOrZero(transfer) - pieces.value - FigureOrZero(expense);
        if (!fee.IsNull() && !count.IsNull())
            profit -= fee.value * count.value;
        return CutToTwoDecimals(profit);
    }
    default:
        return std::nullopt;
    }
}

nsDouble ShipmentMoney::PiecesCost(const nsDouble& count) const
{
    if (count.IsNull())
        return {};
    if (bookedPieces_) {
        const auto [cost, booked] = *bookedPieces_;
        // The booked count returns the cost uncut, so the stored profit can be reproduced; other
        // counts scale it, 1950 for 3 pieces becoming 1300 for 2.
        return Same(count, booked) ? nsDouble(cost) : CutToTwoDecimals(cost * count.value / booked);
    }
    return ShipmentAmount();
}

nsDouble ShipmentMoney::ShipmentAmount() const
{
    const nsDouble& count = values_[Quantity];
    if (count.IsNull() || cost_.IsNull())
        return {};
    return CutToTwoDecimals(count.value * cost_.value);
}

} // namespace Tavrel
