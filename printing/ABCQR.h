#pragma once
// The report behind the summary table print: the stock list report's bands, widths,
// centring and splitting, printing the cells of a summary grid as they stand, column by
// column, each as text, as an amount or as a ratio by its print type. The date is printed
// under the title and the page number in every footer; the pages break alike in the preview
// and in the PDF file. The form is never shown.
#include "printing/StockListQRList.h"

#include <QPointer>

class XnsGrid;

// How a summary column is printed: the data type of its print item.
enum TSummaryPrintType : int {
    sptOther = 0,     // a number as the amounts, left-aligned
    sptText = 1,      // text, left
    sptCentred = 2,   // text, centred
    sptNumber = 3,    // two decimals truncated, trailing zeros dropped, thousands separators
    sptAmount = 4,    // as sptNumber
    sptRatio2 = 5,    // rounded half up to two decimals, always two, thousands separators
    sptRatio1 = 6,    // rounded half up to one decimal, always one, thousands separators
};

class TABCQR : public TStockListQRListForm {
    Q_OBJECT
public:
    explicit TABCQR(QWidget* parent = nullptr);
    ~TABCQR() override;

    void StockQuickRepBeforePrint();
    void StockQuickRepNeedData(bool& moreData);
    void StockQuickRepAfterPrint();
    void StockQuickRepAfterPreview();
    // Frees the run-time printables of the heading and detail bands and clears the recorder.
    void releaseLables();

    // The cell text of a summary column as its print type writes it (before it is cut to
    // the cell's width).
    static UnicodeString PrintedNumber(const UnicodeString& text, int type);

    // Set by the dialog before each preparation: the grid printed, and whether its totals
    // row (row 1) is printed before the rows after the fixed ones.
    QPointer<XnsGrid> Grid;
    bool IsSummaryRow = false;
};

extern TABCQR* ABCQR;
