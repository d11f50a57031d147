// The linked figures of the warehousing form, typed into the real fields.
#include "tests/movements/WarehousingProject.h"

#include "model/Globals.h"
#include "platform/vcl/StdCtrls.h"

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// Types into the form's fields in warehousing mode and checks how one figure leads to the next. A
// price proposes its tax from the rate, price, tax and counted expense make the cost, and the cost
// times the stock count makes the stock money. A tax or cost typed by hand replaces the derived
// one and holds until a purchase figure really changes; focus moving in and out of the price only
// alters its separators. The tests share the global RateInf settings, which have to be in place
// before the price is typed.
class WarehousingFormMoney : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        form_->CallWarehousingManage();
    }
};

TEST_F(WarehousingFormMoney, AUnitPriceProposesItsTaxAndTheCost)
{
    struct Case {
        QString rate;
        // 999 at 8 % is 79.92: without decimals, 0 cuts it to 79, while 1 and 2 both give 80 here.
        int rounding;
        int decimals;
        // Decides whether the process cost goes into the cost: 100 and 10 tax make 110 without it,
        // and 610 with an expense of 500.
        bool expense1;
        QString expense;
        QString fee;
        QString tax;  // the tax field before the price is typed, then after
        QString taxShown;
        QString cost;
    };
    const Case cases[] = {
        {u"10"_s, 0, 2, true, {}, u"1234"_s, {}, u"123.4"_s, u"1,357.4"_s},
        {u"8"_s, 0, 0, true, {}, u"999"_s, {}, u"79"_s, u"1,078"_s},
        {u"8"_s, 1, 0, true, {}, u"999"_s, {}, u"80"_s, u"1,079"_s},
        {u"8"_s, 2, 0, true, {}, u"999"_s, {}, u"80"_s, u"1,079"_s},
        // A rate that is no number proposes nothing: the tax keeps its text.
        {u"abc"_s, 0, 2, true, {}, u"999"_s, u"5"_s, u"5"_s, u"1,004"_s},
        // An expense that does not count adds nothing.
        {u"10"_s, 0, 2, false, u"500"_s, u"100"_s, {}, u"10"_s, u"110"_s},
        {u"10"_s, 0, 2, true, u"500"_s, u"100"_s, {}, u"10"_s, u"610"_s},
    };
    TWarehousingForm& f = *form_;
    for (const Case& c : cases) {
        RateInf.RATE01 = c.rate;
        RateInf.RATETYP01 = c.rounding;
        RateInf.RATEACCURACY01 = c.decimals;
        RateInf.EXPENSE1 = c.expense1;
        // Each figure given as the person gives it.
        Empty(f.StockingFeeEdit);
        for (const auto& [field, text] : {std::pair{f.ProcessCostEdit, c.expense}, std::pair{f.StockingTaxEdit, c.tax}})
            text.isEmpty() ? Empty(field) : Type(field, text);
        // The price comes last because typing it proposes the tax. A tax already in the field is
        // replaced, unless the rate is no number: then the 5 stays and 999 + 5 gives 1,004.
        Type(f.StockingFeeEdit, c.fee);
        EXPECT_EQ(f.StockingTaxEdit->Text(), c.taxShown) << c.rate.toStdString() << " " << c.rounding;
        EXPECT_EQ(f.CostEdit->Text(), c.cost) << c.rate.toStdString() << " " << c.rounding;
        EXPECT_EQ(f.StockMoneyEdit->Text(), f.CostEdit->Text()) << "one piece in stock";
    }
}

TEST_F(WarehousingFormMoney, ATaxGivenInPlaceOfTheProposedOneStaysWhileThePriceIsEnteredAndLeft)
{
    // A reduced rate of 8 % in a 10 % shop: the tax proposed for the price is replaced.
    TWarehousingForm& f = *form_;
    Type(f.StockingFeeEdit, u"1000"_s);
    ASSERT_EQ(f.StockingTaxEdit->Text(), u"100"_s);
    // Typing the tax recalculates the cost from it, 1000 + 80, and leaves the price alone.
    Type(f.StockingTaxEdit, u"80"_s);
    Leave();
    ASSERT_EQ(f.CostEdit->Text(), u"1,080"_s);
    // Entering turns 1,000 into 1000 and leaving turns it back. The text changes both times but
    // the price does not, and taking that for a new price would bring the tax back to 100.
    f.StockingFeeEdit->SetFocus();
    ASSERT_EQ(f.StockingFeeEdit->Text(), u"1000"_s) << "entered without its separators";
    Leave();
    ASSERT_EQ(f.StockingFeeEdit->Text(), u"1,000"_s);
    EXPECT_EQ(f.StockingTaxEdit->Text(), u"80"_s) << "entering and leaving the price proposes nothing";
    EXPECT_EQ(f.CostEdit->Text(), u"1,080"_s);

    // The typed 80 belonged to the old price, so a real change proposes 10 % again: 2000 + 200.
    Type(f.StockingFeeEdit, u"2000"_s);
    EXPECT_EQ(f.StockingTaxEdit->Text(), u"200"_s) << "a new price proposes its tax";
    EXPECT_EQ(f.CostEdit->Text(), u"2,200"_s);
}

TEST_F(WarehousingFormMoney, ACostTypedAfterThePriceStaysWhileThePriceIsEnteredAndLeft)
{
    TWarehousingForm& f = *form_;
    Type(f.StockingFeeEdit, u"1000"_s);
    ASSERT_EQ(f.CostEdit->Text(), u"1,100"_s);
    // Replaces the derived 1,100. With one piece in stock, the stock money follows to 1,200.
    Type(f.CostEdit, u"1200"_s);
    Leave();
    f.StockingFeeEdit->SetFocus();
    Leave();
    EXPECT_EQ(f.CostEdit->Text(), u"1,200"_s) << "entering and leaving the price changes no figure";
    EXPECT_EQ(f.StockMoneyEdit->Text(), u"1,200"_s);

    // A price cut on leaving is a change of the price: cut back to the price the cost was
    // typed at, it brings back the typed cost.
    const QScopedValueRollback accuracy(RateInf.ACCURACY, 0);
    // With no decimals allowed, leaving cuts 1000.5 to 1,000. The tax is proposed afresh as 100,
    // yet the cost returns to the typed 1,200 and not to the derived 1,100.
    Type(f.StockingFeeEdit, u"1000.5"_s);
    Leave();
    EXPECT_EQ(f.StockingFeeEdit->Text(), u"1,000"_s);
    EXPECT_EQ(f.StockingTaxEdit->Text(), u"100"_s);
    EXPECT_EQ(f.CostEdit->Text(), u"1,200"_s);
}

TEST_F(WarehousingFormMoney, EmptyingThePriceEmptiesTaxCostAndStockMoney)
{
    TWarehousingForm& f = *form_;
    Type(f.StockingFeeEdit, u"100"_s);
    ASSERT_EQ(f.StockMoneyEdit->Text(), u"110"_s);
    // Emptied by a key press, as a person does it. The cost was derived here, so it goes with the
    // price; a typed cost would come back.
    f.StockingFeeEdit->selectAll();
    Press(f.StockingFeeEdit, Qt::Key_Backspace);
    EXPECT_TRUE(f.StockingTaxEdit->Text().isEmpty());
    EXPECT_TRUE(f.CostEdit->Text().isEmpty());
    EXPECT_TRUE(f.StockMoneyEdit->Text().isEmpty());
}

TEST_F(WarehousingFormMoney, TheStockCountFollowsTheQuantityAndLeadsTheStockMoney)
{
    TWarehousingForm& f = *form_;
    Type(f.StockingFeeEdit, u"1000"_s);
    // Warehousing proposes a quantity of 1, which has to go before 12 is typed.
    f.NStockEdit->Clear();
    Type(f.NStockEdit, u"12"_s);
    EXPECT_EQ(f.StockNumEdit->Text(), u"12"_s);
    // The cost of one piece, 1000 + 100, times 12.
    EXPECT_EQ(f.StockMoneyEdit->Text(), u"13,200"_s);
    Empty(f.NStockEdit);
    EXPECT_TRUE(f.StockNumEdit->Text().isEmpty()) << "no quantity, no count while warehousing";
}

TEST_F(WarehousingFormMoney, AddingStockCountsOnFromTheShownCount)
{
    AddStock(u"A001"_s, u"品"_s, u"1200"_s);
    form_->StockAddManagement(u"A001"_s, false);
    TWarehousingForm& f = *form_;
    ASSERT_EQ(f.ManageMode, 4);
    // Addition counts on from the row's 1200 pieces, so 3 gives 1,203. Emptying the quantity
    // returns to the held count, whereas in warehousing it empties the count.
    Type(f.NStockEdit, u"3"_s);
    EXPECT_EQ(f.StockNumEdit->Text(), u"1,203"_s);
    Empty(f.NStockEdit);
    EXPECT_EQ(f.StockNumEdit->Text(), u"1200"_s) << "the held count, without separators";
}

TEST_F(WarehousingFormMoney, ACostTypedWithoutAPriceStaysUntilAPurchaseFigureChanges)
{
    TWarehousingForm& f = *form_;
    f.CostEdit->Clear();
    Type(f.CostEdit, u"220"_s);
    // None of these three is a purchase figure, so the typed cost outlasts them. The quantity
    // still leads the stock money: 220 times 5 is 1,100.
    for (TMemo* count : {f.NStockEdit, f.OPEdit, f.OQEdit}) {
        count->Clear();
        Type(count, u"5"_s);
        EXPECT_EQ(f.CostEdit->Text(), u"220"_s) << count->objectName().toStdString();
    }
    EXPECT_EQ(f.StockMoneyEdit->Text(), u"1,100"_s);
    // The price of 1 replaces the typed cost for a moment; taking it back must restore 220 and not
    // leave the cost empty.
    Type(f.StockingFeeEdit, u"1"_s);
    f.StockingFeeEdit->selectAll();
    Press(f.StockingFeeEdit, Qt::Key_Backspace);
    EXPECT_EQ(f.CostEdit->Text(), u"220"_s) << "a price given and taken back brings back the typed cost";
    EXPECT_EQ(f.StockMoneyEdit->Text(), u"1,100"_s);
}

TEST_F(WarehousingFormMoney, TypingTheCountItselfLeavesTheStockMoney)
{
    TWarehousingForm& f = *form_;
    Type(f.StockingFeeEdit, u"100"_s);
    ASSERT_EQ(f.StockMoneyEdit->Text(), u"110"_s);
    // The count is read-only while warehousing, so it is opened here to be typed into.
    f.StockNumEdit->SetReadOnly(false);
    f.StockNumEdit->Clear();
    Type(f.StockNumEdit, u"5"_s);
    // Five pieces at 110 would be 550; the money stays, because typing the count does not set off
    // the calculation.
    EXPECT_EQ(f.StockMoneyEdit->Text(), u"110"_s) << "the cost text did not change";
}

} // namespace
} // namespace warehousing_testing
