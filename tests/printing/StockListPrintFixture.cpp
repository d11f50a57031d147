/*
 * Turns prepared report pages into plain lists that tests can compare, and prepares the stock list
 * report without its dialog. Items builds the column list that PrepareReport hands to the shared
 * report form, and PageTexts reads the resulting pages. The page number checks work instead on
 * previewed_, which holds the pages of the last preview only.
 */
#include "tests/printing/StockListPrintFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "model/FldDef.h"

namespace testing_support {

QStringList StockListPrintFixture::PreviewedPageNumbers() const
{
    // Anchored at both ends, so "(2/5)" counts but a longer text containing it does not.
    static const QRegularExpression number(QStringLiteral(R"(^\(\d+/\d+\)$)"));
    QStringList numbers;
    for (const auto& page : previewed_)
        for (const TQRPlacedItem& item : page)
            if (item.kind == TQRPlacedItem::Label && number.match(item.text).hasMatch())
                numbers << item.text;
    return numbers;
}

void StockListPrintFixture::ExpectPagesCounted() const
{
    const auto pages = static_cast<int>(previewed_.size());
    // Without this, zero pages would pass, as both lists would be empty. Three pages expect (1/3),
    // (2/3), (3/3).
    ASSERT_GE(pages, 1);
    QStringList expected;
    for (int n = 1; n <= pages; ++n)
        expected << QStringLiteral("(%1/%2)").arg(n).arg(pages);
    EXPECT_EQ(PreviewedPageNumbers(), expected);
}

std::vector<QStringList> StockListPrintFixture::PageTexts(const TQuickRep& report)
{
    std::vector<QStringList> pages;
    for (const TQRPreparedPage& page : report.Pages()) {
        QStringList texts;
        for (const TQRPlacedItem& item : page) {
            if (item.kind == TQRPlacedItem::Label && !item.text.isEmpty())
                texts << item.text;
            else if (item.kind == TQRPlacedItem::Memo && !item.lines.join(QString()).isEmpty())
                texts << item.lines.join(u'\n');
        }
        // A page without text still adds an empty list, so indexes match page numbers.
        pages.push_back(texts);
    }
    return pages;
}

// Printed columns come first in the order given, then the rest in DSets order: {{2,50},{0,80}}
// gives 2, 0, 1, 3 and so on. The ID doubles as an index into DSets, and at() throws when it is
// out of range.
std::vector<StockListPrintStru> StockListPrintFixture::Items(const std::vector<std::pair<int, int>>& printed)
{
    std::vector<StockListPrintStru> items;
    for (const DFldStru& field : DSets) {
        StockListPrintStru item;
        item.FieldID = field.FieldID;
        item.DataType = field.DataType;
        item.FieldName = field.GetFieldName();
        item.DispName = field.GetDispName();
        item.Width = field.Width;
        items.push_back(item);
    }
    std::vector<StockListPrintStru> ordered;
    for (const auto& [id, width] : printed) {
        StockListPrintStru item = items.at(static_cast<size_t>(id));
        item.IsPrint = true;
        item.Width = width;
        ordered.push_back(item);
    }
    for (const StockListPrintStru& item : items)
        if (std::none_of(printed.begin(), printed.end(), [&](const auto& p) { return p.first == item.FieldID; }))
            ordered.push_back(item);
    return ordered;
}

// The result refers to the shared form's report, so the next call replaces its pages.
TQuickRep& StockListPrintFixture::PrepareReport(const std::vector<StockListPrintStru>& items, bool pdf)
{
    TStockListQRListForm& form = *StockListQRListForm;
    form.PrintItems = items;
    form.IsPDFMode = pdf;
    form.StockQuickRep->Page.PaperSize = A4;
    form.StockQuickRep->Page.Orientation = poLandscape;
    form.DetailBand->Height = 20;
    form.StockQuickRep->Prepare();
    return *form.StockQuickRep;
}

} // namespace testing_support
