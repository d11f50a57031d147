// The shipment window's money as values: what follows a change the person made, and what stays.
#include "model/ShipmentMoney.h"

#include "model/ProjectOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Tavrel::ShipmentMoney;
using MoneyFigure = ShipmentMoney::Figure;
using MaybeFigure = std::optional<double>;

// Whole yen, a fee of 10 % cut, the transfer without the fee, a profit only with a transfer.
ShipmentMoney::Rules WholeYenRules()
{
    // What is not set here keeps its default, including the two switches that put the fee in the
    // transfer and allow a profit without one.
    RateStru options;
    options.RATE02 = QStringLiteral("10");
    // 0 cuts the fee, 1 rounds it up and 2 rounds it half up: 10 % of 999 is 99.9, which the cases
    // below expect as 99, 100 and 100.
    options.RATETYP02 = 0;
    options.RATEACCURACY02 = 0;
    return ShipmentMoney::Rules::FromOptions(options);
}

// A sale stored as 3 pieces at 1,500 with the fee the market charged, 120, the transfer
// received, 4,380, a shipping cost of 500 and the profit at that day's cost of 600, 1,720
// (4,380 − 3 × 600 − 500 − 3 × 120). The goods cost 700 today and are planned at 1,000.
ShipmentMoney StoredThreeAt1500(const ShipmentMoney::Rules& rules)
{
    // The six figures go by position: quantity, price, fee per piece, transfer, shipping cost,
    // profit. The sale's cost of 600 is not handed over. It follows from the others, (4,380 −
    // 1,720 − 500 − 3 × 120) / 3, and the changed-quantity case relies on that.
    return ShipmentMoney::StoredSale(rules, {nsDouble(3), nsDouble(1500), nsDouble(120), nsDouble(4380), nsDouble(500),
                                             nsDouble(1720)},
                                     nsDouble(700), nsDouble(1000));
}

// A shipment nobody has typed into yet. It is expected to propose one piece at the planned 1,000
// with a fee of 100, a transfer of 1,000 and a profit of 200.
ShipmentMoney NewAt700Planned1000(const ShipmentMoney::Rules& rules)
{
    return ShipmentMoney::NewShipment(rules, nsDouble(700), nsDouble(1000));
}

// No value becomes a null nsDouble, which means an emptied field and is not the same as a typed 0.
nsDouble MoneyTyped(MaybeFigure value)
{
    return value ? nsDouble(*value) : nsDouble();
}

// A text typed key by key over a selected figure: each prefix is a value the person gave.
std::vector<std::pair<MoneyFigure, MaybeFigure>> MoneyKeyByKey(MoneyFigure figure, const char* digits)
{
    std::vector<std::pair<MoneyFigure, MaybeFigure>> changes;
    std::string typed;
    // "1500" gives 1, 15, 150 and 1500, so the money passes through three other prices before it
    // reaches the last. Every prefix has to be a number by itself: std::stod throws on a lone sign
    // or point.
    for (const char* c = digits; *c; ++c) {
        typed += *c;
        changes.emplace_back(figure, std::stod(typed));
    }
    return changes;
}

// Compares one figure, where an expected value that is unset demands a null figure and not a zero.
void ExpectMoneyFigure(const ShipmentMoney& money, MoneyFigure figure, MaybeFigure expected, const char* name)
{
    const nsDouble& value = money.Value(figure);
    if (!expected) {
        EXPECT_TRUE(value.IsNull()) << name << " is " << value.value;
        return;
    }
    // The assertion leaves only this helper, so the caller still checks the case's remaining
    // figures.
    ASSERT_FALSE(value.IsNull()) << name;
    EXPECT_DOUBLE_EQ(value.value, *expected) << name;
}

// Every case starts from a 10 % fee, adjusts the options, builds a shipment, applies its changes
// in order and compares five results. The expected profits are spelled out as transfer − cost of
// the pieces − shipping cost − fees, so a failing line shows which part moved.
TEST(ShipmentMoney, AFigureFollowsOnlyAChangeOfWhatItIsMadeOf)
{
    struct Case {
        const char* name;
        // Edits the options before the rules are made from them, so a case can also replace the 10
        // % rate.
        std::function<void(RateStru&)> options;
        std::function<ShipmentMoney(const ShipmentMoney::Rules&)> start;
        // Applied one after the other. The order matters, since a changed quantity proposes the
        // planned price again and overwrites a price given before it.
        std::vector<std::pair<MoneyFigure, MaybeFigure>> changes;
        // The amount values the pieces at today's cost, 3 × 700 = 2,100, even for a stored sale
        // whose profit is reckoned at its own cost of 600.
        MaybeFigure price, fee, transfer, profit, amount;
    };
    const auto none = [](RateStru&) {};
    const std::optional<double> unset;
    // In the stored cases a figure depends on where its inputs end, not on how they got there.
    // Price 1,600 gives a fee of 160, a transfer of 4,800 and a profit of 4,800 − 1,800 − 500 −
    // 480 = 2,020. Back at 1,500 the stored 120, 4,380 and 1,720 return, although 10 % of 1,500
    // would be 150. A profit typed by hand comes back in the same way.
    std::vector<Case> cases = {
        // A stored sale.
        {"stored, as it stands", none, StoredThreeAt1500, {}, 1500, 120, 4380, 1720, 2100},
        {"stored, the price retyped as it stands", none, StoredThreeAt1500, MoneyKeyByKey(ShipmentMoney::Price, "1500"),
         1500, 120, 4380, 1720, 2100},
        {"stored, a new price", none, StoredThreeAt1500, {{ShipmentMoney::Price, 1600}}, 1600, 160, 4800,
         4800 - 3 * 600 - 500 - 3 * 160, 2100},
        {"stored, a new price taken back", none, StoredThreeAt1500,
         {{ShipmentMoney::Price, 1600}, {ShipmentMoney::Price, 1500}}, 1500, 120, 4380, 1720, 2100},
        {"stored, the price cleared keeps the fee", none, StoredThreeAt1500, {{ShipmentMoney::Price, unset}}, unset,
         120, unset, unset, 2100},
        {"stored, the price cleared and the quantity changed proposes the planned price", none, StoredThreeAt1500,
         {{ShipmentMoney::Price, unset}, {ShipmentMoney::Quantity, 2}}, 1000, 100, 2000, 2000 - 2 * 600 - 500 - 2 * 100,
         1400},
        {"stored, the quantity changed values its pieces at the sale's cost", none, StoredThreeAt1500,
         {{ShipmentMoney::Quantity, 2}}, 1500, 120, 3000, 3000 - 2 * 600 - 500 - 2 * 120, 1400},
        {"stored, the quantity changed and taken back", none, StoredThreeAt1500,
         {{ShipmentMoney::Quantity, 2}, {ShipmentMoney::Quantity, 3}}, 1500, 120, 4380, 1720, 2100},
        {"stored, a transfer typed", none, StoredThreeAt1500, {{ShipmentMoney::Transfer, 4400}}, 1500, 120, 4400, 1740,
         2100},
        {"stored, a shipping cost typed", none, StoredThreeAt1500, {{ShipmentMoney::Expense, 600}}, 1500, 120, 4380, 1620,
         2100},
        {"stored, a fee typed", none, StoredThreeAt1500, {{ShipmentMoney::Fee, 100}}, 1500, 100, 4380,
         4380 - 1800 - 500 - 300, 2100},
        {"stored, a fee typed and then a new price", none, StoredThreeAt1500,
         {{ShipmentMoney::Fee, 100}, {ShipmentMoney::Price, 1600}}, 1600, 160, 4800, 2020, 2100},
        {"stored, a profit typed stays until what it is made of changes", none, StoredThreeAt1500,
         {{ShipmentMoney::Profit, 1000}, {ShipmentMoney::Price, 1600}, {ShipmentMoney::Price, 1500}}, 1500, 120, 4380,
         1000, 2100},
        {"stored, a profit typed and then a shipping cost", none, StoredThreeAt1500,
         {{ShipmentMoney::Profit, 1000}, {ShipmentMoney::Expense, 600}}, 1500, 120, 4380, 1620, 2100},
        {"stored without a price, the quantity typed again", none,
         [](const ShipmentMoney::Rules& rules) {
             // Typing "10" passes through a quantity of 1, yet ends at the stored quantity, so the
             // price and fee stay unset and the stored transfer and profit stand.
             return ShipmentMoney::StoredSale(rules, {nsDouble(10), nsDouble(), nsDouble(), nsDouble(9000), nsDouble(),
                                                      nsDouble(2000)},
                                              nsDouble(700), nsDouble(1000));
         },
         MoneyKeyByKey(ShipmentMoney::Quantity, "10"), unset, unset, 9000, 2000, 7000},
        {"stored without a price, a new quantity proposes the planned price", none,
         [](const ShipmentMoney::Rules& rules) {
             // A quantity that really differs fills the unset price with the planned 1,000. The
             // sale's own cost, (9,000 − 2,000) / 10, equals today's 700 here, so five pieces cost
             // 3,500.
             return ShipmentMoney::StoredSale(rules, {nsDouble(10), nsDouble(), nsDouble(), nsDouble(9000), nsDouble(),
                                                      nsDouble(2000)},
                                              nsDouble(700), nsDouble(1000));
         },
         {{ShipmentMoney::Quantity, 5}}, 1000, 100, 5000, 5000 - 3500 - 500, 3500},
        {"stored without a profit: today's cost", none,
         [](const ShipmentMoney::Rules& rules) {
             // Without a stored profit no cost can be worked out from the sale, so the pieces
             // count at today's 700: 4,400 − 2,100 − 450 = 1,850.
             return ShipmentMoney::StoredSale(rules, {nsDouble(3), nsDouble(1500), nsDouble(150), nsDouble(4500),
                                                      nsDouble(), nsDouble()},
                                              nsDouble(700), nsDouble(1000));
         },
         {{ShipmentMoney::Transfer, 4400}}, 1500, 150, 4400, 4400 - 2100 - 450, 2100},
        // A new shipment at today's cost.
        {"new, as proposed", none, NewAt700Planned1000, {}, 1000, 100, 1000, 1000 - 700 - 100, 700},
        {"new, a typed fee and transfer stay while the price is retyped", none, NewAt700Planned1000,
         [] {
             // The quantity comes first because changing it would replace a typed price with the
             // planned one.
             auto changes = MoneyKeyByKey(ShipmentMoney::Quantity, "3");
             for (const auto& change : MoneyKeyByKey(ShipmentMoney::Price, "1500"))
                 changes.push_back(change);
             // Fee and transfer are typed while the price is 1,500. The retyping below ends at
             // that same price, so both stand; untouched they would be 150 and 4,500.
             changes.emplace_back(ShipmentMoney::Fee, 120);
             changes.emplace_back(ShipmentMoney::Transfer, 4380);
             for (const auto& change : MoneyKeyByKey(ShipmentMoney::Price, "1500"))
                 changes.push_back(change);
             return changes;
         }(),
         1500, 120, 4380, 4380 - 2100 - 360, 2100},
        {"new, a changed quantity proposes the planned price again", none, NewAt700Planned1000,
         {{ShipmentMoney::Price, 1500}, {ShipmentMoney::Quantity, 3}}, 1000, 100, 3000, 3000 - 2100 - 300, 2100},
        {"new, the quantity emptied", none, NewAt700Planned1000, {{ShipmentMoney::Quantity, unset}}, unset, 100, unset,
         unset, unset},
        {"new, the fee in the transfer", [](RateStru& o) { o.ISPAYMENTMONEYCALC = true; }, NewAt700Planned1000,
         {{ShipmentMoney::Quantity, 3}}, 1000, 100, 3300, 3300 - 2100 - 300, 2100},
        {"new, a profit without a transfer", [](RateStru& o) { o.PAYMENTMONEY = true; }, NewAt700Planned1000,
         {{ShipmentMoney::Transfer, unset}}, 1000, 100, unset, -700 - 100, 700},
        {"new, no transfer and no profit without it", none, NewAt700Planned1000, {{ShipmentMoney::Transfer, unset}},
         1000, 100, unset, unset, 700},
        {"new, a rate that is no number proposes no fee", [](RateStru& o) { o.RATE02 = QStringLiteral("abc"); },
         NewAt700Planned1000, {{ShipmentMoney::Fee, 5}, {ShipmentMoney::Price, 999}}, 999, 5, 999, 999 - 700 - 5, 700},
        {"new, 999 with the fee cut", none, NewAt700Planned1000, {{ShipmentMoney::Price, 999}}, 999, 99, 999,
         999 - 700 - 99, 700},
        {"new, 999 with the fee rounded up", [](RateStru& o) { o.RATETYP02 = 1; }, NewAt700Planned1000,
         {{ShipmentMoney::Price, 999}}, 999, 100, 999, 999 - 700 - 100, 700},
        {"new, 999 with the fee rounded half up", [](RateStru& o) { o.RATETYP02 = 2; }, NewAt700Planned1000,
         {{ShipmentMoney::Price, 999}}, 999, 100, 999, 999 - 700 - 100, 700},
        {"new, two decimals", [](RateStru& o) { o.RATEACCURACY02 = 2; }, NewAt700Planned1000,
         {{ShipmentMoney::Price, 1234.567}}, 1234.567, 123.45, 1234.56, 411.11, 700},
        {"new, the price cut on leaving is a new price", [](RateStru& o) { o.RATEACCURACY02 = 2; },
         NewAt700Planned1000, {{ShipmentMoney::Price, 1234.567}, {ShipmentMoney::Price, 1234.56}}, 1234.56, 123.45,
         1234.56, 411.11, 700},
        // Goods returned to their supplier: no sale's money follows.
        {"return", none,
         [](const ShipmentMoney::Rules& rules) {
             // Two pieces at a price of 550 and a cost of 500. The new quantity leaves the typed
             // price of 600 alone, unlike in a sale, and the amount becomes 3 × 500.
             return ShipmentMoney::Return(rules, nsDouble(2), nsDouble(550), nsDouble(500));
         },
         {{ShipmentMoney::Price, 600}, {ShipmentMoney::Quantity, 3}}, 600, unset, unset, unset, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RateStru options;
        options.RATE02 = QStringLiteral("10");
        c.options(options);
        ShipmentMoney money = c.start(ShipmentMoney::Rules::FromOptions(options));
        // The result of Change is not looked at here; the test below covers it.
        for (const auto& [figure, value] : c.changes)
            money.Change(figure, MoneyTyped(value));
        // The price is kept as typed: with two decimals 1,234.567 stays, while the fee is cut to
        // 123.45 and the transfer to 1,234.56.
        ExpectMoneyFigure(money, ShipmentMoney::Price, c.price, "price");
        // With a rate that cannot be read, a typed fee of 5 outlives a new price, as there is no
        // proposal to replace it.
        ExpectMoneyFigure(money, ShipmentMoney::Fee, c.fee, "fee");
        // With the fee in the transfer three pieces bring 3 × (1,000 + 100) = 3,300.
        ExpectMoneyFigure(money, ShipmentMoney::Transfer, c.transfer, "transfer");
        // An emptied transfer empties the profit too, unless PAYMENTMONEY is set; then it counts
        // as nothing received, 0 − 700 − 100.
        ExpectMoneyFigure(money, ShipmentMoney::Profit, c.profit, "profit");
        const nsDouble amount = money.ShipmentAmount();
        EXPECT_EQ(amount.IsNull(), !c.amount.has_value()) << "amount";
        // Both sides must hold a value before they are compared, and the line above has already
        // reported a mismatch.
        if (c.amount && !amount.IsNull()) {
            EXPECT_DOUBLE_EQ(amount.value, *c.amount) << "amount";
        }
    }
}

// Change answers whether the figure really moved, and an unmoved figure must not set off the ones
// made from it.
TEST(ShipmentMoney, AValueTypedAsItIsChangesNothing)
{
    ShipmentMoney money = StoredThreeAt1500(WholeYenRules());
    const ShipmentMoney::Figures before = money.Values();
    // The comparison allows a tiny difference, so 1,500.00001 still counts as the stored 1,500.
    EXPECT_FALSE(money.Change(ShipmentMoney::Price, nsDouble(1500.00001)));
    EXPECT_FALSE(money.Change(ShipmentMoney::Fee, nsDouble(120)));
    // Emptying the cost and giving it back are two real changes, yet together they must end at the
    // stored figures, the profit of 1,720 included.
    EXPECT_TRUE(money.Change(ShipmentMoney::Expense, nsDouble()));
    EXPECT_TRUE(money.Change(ShipmentMoney::Expense, nsDouble(500)));
    for (int figure = 0; figure < ShipmentMoney::kFigureCount; ++figure)
        EXPECT_TRUE(ShipmentMoney::Same(money.Values()[figure], before[figure])) << figure;
}

} // namespace
