#include "model/PurchaseFigures.h"

#include "model/ProjectOptions.h"
#include "model/StockValue.h"

namespace Tavrel {

namespace {

// The value as its text with the decimals given shows it: a figure never holds digits its
// rule cuts off.
nsDouble CutFigure(const nsDouble& value, int decimals, TValuateType type)
{
    return value.IsNull() ? value : nsDouble(value.ToStr(decimals, type, false));
}

bool SameFigureValue(const nsDouble& a, const nsDouble& b)
{
    return a.value == b.value; // unset is a value of its own
}

// The figures a tax or a cost is made of.
constexpr PurchaseFigures::Figure kPurchaseTaxMadeOf[] = {PurchaseFigures::Fee};
constexpr PurchaseFigures::Figure kPurchaseCostMadeOf[] = {PurchaseFigures::Fee, PurchaseFigures::Tax,
                                                   PurchaseFigures::Expense1, PurchaseFigures::Expense2};

} // namespace

PurchaseFigures::Rules PurchaseFigures::Rules::Of(const RateStru& options)
{
    Rules rules;
    rules.taxRate = options.RATE01;
    rules.taxRounding = options.RATETYP01 == 0 ? vtTruncate : options.RATETYP01 == 1 ? vtRoundUp : vtRoundHalfUp;
    rules.taxDecimals = options.RATEACCURACY01;
    rules.accuracy = options.ACCURACY;
    rules.expense1 = options.EXPENSE1;
    rules.expense2 = options.EXPENSE2;
    return rules;
}

void PurchaseFigures::ShowStored(const Figures& stored)
{
    values_ = stored;
    stored_ = stored;
    held_.reset();
    givenTax_.reset();
    givenCost_.reset();
}

void PurchaseFigures::StartNew(const nsDouble& count)
{
    values_ = {};
    values_[Count] = count;
    stored_.reset();
    held_.reset();
    givenTax_.reset();
    givenCost_.reset();
}

void PurchaseFigures::FollowBought(std::optional<nsDouble> held)
{
    held_ = held;
}

std::optional<nsDouble> PurchaseFigures::ProposedTax(const nsDouble& fee, const Rules& rules)
{
    bool isNumber = false;
    const double rate = rules.taxRate.trimmed().toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    if (fee.IsNull())
        return nsDouble();
    // A tax on the unit price, not on the quantity.
    return CutFigure(nsDouble(rate * fee.value / 100.0), rules.taxDecimals, rules.taxRounding);
}

void PurchaseFigures::Set(Figure figure, const nsDouble& value)
{
    if (SameFigureValue(values_[figure], value))
        return; // no change, no rule
    values_[figure] = value;
    if (figure == Tax)
        givenTax_ = Given{value, values_};
    else if (figure == Cost)
        givenCost_ = Given{value, values_};
    if (figure == Fee) {
        // A tax the person gave stands at the price it was given at; the stored price has the
        // stored tax, which may have been given at another rate or by hand; any other price
        // has today's.
        if (const std::optional<nsDouble> given = GivenBack(Tax))
            values_[Tax] = *given;
        else if (IsStored(Fee))
            values_[Tax] = (*stored_)[Tax];
        else if (const std::optional<nsDouble> tax = ProposedTax(value, rules_))
            values_[Tax] = *tax;
    }
    if (figure == Fee || figure == Tax || figure == Expense1 || figure == Expense2)
        WorkOutCost();
}

void PurchaseFigures::SetBought(const nsDouble& quantity)
{
    if (!held_)
        return;
    const nsDouble& held = *held_;
    const nsDouble count = quantity.IsNull() ? held
                           : held.IsNull()   ? quantity
                                             : nsDouble(quantity.value + held.value);
    // Counts keep two decimals whatever the money's accuracy.
    values_[Count] = CutFigure(count, 2, vtTruncate);
}

std::optional<nsDouble> PurchaseFigures::GivenBack(Figure figure) const
{
    const std::optional<Given>& given = figure == Tax ? givenTax_ : givenCost_;
    if (!given)
        return std::nullopt;
    const auto back = [&](const auto& madeOf) {
        for (const Figure input : madeOf)
            if (!SameFigureValue(values_[input], given->with[input]))
                return false;
        return true;
    };
    if (figure == Tax ? back(kPurchaseTaxMadeOf) : back(kPurchaseCostMadeOf))
        return given->value;
    return std::nullopt;
}

void PurchaseFigures::WorkOutCost()
{
    if (const std::optional<nsDouble> given = GivenBack(Cost)) {
        values_[Cost] = *given;
        return;
    }
    if (IsStored(Fee) && IsStored(Tax) && IsStored(Expense1) && IsStored(Expense2)) {
        values_[Cost] = (*stored_)[Cost];
        return;
    }
    const nsDouble fee = values_[Fee];
    const nsDouble expense1 = rules_.expense1 ? values_[Expense1] : nsDouble();
    const nsDouble expense2 = rules_.expense2 ? values_[Expense2] : nsDouble();
    if (fee.IsNull() && expense1.IsNull() && expense2.IsNull()) {
        values_[Cost] = nsDouble(); // a tax alone makes no cost
        return;
    }
    // An unset term counts as 0.
    const double cost = double(values_[Tax]) + double(fee) + double(expense1) + double(expense2);
    values_[Cost] = CutFigure(nsDouble(cost), rules_.accuracy, vtTruncate);
}

nsDouble PurchaseFigures::Money() const
{
    const nsDouble money = StockValue(values_[Cost], values_[Count]);
    return IsStored(Cost) && IsStored(Count) ? money : CutFigure(money, rules_.accuracy, vtTruncate);
}

bool PurchaseFigures::IsStored(Figure figure) const
{
    return stored_ && SameFigureValue(values_[figure], (*stored_)[figure]);
}

} // namespace Tavrel
