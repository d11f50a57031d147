#pragma once
// A project open with its main window, the stock list report and print dialog made as at
// start, the preview answered by taking the prepared pages, and the texts of a report's pages.
#include "platform/report/QuickRep.h"
#include "printing/StockListQRList.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

class StockListPrintFixture : public MainWindowProject {
protected:
    // The texts of the labels and memos of each page, in placing order.
    static std::vector<QStringList> PageTexts(const TQuickRep& report);
    // The page numbers ("(2/5)") of the pages last previewed, one a page.
    QStringList PreviewedPageNumbers() const;
    // Each previewed page's number counts the pages previewed: "(1/n)" to "(n/n)".
    void ExpectPagesCounted() const;
    // Prints the dialog on paper on A5, then on A3 (fewer pages): each time, the first
    // included, every page counts the pages of that print.
    template <class Form>
    void ExpectPagesCountedOnTwoPapers(Form& f)
    {
        std::vector<size_t> counts;
        for (const int paper : {2, 0}) {
            SCOPED_TRACE(paper);
            f.PaperSizeRGroup->Buttons(paper)->click();
            f.StockListPrintBtn->click();
            ExpectPagesCounted();
            counts.push_back(previewed_.size());
        }
        EXPECT_GT(counts[0], counts[1]);
    }
    // The print items of every stock-list column, these printed at these widths.
    static std::vector<StockListPrintStru> Items(const std::vector<std::pair<int, int>>& printed);
    // Prepares the report with the items on A4 landscape as the dialog would.
    static TQuickRep& PrepareReport(const std::vector<StockListPrintStru>& items, bool pdf = false);

    ScriptedBoxes boxes_;
    ScriptedModal modal_;
    int previews_ = 0;
    std::vector<std::vector<TQRPlacedItem>> previewed_;
    ScopedSeam<report::Previewer> previewer_{report::SetPreviewer, [this](TQuickRep& report) {
                                                 ++previews_;
                                                 previewed_ = report.Pages();
                                             }};
};

} // namespace testing_support
