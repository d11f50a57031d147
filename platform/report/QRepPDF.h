#pragma once
// The page recorder of a report: while the report is prepared, its events hand every
// printable of a band to the recorder with the page and the row on the page; the recorder
// keeps them with absolute coordinates and afterwards writes all pages through nsPDF into
// one file. It also answers whether the next detail row still fits on the page.
#include "platform/report/QuickRep.h"
#include "platform/report/nsPDF.h"

#include <QImage>

#include <map>
#include <vector>

// One recorded item.
struct typQRepPDFData {
    virtual ~typQRepPDFData() = default;

    int Kind = 0; // 1 label, 2 memo, 3 horizontal line, 4 vertical line, 5 rectangle, 6 image
    TRect Rect;
    TAlignment Alignment = taLeftJustify;
    UnicodeString FontName = QStringLiteral("MS-PGothic");
    double FontSize = 0; // report pixels, negative as a font height is
    UnicodeString Text;
    QImage Picture; // a value: every record owns its own picture
};

using typDIR_XY = int; // 0 horizontal, otherwise vertical

namespace report {
// The PDF writer's font name of a report font: the libHaru name of its face ("MS-PGothic" for
// a face it does not know) followed by ",Bold", ",Italic" or ",BoldItalic".
UnicodeString PdfFontNameOf(const TQRFont& font);
// A memo's lines as one text, as the page recorder and the preview take them: trailing blanks
// and line ends left out.
UnicodeString MemoText(const QStringList& lines);
} // namespace report

class nsQRepPDF {
public:
    nsQRepPDF();
    ~nsQRepPDF();

    bool SetPaperSize(TQRPaperSize paper, TPrinterOrientation orientation, double widthMm, double heightMm);
    bool SetOrgSize(double width, double height);
    bool SetZoom(double zoom);
    // Records one printable of a band; false for a printable that is none of the four kinds.
    bool AddQRepPDFData(int page, const TQRPrintable* printable, const TQRBand* band, int row, int columnGap,
                        int column);
    // Whether one more detail row would not fit on the page.
    bool GetNeedNewPage(const TQuickRep* report, const TQRBand* detail, int rows, const TQRBand* footer) const;
    double GetPixcelFromMM(const TQuickRep* report, double mm, typDIR_XY direction) const;
    UnicodeString GetPDFFontNameFromFontName(const UnicodeString& face) const;
    // Writes every recorded page; true when the file was saved.
    [[nodiscard]] bool MakePdfFile(const UnicodeString& path);
    // Draws one recorded page (from 0) scaled into the target (device units) by the same
    // writing as the file's: a printer gets the page the PDF shows.
    void PaintPage(QPainter& painter, int index, const QRectF& target) const;
    bool MakePdfImage(nsPDF& pdf, const typQRepPDFData& item) const;
    bool Clear();

    const std::vector<std::vector<typQRepPDFData>>& Pages() const { return pages_; }

private:
    [[nodiscard]] bool AddPage(nsPDF& pdf) const;
    void DrawPage(nsPDF& pdf, const std::vector<typQRepPDFData>& page) const;

    std::map<UnicodeString, UnicodeString> fontMap_;
    std::vector<std::vector<typQRepPDFData>> pages_;
    double customWidth_ = 0;
    double customHeight_ = 0;
    double reportWidth_ = 0;
    double reportHeight_ = 0;
    double zoom_ = 100;
    TQRPaperSize paperSize_ = A4;
    TPrinterOrientation orientation_ = poPortrait;
};
