#pragma once
// The purchase figures of one stock row and the rules that tie them: a unit price proposes its
// tax, the cost is the price, the tax and the counted expenses, the stock money is the cost at
// the stock count, and while warehousing or adding stock the count is the quantity bought on
// top of the count held. On values only: a window feeds in what the person changed and shows
// what this holds, so that nothing but a change of a value runs a rule.
// The figures of a stored row stand as stored until the person changes one they are made of: a
// price that is the stored one has the stored tax, and while the price, the tax and the
// expenses are the stored ones the cost is the stored one, which may have been given by hand or
// made of more decimals than the fields show.
// A tax or cost the person gives is held with the values of what it is made of at that moment
// (the tax: the price; the cost: the price, the tax and the two expenses): whenever those come
// back to these values, the figure is the given one again, before the stored row's. So a price
// typed again as it stands, or a digit typed and taken back, keeps what the person gave.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <array>
#include <optional>

struct RateStru;

namespace Tavrel {

class PurchaseFigures {
public:
    enum Figure { Fee, Tax, Expense1, Expense2, Cost, Count };
    using Figures = std::array<nsDouble, 6>; // by Figure

    // The project's rules of the figures.
    struct Rules {
        UnicodeString taxRate = QStringLiteral("10"); // percent of the price; no number proposes no tax
        TValuateType taxRounding = vtTruncate;
        int taxDecimals = 2;
        int accuracy = 2;     // the decimals of a worked-out cost or money, cut
        bool expense1 = true; // the expenses count in the cost
        bool expense2 = true;
        static Rules Of(const RateStru& options);
    };

    // The rules the next changes follow (the project's options may change meanwhile).
    void SetRules(const Rules& rules) { rules_ = rules; }
    // A stored row: its figures stand as stored. The count does not follow the quantity bought.
    void ShowStored(const Figures& stored);
    // New stock: nothing is stored, every figure is unset but the count.
    void StartNew(const nsDouble& count);
    // From now on the count is the quantity bought on top of held (unset: nothing held), or,
    // without held, it does not follow the quantity.
    void FollowBought(std::optional<nsDouble> held);

    // A figure's value given: typed by the person, or copied at their asking (a goods master's
    // price). The rules run when it is another value than the figure holds; a tax or cost given
    // is held with what it is made of.
    void Set(Figure figure, const nsDouble& value);
    // The quantity bought changed.
    void SetBought(const nsDouble& quantity);

    const nsDouble& Value(Figure figure) const { return values_[figure]; }
    // The stock money: the cost at the count; cut to the accuracy unless both are stored.
    nsDouble Money() const;
    // True when a stored row is shown and the figure has its stored value.
    bool IsStored(Figure figure) const;

    // The tax proposed for a price by the rules: unset for an unset price, none when the rate
    // is no number.
    static std::optional<nsDouble> ProposedTax(const nsDouble& fee, const Rules& rules);

private:
    // A figure given by the person, with the values of the figures it is made of then.
    struct Given {
        nsDouble value;
        Figures with;
    };

    void WorkOutCost();
    // The given value of the figure when the figures it is made of are back at theirs.
    std::optional<nsDouble> GivenBack(Figure figure) const;

    Rules rules_;
    Figures values_;
    std::optional<Figures> stored_;
    std::optional<nsDouble> held_; // set while the count follows the quantity bought
    std::optional<Given> givenTax_;
    std::optional<Given> givenCost_;
};

} // namespace Tavrel
