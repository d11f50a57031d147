// The document editor's amounts on numbers: each value rounded as it is shown, by its
// decimals and rounding type, decided at the halves.
#include "model/printing/DocumentAmounts.h"

#include <gtest/gtest.h>

namespace {

Tavrel::DocumentSystemSettings Rounding(int type, int decimals)
{
    Tavrel::DocumentSystemSettings s;
    s.RateTyp.fill(type);
    s.RateAccuracy.fill(decimals);
    return s;
}

} // namespace

TEST(DocumentAmountRounding, ValuesAreRoundedAsShownAtTheHalves)
{
    struct Case {
        double value;
        int type; // 0 up, 1 cut, 2 half up
        int decimals;
        double shown;
    };
    const Case cases[] = {
        {2.5, vtTruncate, 0, 2},     {2.5, vtRoundUp, 0, 3},       {2.5, vtRoundHalfUp, 0, 3},
        {2.49, vtRoundHalfUp, 0, 2}, {-2.5, vtRoundHalfUp, 0, -3}, {1234.5, vtRoundHalfUp, 0, 1235},
        {2.25, vtRoundHalfUp, 1, 2.3}, {2.25, vtTruncate, 1, 2.2}, {2.21, vtRoundUp, 1, 2.3},
        {0.125, vtRoundHalfUp, 2, 0.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " type " << c.type << " at " << c.decimals);
        const auto settings = Rounding(c.type, c.decimals);
        EXPECT_DOUBLE_EQ(double(Tavrel::RoundAsShown(c.value, Tavrel::dvTax, settings)), c.shown);
    }
    EXPECT_TRUE(Tavrel::RoundAsShown(nsDouble(), Tavrel::dvTax, Rounding(2, 0)).IsNull());
}

TEST(DocumentAmountRounding, LinesSubtotalTaxAndTotal)
{
    // Two and a half at 0 decimals cut is shown as 2: the line is 2 x 100.
    EXPECT_DOUBLE_EQ(double(Tavrel::LineAmount(2.5, 100, Rounding(vtTruncate, 0))), 200);
    EXPECT_DOUBLE_EQ(double(Tavrel::LineAmount(2.5, 100, Rounding(vtRoundHalfUp, 0))), 300);
    EXPECT_TRUE(Tavrel::LineAmount(nsDouble(), 100, Rounding(vtTruncate, 0)).IsNull());

    struct Case {
        const char* name;
        std::vector<nsDouble> amounts;
        double ratio;
        int type;
        double subtotal, tax, total;
    };
    const Case cases[] = {
        // The bill of the shop: 38,436 + 3,843 (10 %, cut) = 42,279.
        {"cut", {30000, 8436}, 10, vtTruncate, 38436, 3843, 42279},
        {"a tax at a half, cut", {1235}, 10, vtTruncate, 1235, 123, 1358},
        {"a tax at a half, rounded up", {1235}, 10, vtRoundUp, 1235, 124, 1359},
        {"a tax at a half, half up", {1235}, 10, vtRoundHalfUp, 1235, 124, 1359},
        {"each amount as shown before the sum", {0.5, 0.5}, 10, vtTruncate, 0, 0, 0},
        {"unset amounts are left out", {nsDouble(), 100}, 8, vtTruncate, 100, 8, 108},
        {"the ratio is cut to two decimals", {10000}, 8.129, vtTruncate, 10000, 812, 10812},
        // In binary 8.12 x 100 and 10000 x 8.12 / 100 fall just short of 812: not 811.
        {"a ratio and a tax without binary noise", {10000}, 8.12, vtTruncate, 10000, 812, 10812},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tavrel::DocumentTotals t = Tavrel::ComputeDocumentTotals(c.amounts, c.ratio, Rounding(c.type, 0));
        EXPECT_DOUBLE_EQ(double(t.Subtotal), c.subtotal);
        EXPECT_DOUBLE_EQ(double(t.Tax), c.tax);
        EXPECT_DOUBLE_EQ(double(t.Total), c.total);
    }
    // No amount: nothing; no ratio: no tax, the total is the subtotal.
    EXPECT_TRUE(Tavrel::ComputeDocumentTotals({nsDouble()}, 10, Rounding(1, 0)).Subtotal.IsNull());
    const Tavrel::DocumentTotals untaxed = Tavrel::ComputeDocumentTotals({500}, nsDouble(), Rounding(1, 0));
    EXPECT_TRUE(untaxed.Tax.IsNull());
    EXPECT_DOUBLE_EQ(double(untaxed.Total), 500);
}
