#pragma once
// The money of one row of the shipment window, as values: the quantity, the sales price, the
// fee, the transfer amount, the shipping cost and the gross profit, with the rules that tie
// them together. The window feeds it what the person changed and shows what it reads back;
// what the program writes into a field (filling it, formatting it on entering and leaving)
// never reaches it.
//
// A figure made of others (the fee of the price; the transfer of the quantity and the price;
// the profit of the quantity, the transfer, the fee and the shipping cost; the price, in a new
// shipment, of the quantity) follows only when a figure it is made of changes its value. It
// then takes what its rule proposes, unless the figures it is made of are back at the values
// it was given with (stored, or typed by the person): then it is that value again. So a figure
// typed over a proposal stays while the others are entered and left, and a stored sale keeps
// its fee, transfer and profit until the person changes what they are made of.
//
// The pieces a profit counts are valued at one cost per row: a new shipment's at today's cost
// of the goods, a return's at the cost of the warehousing row it returns, and a stored sale's
// at the cost its own stored figures imply (what the transfer leaves after the shipping cost,
// the fees and the profit), so that no change moves an old sale to today's cost. A stored sale
// without a profit or a quantity implies none and is valued at today's cost.
#include "foundation/nsNumber.h"

#include <array>
#include <optional>

struct RateStru;

namespace Tavrel {

class ShipmentMoney {
public:
    enum Figure : int { Quantity, Price, Fee, Transfer, Expense, Profit };
    static constexpr int kFigureCount = 6;
    using Figures = std::array<nsDouble, kFigureCount>;

    // The project's rules of the fee and the transfer amount.
    struct Rules {
        // The fee in percent of the price; none (a setting that is no number): never proposed.
        std::optional<double> FeeRate;
        // Decimals and rounding of the fee and the transfer amount.
        int FeeDecimals = 2;
        TValuateType FeeRounding = vtTruncate;
        // The transfer is the price and the fee a piece.
        bool TransferWithFee = false;
        // The profit is worked out from a fee or a shipping cost even without a transfer.
        bool ProfitWithoutTransfer = false;

        static Rules FromOptions(const RateStru& options);
    };

    // Nothing shown: every figure unset, and no rule ties them.
    ShipmentMoney() = default;

    // A new shipment: one piece at the planned price, with the fee, transfer and profit it
    // proposes; a changed quantity proposes the planned price again.
    static ShipmentMoney NewShipment(const Rules& rules, const nsDouble& cost, const nsDouble& plannedPrice);
    // A stored sale, its figures as stored; `cost` is today's cost of the goods (for the shown
    // shipment amount, and for a sale that implies none). A changed quantity proposes the
    // planned price only while the price is empty, and the quantity back at the one the price
    // was stored or typed with brings that price back (an empty one too).
    static ShipmentMoney StoredSale(const Rules& rules, const Figures& stored, const nsDouble& cost,
                                    const nsDouble& plannedPrice);
    // Goods going back to their supplier: the count and the refund a piece, valued at the cost
    // of the warehousing row; no fee, transfer or sale's profit follows from them.
    static ShipmentMoney Return(const Rules& rules, const nsDouble& count, const nsDouble& price, const nsDouble& cost);

    // The person changed a figure to `value`; the figures made of it follow. False, and nothing
    // moves, when the value is the one the figure has.
    bool Change(Figure figure, const nsDouble& value);

    // The same money with its pieces at `cost` a piece: a profit the rule proposed is worked out
    // again at that cost, one the person gave (or a stored sale's, while it stands) stays. A
    // commit values a new shipment at the cost the file holds when it writes.
    ShipmentMoney AtCost(const nsDouble& cost) const;

    const nsDouble& Value(Figure figure) const { return values_[figure]; }
    const Figures& Values() const { return values_; }
    // 出庫金額, shown and never stored: the quantity at today's cost (a return: at its row's cost).
    nsDouble ShipmentAmount() const;

    // Two figures are the same when they agree to the four decimals a stored figure keeps.
    static bool Same(const nsDouble& a, const nsDouble& b);

private:
    enum class PriceProposal { Never, WhenEmpty, Always };
    struct Anchor {
        nsDouble Value;
        Figures Given; // every figure when it was given
    };

    ShipmentMoney(const Rules& rules, PriceProposal proposal, bool sale, const nsDouble& cost,
                  const nsDouble& plannedPrice);
    // The figures made of the changed ones follow, in the order they are made of each other.
    void Follow(const Figures& before, Figure changed);
    std::optional<nsDouble> Proposal(Figure figure) const;
    // The cost of `count` pieces as the profit counts it; unset when there is no cost.
    nsDouble PiecesCost(const nsDouble& count) const;

    Rules rules_{};
    PriceProposal proposal_ = PriceProposal::Never;
    bool sale_ = false;           // the fee and transfer follow the price
    nsDouble cost_;               // today's cost a piece (a return: its row's)
    nsDouble plannedPrice_;
    // A stored sale's pieces as its figures imply them: their cost and their count.
    std::optional<std::pair<double, double>> bookedPieces_;
    Figures values_{};
    std::array<std::optional<Anchor>, kFigureCount> anchors_{};
    // The profit shown is one given (typed, or stored), not the rule's proposal.
    bool profitGiven_ = false;
};

} // namespace Tavrel
