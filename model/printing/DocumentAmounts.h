#pragma once
// The document editor's amounts, computed on numbers: each value is taken as the editor shows
// it, rounded to its decimals by its rounding type (the five settings of the editor: quantity,
// unit price, amount and subtotal, tax, total), so that the printed figures add up.
#include "foundation/nsNumber.h"
#include "model/printing/DocumentStore.h"

#include <array>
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

// The figures of one document page on values: each item line's quantity, unit price and
// amount as the grid keeps them (two decimals, cut), the subtotal, tax and total. A rule runs
// only when the person changes a value: a value equal to the one held changes nothing, so a
// cell or box entered and left as it stood keeps a discount typed into an amount, a subtotal
// typed by hand and the figures of a saved document, whatever tax ratio holds today.
class DocumentFigures {
public:
    // The grid's columns of the three line values.
    enum Column : int { fcQuantity = 2, fcUnitPrice = 3, fcAmount = 4 };
    // What a change set anew, for the page to show.
    enum Changed : unsigned { chLine = 1, chSubtotal = 2, chTax = 4, chTotal = 8 };
    struct Line {
        nsDouble Quantity, UnitPrice, Amount;
    };
    using Lines = std::array<Line, kDocumentItemRows>;

    void SetSettings(const DocumentSystemSettings& settings) { settings_ = settings; }
    // Per cent; unset leaves a typed tax alone.
    void SetTaxRatio(const nsDouble& ratio) { taxRatio_ = ratio; }
    const nsDouble& TaxRatio() const { return taxRatio_; }

    // The page as stored or shown: no rule runs.
    void Load(const Lines& lines, const nsDouble& subtotal, const nsDouble& tax, const nsDouble& total);

    // The person's value of a line's quantity, unit price or amount (line from 0): a quantity
    // or price sets the amount, and the totals follow the amounts.
    unsigned ChangeCell(int line, Column column, const nsDouble& value);
    // A line the program fills as if its unit price had just been typed.
    unsigned PresetLine(int line, const nsDouble& quantity, const nsDouble& unitPrice);
    // The person's subtotal, tax or total: the tax (when a ratio is set) and the total follow.
    unsigned ChangeSubtotal(const nsDouble& value);
    unsigned ChangeTax(const nsDouble& value);
    unsigned ChangeTotal(const nsDouble& value);

    const Line& LineAt(int line) const { return lines_[static_cast<size_t>(line)]; }
    const nsDouble& Subtotal() const { return subtotal_; }
    const nsDouble& Tax() const { return tax_; }
    const nsDouble& Total() const { return total_; }

private:
    unsigned AmountsChanged();
    unsigned TaxAndTotal();

    DocumentSystemSettings settings_;
    nsDouble taxRatio_;
    Lines lines_;
    nsDouble subtotal_, tax_, total_;
};

} // namespace Tavrel
