#pragma once
// The PDF writer: one libHaru document and its current page. Coordinates are report pixels
// of a report page (origin top left, y downwards), converted to points by the ratio of the
// PDF page to the report page. Text is CP932, drawn in the report font names ("MS-Gothic",
// "MS-PMincyo", ... with ",Bold", ",Italic", ",BoldItalic"), whose stand-in faces are embedded
// (platform/report/EmbeddedFont.h); bold is drawn stroked and italic slanted.
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

#include <QImage>
#include <QRect>

#include <hpdf.h>

#include <memory>

namespace report {
class EmbeddedFonts;
class PagePainter;
} // namespace report

class nsPDF {
public:
    nsPDF();
    ~nsPDF();
    nsPDF(const nsPDF&) = delete;
    nsPDF& operator=(const nsPDF&) = delete;

    // A new document with the Japanese fonts and encodings; false when none could be made.
    [[nodiscard]] bool Create();
    bool SetOrgSize(double width, double height);
    // Adds a page and makes it current. A custom page (HPDF_PAGE_SIZE_COMM10) is widthMm by
    // heightMm whatever the direction. False when the size is refused.
    [[nodiscard]] bool AddPage(const _HPDF_PageSizes& size, const _HPDF_PageDirection& direction, double widthMm,
                               double heightMm);
    bool DrawLine(const TRect& r);
    bool DrawRectangle(const TRect& r);
    // Draws a text in a box: broken into lines by width and shrunk where the lines would not
    // fit (platform/report/TextFit.h). False when the text could not be drawn (its face is
    // not installed).
    bool PrintPDFText(const TRect& r, const AnsiString& fontName, double size, TAlignment alignment,
                      TTextLayout layout, const AnsiString& text, double margin);
    // Draws a Windows bitmap file centred in the box at its own size times the zoom; false
    // when the file holds no bitmap (a JPEG or PNG included).
    [[nodiscard]] bool DrawImage(const TRect& r, const UnicodeString& path, int zoomPercent);
    // The same for a picture in memory. A two-colour picture (QImage::Format_Mono, as
    // barcodes are) is embedded at four samples a pixel, drawn at the same size.
    [[nodiscard]] bool DrawImage(const TRect& r, const QImage& picture, int zoomPercent);
    // Writes the document whole or not at all (the earlier file survives any failure); false
    // with the reason, libHaru's or the system's, in LastError() and the failure log.
    [[nodiscard]] bool SaveToFile(const AnsiString& path);
    const UnicodeString& LastError() const { return lastError_; }
    // A libHaru image of a Windows bitmap file; null when the file holds none.
    HPDF_Image CreateHPDF_ImageFromBMP(const UnicodeString& path);

    // Draws every page written from here on on a painter as well (null: none), from the same
    // coordinates: what goes to a printer is the page the PDF shows.
    void SetPagePainter(report::PagePainter* painter) { painter_ = painter; }

    float PageWidth() const { return pageWidth_; }
    float PageHeight() const { return pageHeight_; }

private:
    static constexpr int kTwoColourSamples = 4;
    HPDF_Image ImageFromPicture(const QImage& picture);
    HPDF_Image ImageFromTwoColours(const QImage& picture);
    // bars: a two-colour picture, made only shorter where it is too tall (TextFit.h).
    bool DrawHpdfImage(const TRect& r, HPDF_Image image, const QImage& picture, int zoomPercent, bool bars);
    float X(double x) const;
    float Y(double y) const;

    HPDF_Doc doc_ = nullptr;
    HPDF_Page page_ = nullptr;
    float pageHeight_ = 0;
    float pageWidth_ = 0;
    double orgWidth_ = 0;
    double orgHeight_ = 0;
    float lineWidth_ = 0.5f;
    std::unique_ptr<report::EmbeddedFonts> fonts_;
    report::PagePainter* painter_ = nullptr;
    UnicodeString lastError_;
};
