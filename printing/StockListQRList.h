#pragma once
// The report behind the stock list print: a title band, a column heading band built at each
// preparation from the print items, one detail band per stock row of the main window's list
// (all rows or the selected ones) and a page footer. Every printable of every band is also
// handed to the page recorder, so the same pages can be written as a PDF file. The form is
// never shown.
#include "model/FldDef.h"
#include "platform/report/QRepPDF.h"
#include "platform/report/QuickRep.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"

#include <QFontMetricsF>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ClsStockData;

class TStockListQRListForm : public TForm {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 40;

    explicit TStockListQRListForm(QWidget* parent = nullptr);
    ~TStockListQRListForm() override;

    void FormCreate(QObject* Sender);
    void StockQuickRepBeforePrint();
    void StockQuickRepStartPage();
    void StockQuickRepNeedData(bool& moreData);
    void StockQuickRepEndPage();
    void StockQuickRepAfterPrint();

    bool clearReportComponent();
    // The pieces of the text that each stay narrower than the width in the report font; a
    // piece holds at least one character, so a cell narrower than one character still ends.
    void DivideString(TStringList* list, const UnicodeString& text, int width);
    UnicodeString createOneLineString(const UnicodeString& text, int width);

    std::unique_ptr<TQuickRep> StockQuickRep;
    TQRBand* TitleQRBand = nullptr;
    TQRBand* ColumnHeaderBand = nullptr;
    TQRBand* DetailBand = nullptr;
    TQRBand* PageFooterBand = nullptr;
    TQRLabel* TitleLabel = nullptr;
    TQRLabel* FolderNameLabel = nullptr;
    TQRLabel* FooterLabel = nullptr;

    // Set by the dialog before each preparation.
    std::vector<StockListPrintStru> PrintItems;
    int PageTotal = 0;
    bool IsCentering = true;
    bool IsFolderName = false;
    bool IsDayPrint = false;
    bool IsPageNum = true;
    int GridWidthMode = 1;
    bool IsPDFMode = false;
    bool IsAllData = true; // all rows of the stock list, else the selected ones
    // The recorder's page breaks also in the preview, so that both roads break alike.
    bool BreakOnEveryRoad = false;

    nsQRepPDF QRepPDF;

    // The row state of a preparation: the rows of the list printed, and FirstRow, LastRow and
    // CurRow places among them.
    std::vector<int> PrintedRows;
    int FirstRow = 0;
    int LastRow = -1;
    int CurRow = 0;
    int PageRowCnt = 0;

    // Run-time controls by print item (null where the item is not printed).
    std::array<TQRLabel*, kMaxItems> HeadLabels{};
    std::array<TQRShape*, kMaxItems> HeadShapes{};
    std::array<TQRShape*, kMaxItems> DetailShapes{};
    std::array<TQRPrintable*, kMaxItems> DetailItems{};

protected:
    // The start of every preparation: the run-time printables and the recorder cleared, the
    // page labels as wide as the title band, the measuring font and the recorder's page set.
    void BeginPreparation();
    // The printed widths by the width mode; the left offset of the table by the centring.
    int SetWidthsAndOffset();
    // For the printed item i at x (offset included) with printed width w: its heading
    // label, heading frame and detail frame.
    void AddColumnFrames(std::size_t i, int x, int w);
    void RecordBand(const TQRBand* band, int row);
    // After the detail row CurRow, with PageRowCnt rows on the page: the page ends where the
    // recorder says the next row does not fit, so that QuickRep's pages are the recorder's.
    void BreakWhereTheRecorderBreaks();
    double TextWidth(const QString& text) const;

private:
    void SetWidths();
    void CreateControls(int offset);
    void FillPhoto(TQRImage* cell, const UnicodeString& ref);

    // WLabel: text widths in the report font, and the advance of each character measured.
    mutable std::optional<QFontMetricsF> metrics_;
    mutable std::unordered_map<char16_t, double> advances_;
};

extern TStockListQRListForm* StockListQRListForm;

namespace Tavrel {
// The printed size of a picture l x m in a cell o x t: never enlarged, else fitted keeping
// its proportions; and its place, centred.
QRect FitPictureInCell(int pictureWidth, int pictureHeight, int cellWidth, int cellHeight);
} // namespace Tavrel
