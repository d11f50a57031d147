// The purchase figures on values, without a window: what each road of the person's input leaves
// in the price, tax, cost and stock money of a stored row and of new stock.
#include "model/PurchaseFigures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using PurchaseFigure = Tavrel::PurchaseFigures::Figure;

// One step of the person's: a figure's value (unset for none), or the quantity bought.
struct FigureStep {
    std::optional<PurchaseFigure> figure; // none: the quantity bought
    std::optional<double> value;
};

FigureStep FigureGiven(PurchaseFigure figure, std::optional<double> value)
{
    return {figure, value};
}

FigureStep FigureBought(std::optional<double> value)
{
    return {std::nullopt, value};
}

// A value typed key by key: each prefix read as a number, as the field hands them on.
std::vector<FigureStep> FigureTyped(PurchaseFigure figure, const std::string& text)
{
    std::vector<FigureStep> steps;
    for (std::size_t n = 1; n <= text.size(); ++n)
        steps.push_back(FigureGiven(figure, std::stod(text.substr(0, n).append(text[n - 1] == '.' ? "0" : ""))));
    return steps;
}

std::string FigureShown(const nsDouble& value)
{
    return value.ToStr(6, vtTruncate, true).toStdString();
}

struct PurchaseCase {
    const char* name;
    int accuracy;
    int taxRounding; // as the project option: 0 truncates, 1 rounds up, else half up
    int taxDecimals;
    std::optional<Tavrel::PurchaseFigures::Figures> stored; // none: new stock
    std::vector<std::vector<FigureStep>> roads;             // joined in order
    std::string expected; // 仕入|仕入税|原価|在庫数|在庫金額
};

Tavrel::PurchaseFigures::Figures PurchaseRow(double fee, std::optional<double> tax, double cost, double count)
{
    return {nsDouble(fee), tax ? nsDouble(*tax) : nsDouble(), nsDouble(), nsDouble(), nsDouble(cost), nsDouble(count)};
}

} // namespace

TEST(PurchaseFigures, EachRoadOfThePersonsInputLeavesTheFiguresItChanged)
{
    const auto g8 = PurchaseRow(1000, 80, 1080, 10);         // taken in at 8 % in a 10 % shop
    const auto noTax = PurchaseRow(1500, std::nullopt, 1500, 10);
    const auto imported = Tavrel::PurchaseFigures::Figures{nsDouble(100.125), nsDouble(8.01), nsDouble(), nsDouble(),
                                                           nsDouble(108.135), nsDouble(2)};
    const std::vector<PurchaseCase> cases{
        // Nothing changed, or nothing but another text of the same value: the stored row stands.
        {"stored, untouched", 2, 0, 2, g8, {}, "1000|80|1080|10|10800"},
        {"stored, the price given as it stands", 2, 0, 2, g8, {{FigureGiven(PurchaseFigure::Fee, 1000)}}, "1000|80|1080|10|10800"},
        // A new price proposes today's tax and works the cost out.
        {"stored, typed", 2, 0, 2, g8, {FigureTyped(PurchaseFigure::Fee, "2000")}, "2000|200|2200|10|22000"},
        {"stored, pasted", 2, 0, 2, g8, {{FigureGiven(PurchaseFigure::Fee, 2000)}}, "2000|200|2200|10|22000"},
        {"stored, cleared", 2, 0, 2, g8, {{FigureGiven(PurchaseFigure::Fee, std::nullopt)}}, "|||10|"},
        // The same price brought back brings back the stored tax and cost.
        {"stored, a digit typed and undone", 2, 0, 2, g8, {{FigureGiven(PurchaseFigure::Fee, 10009), FigureGiven(PurchaseFigure::Fee, 1000)}},
         "1000|80|1080|10|10800"},
        {"stored, cleared and typed back in full", 2, 0, 2, g8,
         {{FigureGiven(PurchaseFigure::Fee, std::nullopt)}, FigureTyped(PurchaseFigure::Fee, "1000")}, "1000|80|1080|10|10800"},
        {"stored without tax, typed back", 2, 0, 2, noTax, {FigureTyped(PurchaseFigure::Fee, "15"), FigureTyped(PurchaseFigure::Fee, "1500")},
         "1500||1500|10|15000"},
        // A price cut on leaving is a change of the price.
        {"whole yen, rounded up, cut on leaving", 0, 1, 0, noTax,
         {FigureTyped(PurchaseFigure::Fee, "2000.5"), {FigureGiven(PurchaseFigure::Fee, 2000)}}, "2000|200|2200|10|22000"},
        {"whole yen, default rounding, cut on leaving", 0, 0, 2, noTax,
         {FigureTyped(PurchaseFigure::Fee, "1000.5"), {FigureGiven(PurchaseFigure::Fee, 1000)}}, "1000|100|1100|10|11000"},
        {"whole yen, a cut back to the stored price", 0, 1, 0, noTax,
         {FigureTyped(PurchaseFigure::Fee, "1500.4"), {FigureGiven(PurchaseFigure::Fee, 1500)}}, "1500||1500|10|15000"},
        // A typed cost stays until a figure it is made of changes; entering and leaving the
        // price, or the Enter walk through it, hands on nothing.
        {"stored, a cost typed", 2, 0, 2, g8, {FigureTyped(PurchaseFigure::Cost, "1200")}, "1000|80|1200|10|12000"},
        {"stored, a cost typed, the price given as it stands", 2, 0, 2, g8,
         {FigureTyped(PurchaseFigure::Cost, "1200"), {FigureGiven(PurchaseFigure::Fee, 1000)}}, "1000|80|1200|10|12000"},
        {"stored, a cost typed, then the tax changed", 2, 0, 2, g8, {FigureTyped(PurchaseFigure::Cost, "1200"), FigureTyped(PurchaseFigure::Tax, "90")},
         "1000|90|1090|10|10900"},
        // What a given tax or cost is made of brought back brings it back, before the stored row's.
        {"stored, a cost typed, a tax changed and brought back", 2, 0, 2, g8,
         {FigureTyped(PurchaseFigure::Cost, "1200"), {FigureGiven(PurchaseFigure::Tax, 90), FigureGiven(PurchaseFigure::Tax, 80)}}, "1000|80|1200|10|12000"},
        {"stored, a cost typed, the price retyped", 2, 0, 2, g8,
         {FigureTyped(PurchaseFigure::Cost, "1050"), FigureTyped(PurchaseFigure::Fee, "1000")}, "1000|80|1050|10|10500"},
        {"stored, a tax typed, a digit of the price undone", 2, 0, 2, g8,
         {FigureTyped(PurchaseFigure::Tax, "85"), {FigureGiven(PurchaseFigure::Fee, 10005), FigureGiven(PurchaseFigure::Fee, 1000)}},
         "1000|85|1085|10|10850"},
        {"new, a tax typed, the price retyped", 2, 0, 2, std::nullopt,
         {FigureTyped(PurchaseFigure::Fee, "1000"), FigureTyped(PurchaseFigure::Tax, "80"), FigureTyped(PurchaseFigure::Fee, "1000")},
         "1000|80|1080|1|1080"},
        {"new, a tax typed, a new price proposes", 2, 0, 2, std::nullopt,
         {FigureTyped(PurchaseFigure::Fee, "1000"), FigureTyped(PurchaseFigure::Tax, "80"), FigureTyped(PurchaseFigure::Fee, "2000")},
         "2000|200|2200|1|2200"},
        // Three decimals: the stored price typed in full is no change.
        {"three decimals, the stored price typed in full", 3, 0, 2, imported, {FigureTyped(PurchaseFigure::Fee, "100.125")},
         "100.125|8.01|108.135|2|216.27"},
        {"three decimals, the shown price typed", 3, 0, 2, imported, {FigureTyped(PurchaseFigure::Fee, "100.12")},
         "100.12|10.01|110.13|2|220.26"},
        {"three decimals, an expense", 3, 0, 2, imported, {{FigureGiven(PurchaseFigure::Expense1, 0.5)}},
         "100.125|8.01|108.635|2|217.27"},
        // New stock: today's proposal at every change, the rounding kinds, the accuracy.
        {"new, typed", 2, 0, 2, std::nullopt, {FigureTyped(PurchaseFigure::Fee, "1234")}, "1234|123.4|1357.4|1|1357.4"},
        {"new, truncated to whole yen", 2, 0, 0, std::nullopt, {{FigureGiven(PurchaseFigure::Fee, 999)}}, "999|99|1098|1|1098"},
        {"new, rounded up to whole yen", 2, 1, 0, std::nullopt, {{FigureGiven(PurchaseFigure::Fee, 995)}}, "995|100|1095|1|1095"},
        {"new, rounded half up to whole yen", 2, 2, 0, std::nullopt, {{FigureGiven(PurchaseFigure::Fee, 1255)}},
         "1255|126|1381|1|1381"},
        {"new, half up below the half", 2, 2, 0, std::nullopt, {{FigureGiven(PurchaseFigure::Fee, 1254)}}, "1254|125|1379|1|1379"},
        {"new, a tax given in place of the proposal", 2, 0, 2, std::nullopt,
         {{FigureGiven(PurchaseFigure::Fee, 1000), FigureGiven(PurchaseFigure::Tax, 80)}}, "1000|80|1080|1|1080"},
        {"new, a cost at three decimals", 3, 0, 2, std::nullopt, {{FigureGiven(PurchaseFigure::Fee, 10.1234)}},
         "10.1234|1.01|11.133|1|11.133"},
        {"new, whole yen cost", 0, 0, 2, std::nullopt, {{FigureGiven(PurchaseFigure::Fee, 10.5)}}, "10.5|1.05|11|1|11"},
        {"new, a tax alone makes no cost", 2, 0, 2, std::nullopt, {{FigureGiven(PurchaseFigure::Tax, 80)}}, "|80||1|"},
        {"new, the price cleared", 2, 0, 2, std::nullopt,
         {{FigureGiven(PurchaseFigure::Fee, 100), FigureGiven(PurchaseFigure::Fee, std::nullopt)}}, "|||1|"},
        // The count follows the quantity bought while warehousing; the money follows the count.
        {"new, a quantity", 2, 0, 2, std::nullopt, {{FigureGiven(PurchaseFigure::Fee, 100), FigureBought(12)}}, "100|10|110|12|1320"},
        {"new, the quantity cleared", 2, 0, 2, std::nullopt, {{FigureBought(12), FigureBought(std::nullopt)}}, "||||"},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tavrel::PurchaseFigures::Rules rules;
        rules.accuracy = c.accuracy;
        rules.taxRounding = c.taxRounding == 0 ? vtTruncate : c.taxRounding == 1 ? vtRoundUp : vtRoundHalfUp;
        rules.taxDecimals = c.taxDecimals;
        Tavrel::PurchaseFigures figures;
        figures.SetRules(rules);
        if (c.stored) {
            figures.ShowStored(*c.stored);
        } else {
            figures.StartNew(nsDouble(1));
            figures.FollowBought(nsDouble());
        }
        for (const auto& road : c.roads)
            for (const FigureStep& step : road) {
                const nsDouble value = step.value ? nsDouble(*step.value) : nsDouble();
                step.figure ? figures.Set(*step.figure, value) : figures.SetBought(value);
            }
        const std::string result = FigureShown(figures.Value(PurchaseFigure::Fee)) + "|" + FigureShown(figures.Value(PurchaseFigure::Tax)) + "|"
                                   + FigureShown(figures.Value(PurchaseFigure::Cost)) + "|" + FigureShown(figures.Value(PurchaseFigure::Count))
                                   + "|" + FigureShown(figures.Money());
        EXPECT_EQ(result, c.expected);
    }
}

TEST(PurchaseFigures, AStockAddCountsOnFromTheCountHeldAndAChangeDoesNotFollowTheQuantity)
{
    Tavrel::PurchaseFigures figures;
    figures.ShowStored(PurchaseRow(100, 10, 110, 1200));
    figures.SetBought(nsDouble(3));
    EXPECT_EQ(FigureShown(figures.Value(PurchaseFigure::Count)), "1200") << "a change keeps the count";
    figures.FollowBought(nsDouble(1200));
    figures.SetBought(nsDouble(3));
    EXPECT_EQ(FigureShown(figures.Value(PurchaseFigure::Count)), "1203");
    EXPECT_EQ(FigureShown(figures.Money()), "132330");
    figures.SetBought(nsDouble());
    EXPECT_EQ(FigureShown(figures.Value(PurchaseFigure::Count)), "1200");
    EXPECT_EQ(FigureShown(figures.Money()), "132000");
}
