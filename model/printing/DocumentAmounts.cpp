/*
 * Rounds a document page's values as its settings ask and keeps the line amounts, subtotal, tax
 * and total in step. A changed cell or a preset line goes through AmountsChanged, which sums the
 * lines anew and hands over to TaxAndTotal; a typed subtotal, tax or total enters at TaxAndTotal
 * directly. The change methods return the bits of what the page must show again, 0 when the value
 * equals the one held. Settings and tax ratio take effect at the next change, since setting them
 * recomputes nothing.
 */
#include "model/printing/DocumentAmounts.h"

#include <cmath>

namespace Tavrel {

namespace {

// Products and quotients of decimal values carry binary noise (10000 x 8.12 / 100 is
// 811.99999999999989, which cut would show as 811): a value is taken to six decimals, far
// below any the editor shows, before it is rounded as shown.
double WithoutNoise(double value)
{
    // The limit keeps the scaled value below 1e18; a larger value, or one that is not a number,
    // fails the test and passes through as it is.
    return std::fabs(value) < 1e12 ? std::round(value * 1e6) / 1e6 : value;
}

// A line value as the grid keeps it: two decimals, cut.
nsDouble KeptOnLine(const nsDouble& value) { return nsDouble(value.ToStr(2, vtTruncate, true)); }

// Unset equals unset but differs from zero, so typing 0 into an empty cell counts as a change.
bool SameValue(const nsDouble& a, const nsDouble& b)
{
    return a.IsNull() == b.IsNull() && (a.IsNull() || a.value == b.value);
}

} // namespace

nsDouble RoundAsShown(const nsDouble& value, DocumentValue kind, const DocumentSystemSettings& settings)
{
    if (value.IsNull())
        return value;
    // The rounding of the number's own fixed-point text, as every figure of the program is
    // rounded: halves decided on the decimal digits, not on the nearest binary value.
    const auto k = static_cast<size_t>(kind);
    return nsDouble(nsDouble(WithoutNoise(value)).ToStr(settings.RateAccuracy[k], static_cast<TValuateType>(settings.RateTyp[k]), true));
}

nsDouble LineAmount(const nsDouble& quantity, const nsDouble& unitPrice, const DocumentSystemSettings& settings)
{
    if (quantity.IsNull() || unitPrice.IsNull())
        return {};
    // The factors are rounded first, the product is not: a quantity of 2.5 shown as 2 at a price
    // of 100 gives 200, not 250.
    return nsDouble(double(RoundAsShown(quantity, dvQuantity, settings)) *
                    double(RoundAsShown(unitPrice, dvUnitPrice, settings)));
}

nsDouble DocumentTax(const nsDouble& subtotal, const nsDouble& taxRatio, const DocumentSystemSettings& settings)
{
    if (subtotal.IsNull() || taxRatio.IsNull())
        return {};
    // A ratio of 8.129 counts as 8.12, so a subtotal of 10000 is taxed 812.
    const nsDouble ratio(nsDouble(WithoutNoise(taxRatio)).ToStr(2, vtTruncate, true));
    return RoundAsShown(nsDouble(double(subtotal) * double(ratio) / 100), dvTax, settings);
}

nsDouble DocumentTotal(const nsDouble& subtotal, const nsDouble& tax, const DocumentSystemSettings& settings)
{
    if (subtotal.IsNull() && tax.IsNull())
        return {};
    return RoundAsShown(nsDouble(double(tax) + double(subtotal)), dvTotal, settings);
}

DocumentTotals ComputeDocumentTotals(const std::vector<nsDouble>& amounts, const nsDouble& taxRatio,
                                     const DocumentSystemSettings& settings)
{
    DocumentTotals totals;
    double sum = 0;
    // Tells a sum of zero from no amounts: one line of 0 gives a subtotal of 0, no line gives an
    // unset one.
    bool any = false;
    for (const nsDouble& amount : amounts) {
        if (amount.IsNull())
            continue;
        // Rounded before adding, so that the column adds up on paper: where 10.6 is shown as 11,
        // two such lines make 22, not 21.2.
        sum += double(RoundAsShown(amount, dvAmount, settings));
        any = true;
    }
    if (!any)
        return totals;
    totals.Subtotal = RoundAsShown(nsDouble(sum), dvAmount, settings);
    totals.Tax = DocumentTax(totals.Subtotal, taxRatio, settings);
    totals.Total = DocumentTotal(totals.Subtotal, totals.Tax, settings);
    return totals;
}

void DocumentFigures::Load(const Lines& lines, const nsDouble& subtotal, const nsDouble& tax, const nsDouble& total)
{
    lines_ = lines;
    subtotal_ = subtotal;
    tax_ = tax;
    total_ = total;
}

unsigned DocumentFigures::ChangeCell(int line, Column column, const nsDouble& value)
{
    // The line must be from 0 to 13.
    Line& l = lines_[static_cast<size_t>(line)];
    nsDouble& held = column == fcQuantity ? l.Quantity : column == fcUnitPrice ? l.UnitPrice : l.Amount;
    const nsDouble kept = KeptOnLine(value);
    // The cut value is compared, so 12.349 typed over a held 12.34 changes nothing.
    if (SameValue(kept, held))
        return 0;
    held = kept;
    // A typed amount stands until the line's quantity or price changes; then the product replaces
    // it.
    if (column != fcAmount)
        l.Amount = KeptOnLine(LineAmount(l.Quantity, l.UnitPrice, settings_));
    return AmountsChanged();
}

// Unlike ChangeCell it compares nothing, so the totals are computed anew even when the line
// already held these values.
unsigned DocumentFigures::PresetLine(int line, const nsDouble& quantity, const nsDouble& unitPrice)
{
    Line& l = lines_[static_cast<size_t>(line)];
    l.Quantity = KeptOnLine(quantity);
    l.UnitPrice = KeptOnLine(unitPrice);
    l.Amount = KeptOnLine(LineAmount(l.Quantity, l.UnitPrice, settings_));
    return AmountsChanged();
}

unsigned DocumentFigures::AmountsChanged()
{
    std::vector<nsDouble> amounts;
    for (const Line& l : lines_)
        amounts.push_back(l.Amount);
    const DocumentTotals totals = ComputeDocumentTotals(amounts, taxRatio_, settings_);
    if (totals.Subtotal.IsNull()) {
        // No line has an amount: every total goes, a typed tax too.
        subtotal_ = tax_ = total_ = nsDouble();
        return chLine | chSubtotal | chTax | chTotal;
    }
    subtotal_ = totals.Subtotal;
    return chLine | chSubtotal | TaxAndTotal();
}

unsigned DocumentFigures::TaxAndTotal()
{
    unsigned changed = chTotal;
    // With a ratio the tax is derived again, even over one just typed; without one the tax held
    // goes into the total.
    if (!taxRatio_.IsNull()) {
        tax_ = DocumentTax(subtotal_, taxRatio_, settings_);
        changed |= chTax;
    }
    total_ = DocumentTotal(subtotal_, tax_, settings_);
    return changed;
}

unsigned DocumentFigures::ChangeSubtotal(const nsDouble& value)
{
    if (SameValue(value, subtotal_))
        return 0;
    subtotal_ = value;
    return TaxAndTotal();
}

unsigned DocumentFigures::ChangeTax(const nsDouble& value)
{
    if (SameValue(value, tax_))
        return 0;
    tax_ = value;
    return TaxAndTotal();
}

// A typed total gives way to the sum: with a subtotal of 1000, a tax of 100 and no ratio, 1200
// goes back to 1100 when shown to whole numbers.
unsigned DocumentFigures::ChangeTotal(const nsDouble& value)
{
    if (SameValue(value, total_))
        return 0;
    total_ = value;
    return TaxAndTotal();
}

} // namespace Tavrel
