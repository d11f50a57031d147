/*
 * Prints a summary grid through the stock list report. Before each preparation it sets the range
 * of rows and puts a memo into the detail band for each printed column; each request for data then
 * fills these memos from the next grid row and records the band. An item's index is its grid
 * column and also its place in DetailItems, so unprinted columns leave empty places there. Grid,
 * IsSummaryRow and PrintItems have to be set before the preparation.
 */
#include "printing/ABCQR.h"

#include "controls/XnsGrid.h"
#include "foundation/nsNumber.h"
#include "platform/vcl/Clock.h"

#include <QDate>

#include <cstdlib>

using namespace Qt::StringLiterals;

TABCQR* ABCQR = nullptr;

TABCQR::TABCQR(QWidget* parent) : TStockListQRListForm(parent)
{
    setObjectName(u"ABCQR"_s);
    TQuickRep& rep = *StockQuickRep;
    rep.Page.PaperSize = A5;
    rep.Page.Orientation = poLandscape;
    rep.Page.TopMargin = rep.Page.BottomMargin = rep.Page.LeftMargin = rep.Page.RightMargin = 12.7;
    rep.ReportTitle = u"Tavrel Zodazoruzivi Revarir(集計表)"_s;
    TitleQRBand->Height = 88;
    TitleLabel->Caption = QString();
    TitleLabel->Font = {u"ＭＳ ゴシック"_s, TQRFont::HeightOfPoints(16)};
    TitleLabel->SetBounds(0, 0, 0, 22);
    FolderNameLabel->Font = {u"ＭＳ ゴシック"_s, TQRFont::HeightOfPoints(8)};
    FolderNameLabel->SetBounds(0, 36, 0, 13);
    FooterLabel->SetBounds(0, 8, 0, 13);
    // The page number is always printed.
    IsPageNum = true;
    rep.OnBeforePrint = [this] { StockQuickRepBeforePrint(); };
    rep.OnNeedData = [this](bool& more) { StockQuickRepNeedData(more); };
    rep.OnAfterPrint = [this] { StockQuickRepAfterPrint(); };
}

TABCQR::~TABCQR() = default;

void TABCQR::releaseLables() { clearReportComponent(); }

void TABCQR::StockQuickRepAfterPrint()
{
    // The end of every preparation: the PDF road still writes the recorded pages after it,
    // so the printables are freed once the preview is closed or the file written.
}

void TABCQR::StockQuickRepAfterPreview() { releaseLables(); }

void TABCQR::StockQuickRepBeforePrint()
{
    BeginPreparation();
    const QDate today = vcl::Date();
    FolderNameLabel->Caption = QString::asprintf("%d/%d/%d", today.year(), today.month(), today.day());

    if (Grid) {
        // With 2 fixed rows and 10 rows in all, rows 1 to 9 are printed with the totals and rows 2
        // to 9 without.
        FirstRow = IsSummaryRow ? 1 : Grid->FixedRows();
        LastRow = Grid->RowCount() - 1;
    } else {
        // An empty range: CurRow 0 is already past LastRow -1.
        FirstRow = 0;
        LastRow = -1;
    }
    CurRow = FirstRow;
    PageRowCnt = 0;

    const int offset = SetWidthsAndOffset();
    const int detailHeight = DetailBand->Height;
    const int fontPixels = std::abs(StockQuickRep->Font.Height);
    // Adds up printed columns only, so an unchecked one leaves no gap: widths 60 and 40 with an
    // unchecked column between them start at offset and offset + 60.
    int x = 0;
    for (std::size_t i = 0; i < PrintItems.size() && i < static_cast<std::size_t>(kMaxItems); ++i) {
        const StockListPrintStru& item = PrintItems[i];
        if (!item.IsPrint)
            continue;
        const int w = item.PrintWidth;
        AddColumnFrames(i, offset + x, w);
        auto* memo = DetailBand->Add<TQRMemo>();
        memo->Font = StockQuickRep->Font;
        memo->AutoSize = false;
        memo->AutoStretch = false;
        memo->WordWrap = false;
        // Centres the line in the row: a font of 12 in a row of 20 starts at 4. A font as high as
        // the row or higher gets the row's height less 1 at top and bottom. The sides keep 3 each.
        if (fontPixels < detailHeight)
            memo->SetBounds(offset + x + 3, (detailHeight - fontPixels) / 2, w - 6, fontPixels);
        else
            memo->SetBounds(offset + x + 3, 1, w - 6, detailHeight - 2);
        switch (item.DataType) {
        case sptText: memo->Alignment = taLeftJustify; break;
        case sptCentred: memo->Alignment = taCenter; break;
        case sptNumber:
        case sptAmount:
        case sptRatio2:
        case sptRatio1: memo->Alignment = taRightJustify; break;
        default: memo->Alignment = taLeftJustify; break;
        }
        DetailItems[i] = memo;
        x += w;
    }
}

UnicodeString TABCQR::PrintedNumber(const UnicodeString& text, int type)
{
    // A text of 130 characters or more is not parsed and counts as a default nsDouble.
    const nsDouble number = text.size() >= 130 ? nsDouble() : nsDouble(text);
    // For 1234.567, sptRatio2 gives 1,234.57, sptRatio1 gives 1,234.6 and the other types give
    // 1,234.56.
    if (type == sptRatio2 || type == sptRatio1)
        return number.ToStrEX(type == sptRatio2 ? 2 : 1, vtRoundHalfUp, false);
    return number.ToStrEX(2, vtTruncate, true);
}

void TABCQR::StockQuickRepNeedData(bool& moreData)
{
    // The end is told on the call after the last row. Grid is a QPointer, so a grid destroyed
    // meanwhile ends the print as well.
    if (!Grid || CurRow > LastRow) {
        moreData = false;
        return;
    }
    for (std::size_t i = 0; i < PrintItems.size() && i < static_cast<std::size_t>(kMaxItems); ++i) {
        const StockListPrintStru& item = PrintItems[i];
        if (!item.IsPrint || !DetailItems[i])
            continue;
        // The cast holds because StockQuickRepBeforePrint fills these places with TQRMemo objects.
        auto* memo = static_cast<TQRMemo*>(DetailItems[i]);
        const UnicodeString text = Grid->ReadCell(CurRow, static_cast<int>(i));
        UnicodeString line;
        // In a memo 54 wide, text up to 51 wide is printed untouched; wider text is cut.
        if (item.DataType == sptText || item.DataType == sptCentred)
            line = TextWidth(text) + 2 < memo->Width ? text : createOneLineString(text, memo->Width);
        else
            line = createOneLineString(PrintedNumber(text, item.DataType), memo->Width);
        memo->Lines = QStringList{line};
    }
    // Recorded once all memos are filled, as the next row reuses the same memos.
    RecordBand(DetailBand, PageRowCnt);
    ++PageRowCnt;
    // The rows break where the recorder breaks them on both roads, so the preview shows
    // the pages of the PDF file.
    BreakWhereTheRecorderBreaks();
    ++CurRow;
    moreData = true;
}
