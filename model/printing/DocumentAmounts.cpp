#include "model/printing/DocumentAmounts.h"

#include <cmath>

namespace Tavrel {

namespace {

// Products and quotients of decimal values carry binary noise (10000 x 8.12 / 100 is
// 811.99999999999989, which cut would show as 811): a value is taken to six decimals, far
// below any the editor shows, before it is rounded as shown.
double WithoutNoise(double value)
{
    return std::fabs(value) < 1e12 ? std::round(value * 1e6) / 1e6 : value;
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
    return nsDouble(double(RoundAsShown(quantity, dvQuantity, settings)) *
                    double(RoundAsShown(unitPrice, dvUnitPrice, settings)));
}

nsDouble DocumentTax(const nsDouble& subtotal, const nsDouble& taxRatio, const DocumentSystemSettings& settings)
{
    if (subtotal.IsNull() || taxRatio.IsNull())
        return {};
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
    bool any = false;
    for (const nsDouble& amount : amounts) {
        if (amount.IsNull())
            continue;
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

} // namespace Tavrel
