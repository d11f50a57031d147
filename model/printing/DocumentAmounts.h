#pragma once
// The document editor's amounts, computed on numbers: each value is taken as the editor shows
// it, rounded to its decimals by its rounding type (the five settings of the editor: quantity,
// unit price, amount and subtotal, tax, total), so that the printed figures add up.
#include "foundation/nsNumber.h"
#include "model/printing/DocumentStore.h"

#include <vector>

namespace Tavrel {

// The five rounded values, by their place in the editor's settings.
enum DocumentValue : int { dvQuantity = 0, dvUnitPrice = 1, dvAmount = 2, dvTax = 3, dvTotal = 4 };

// A value as shown: rounded to the setting's decimals by its rounding type; unset stays unset.
nsDouble RoundAsShown(const nsDouble& value, DocumentValue kind, const DocumentSystemSettings& settings);

// A line's amount: the quantity as shown times the unit price as shown; unset when either is.
nsDouble LineAmount(const nsDouble& quantity, const nsDouble& unitPrice, const DocumentSystemSettings& settings);

struct DocumentTotals {
    nsDouble Subtotal; // unset when no line has an amount
    nsDouble Tax;      // unset without a subtotal or a tax ratio
    nsDouble Total;    // unset when subtotal and tax both are
};

// The subtotal of the amounts as shown (unset amounts left out), as shown; the tax of the
// subtotal at the ratio in per cent (taken to two decimals, cut), as shown; the total of
// the two, as shown.
DocumentTotals ComputeDocumentTotals(const std::vector<nsDouble>& amounts, const nsDouble& taxRatio,
                                     const DocumentSystemSettings& settings);
// The tax of a subtotal as shown at the ratio; unset without either.
nsDouble DocumentTax(const nsDouble& subtotal, const nsDouble& taxRatio, const DocumentSystemSettings& settings);
// The total of a subtotal and a tax, as shown; unset when both are.
nsDouble DocumentTotal(const nsDouble& subtotal, const nsDouble& tax, const DocumentSystemSettings& settings);

} // namespace Tavrel
