#pragma once
// Reports: a page of bands (title, page header, column header, detail, page footer) whose
// printables (labels, memos, shapes, images) the report's own code creates and fills in its
// events. Prepare lays the bands out page by page and keeps each page as a list of placed
// items; the same pages are painted for the preview and the printer and fed to the page
// recorder by the same events. A report pixel is 1/96 inch at zoom 100.
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

enum TQRPaperSize : int { A3 = 8, A4 = 9, A5 = 11, B4 = 12, B5 = 13, Custom = 69 };
enum TPrinterOrientation : int { poPortrait, poLandscape };
enum TQRBandType : int { rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbColumnHeader, rbChild };
enum TQRShapeType : int {
    qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft, qrsRoundRect
};

// The font of a report or a printable: a face at a height in report pixels (negative, as
// the class library's font height is).
struct TQRFont {
    UnicodeString Name = QStringLiteral("ＭＳ ゴシック");
    int Height = -12;
    bool Bold = false;
    bool Italic = false;

    // The height of a size in points at 96 pixels per inch.
    static int HeightOfPoints(int points);
    // The Qt font at the height in pixels.
    QFont ToQFont() const;
    bool operator==(const TQRFont&) const = default;
};

// The page: paper, direction and margins in millimetres.
struct TQRPage {
    TQRPaperSize PaperSize = A4;
    TPrinterOrientation Orientation = poPortrait;
    double TopMargin = 12.7;
    double BottomMargin = 12.7;
    double LeftMargin = 12.7;
    double RightMargin = 12.7;
    double CustomWidth = 0;  // the custom paper, mm
    double CustomLength = 0;
    // The detail band repeats down a column, then in the next column to the right; the
    // columns share the width inside the margins, ColumnSpace (mm) apart.
    int Columns = 1;
    double ColumnSpace = 0;

    // The paper's width and length in millimetres as it lies (the direction applied).
    double Width() const;
    double Length() const;
};

class TQRBand;

class TQRPrintable {
public:
    explicit TQRPrintable(TQRBand* band);
    virtual ~TQRPrintable();
    TQRPrintable(const TQRPrintable&) = delete;
    TQRPrintable& operator=(const TQRPrintable&) = delete;

    TQRBand* Parent() const { return band_; }
    void SetBounds(int left, int top, int width, int height);
    // Left, top, right, bottom within the band.
    TRect BoundsRect() const { return {Left, Top, Left + Width, Top + Height}; }

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TQRFont Font;

private:
    TQRBand* band_;
};

class TQRLabel : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    UnicodeString Caption;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool Transparent = false;
};

class TQRMemo : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    QStringList Lines;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool AutoStretch = false;
    bool WordWrap = true;
};

class TQRShape : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    TQRShapeType Shape = qrsRectangle;
};

class TQRImage : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    QImage Picture; // a null picture draws nothing
};

class TQuickRep;

class TQRBand {
public:
    TQRBand(TQuickRep* report, TQRBandType type, int height);
    ~TQRBand();
    TQRBand(const TQRBand&) = delete;
    TQRBand& operator=(const TQRBand&) = delete;

    TQuickRep* ParentReport() const { return report_; }
    TQRBandType BandType() const { return type_; }
    int Height = 0;
    // Where the band lies on the page as designed: below the bands before it, inside the
    // margins; the page footer at the page's bottom margin. A detail band on a page of
    // several columns is one column wide and lies in the first column.
    int Left() const;
    int Top() const;
    int Width() const;

    template <class Printable>
    Printable* Add()
    {
        auto item = std::make_unique<Printable>(this);
        Printable* raw = item.get();
        printables_.push_back(std::move(item));
        return raw;
    }
    const std::vector<std::unique_ptr<TQRPrintable>>& Printables() const { return printables_; }
    // Destroys every printable the band holds.
    void ClearPrintables() { printables_.clear(); }

private:
    TQuickRep* report_;
    TQRBandType type_;
    std::vector<std::unique_ptr<TQRPrintable>> printables_;
};

// One printable as it was placed on a page: its state when its band was printed.
struct TQRPlacedItem {
    enum Kind { Label, Memo, Shape, Image } kind = Label;
    QRect rect; // report pixels on the page
    QString text;
    QStringList lines;
    TQRFont font;
    TAlignment alignment = taLeftJustify;
    TQRShapeType shape = qrsRectangle;
    QImage picture;
};

using TQRPreparedPage = std::vector<TQRPlacedItem>;

class TQuickRep {
public:
    TQuickRep();
    ~TQuickRep();
    TQuickRep(const TQuickRep&) = delete;
    TQuickRep& operator=(const TQuickRep&) = delete;

    TQRBand* AddBand(TQRBandType type, int height);
    const std::vector<std::unique_ptr<TQRBand>>& Bands() const { return bands_; }

    // The page in report pixels at the zoom.
    int Width() const;
    int Height() const;
    int PixelsOfMm(double mm) const;

    // Lays the report out: BeforePrint, then pages with StartPage, NeedData per detail row
    // (a page breaks when the next row does not fit, or after a NewColumn) and EndPage, then
    // AfterPrint. An exception of an event ends the preparation and passes on.
    void Prepare();
    // Inside NeedData: the column ends after the current detail row; after the last column
    // the page ends.
    void NewColumn() { newColumn_ = true; }
    // The space between two columns in report pixels.
    int ColumnSpacePixels() const;
    // The page being prepared, from 1; 0 before the first page.
    int PageNumber() const { return pageNumber_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<TQRPreparedPage>& Pages() const { return pages_; }

    // Paints a prepared page scaled into the target (device units).
    void PaintPage(QPainter& painter, int index, const QRectF& target) const;
    // Sets the printer's paper and direction to the report's.
    void SetUpPrinter(QPrinter& printer) const;
    // Prints every prepared page to the printer.
    void Print(QPrinter& printer) const;

    TQRPage Page;
    double Zoom = 100;
    TQRFont Font;
    UnicodeString ReportTitle;

    std::function<void()> OnBeforePrint;
    std::function<void()> OnStartPage;
    std::function<void(bool& moreData)> OnNeedData;
    std::function<void()> OnEndPage;
    std::function<void()> OnAfterPrint;
    // A report whose pages its PDF writer draws: the preview and the printer get its drawing
    // of a page (index from 0, into the target) in place of the placed items.
    std::function<void(QPainter& painter, int index, const QRectF& target)> OnPaintPage;

private:
    friend class TQRBand;
    TQRBand* FindBand(TQRBandType type) const;
    int BandTop(const TQRBand* band) const;
    void StartNewPage();
    void FinishPage();
    void PlaceBand(const TQRBand& band, int top, int left);

    std::vector<std::unique_ptr<TQRBand>> bands_;
    std::vector<TQRPreparedPage> pages_;
    int pageNumber_ = 0;
    bool newColumn_ = false;
};

namespace report {

// Shows the prepared report in the print preview, from which it goes to a printer. Tests
// replace it and take the pages instead of a window.
using Previewer = std::function<void(TQuickRep& report)>;
void PreviewModal(TQuickRep& report);
// Installs a previewer; an empty one restores the real one. Returns the previous one.
Previewer SetPreviewer(Previewer previewer);

} // namespace report
