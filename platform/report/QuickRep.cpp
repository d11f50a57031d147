/*
 * Lays a report out into pages of placed items and paints them on a preview or printer. Prepare
 * asks OnNeedData for one row at a time, breaks columns and pages, and has PlaceBand copy the
 * printables of each band into the current page, so the handlers can refill the same labels for
 * the next row. PaintPage and Print only read those copies and need Prepare to have run. Positions
 * are report pixels, 96 to the inch at a zoom of 100, and are scaled to the device when painted.
 */
#include "platform/report/QuickRep.h"

#include "platform/report/FaceMeasure.h"
#include "platform/report/QRepPDF.h"
#include "platform/report/TextFit.h"
#include "platform/vcl/JapaneseDesktop.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Character heights are negative, as in Windows fonts: 10 points are 13.33 pixels and give -13, 9
// points give -12.
int TQRFont::HeightOfPoints(int points)
{
    return -static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont TQRFont::ToQFont() const
{
    QFont font(vcl::DrawnFace(Name));
    // The sign is dropped, and a height of 0 becomes 1 because Qt refuses a pixel size of zero.
    font.setPixelSize(std::max(1, std::abs(Height)));
    font.setBold(Bold);
    font.setItalic(Italic);
    return font;
}

namespace {

// Width and length in millimetres of the paper standing upright.
QSizeF PortraitMm(const TQRPage& page)
{
    switch (page.PaperSize) {
    case A3: return {297, 420};
    case A5: return {148, 210};
    // B4 and B5 are the JIS sizes, not the ISO ones; SetUpPrinter has to name the same paper.
    case B4: return {257, 364};
    case B5: return {182, 257};
    case Custom: return {page.CustomWidth, page.CustomLength};
    default: return {210, 297};
    }
}

} // namespace

double TQRPage::Width() const
{
    const QSizeF mm = PortraitMm(*this);
    // Landscape swaps the two sides of a standard paper. A custom size is taken as entered,
    // whatever the orientation.
    return Orientation == poLandscape && PaperSize != Custom ? mm.height() : mm.width();
}

double TQRPage::Length() const
{
    const QSizeF mm = PortraitMm(*this);
    return Orientation == poLandscape && PaperSize != Custom ? mm.width() : mm.height();
}

TQRPrintable::TQRPrintable(TQRBand* band) : band_(band) {}
TQRPrintable::~TQRPrintable() = default;

void TQRPrintable::SetBounds(int left, int top, int width, int height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

TQRBand::TQRBand(TQuickRep* report, TQRBandType type, int height) : Height(height), report_(report), type_(type) {}
TQRBand::~TQRBand() = default;

int TQRBand::Left() const { return report_->PixelsOfMm(report_->Page.LeftMargin); }

int TQRBand::Width() const
{
    // What lies between the margins. Only the detail band is divided into columns: 700 pixels
    // inside with two columns and a space of 20 give (700 - 20) / 2 = 340, any remainder being
    // dropped.
    const int inside = report_->Width() - Left() - report_->PixelsOfMm(report_->Page.RightMargin);
    const int columns = report_->Page.Columns;
    if (type_ != rbDetail || columns <= 1)
        return inside;
    return (inside - (columns - 1) * report_->ColumnSpacePixels()) / columns;
}

int TQRBand::Top() const { return report_->BandTop(this); }

TQuickRep::TQuickRep() = default;
TQuickRep::~TQuickRep() = default;

TQRBand* TQuickRep::AddBand(TQRBandType type, int height)
{
    // The report owns the band. The pointer handed out stays good when more bands are added, since
    // the list holds pointers and not the bands themselves.
    bands_.push_back(std::make_unique<TQRBand>(this, type, height));
    return bands_.back().get();
}

int TQuickRep::PixelsOfMm(double mm) const
{
    // Rounded to whole pixels: 25.4 mm are 96 at a zoom of 100 and 48 at 50.
    return static_cast<int>(std::lround(mm / 25.4 * 96.0 * Zoom / 100.0));
}

int TQuickRep::Width() const { return PixelsOfMm(Page.Width()); }

int TQuickRep::ColumnSpacePixels() const
{
    // The page recorder's conversion (report width over paper width), so that a report
    // placing its columns itself lands on the same pixels.
    return static_cast<int>(std::lround(Width() * Page.ColumnSpace / Page.Width()));
}

int TQuickRep::Height() const { return PixelsOfMm(Page.Length()); }

int TQuickRep::BandTop(const TQRBand* band) const
{
    // A footer is placed from the bottom margin upwards and takes no part in the stacking below.
    if (band->BandType() == rbPageFooter)
        return static_cast<int>(Height() - Page.BottomMargin * Height() / Page.Length() - band->Height);
    int top = PixelsOfMm(Page.TopMargin);
    // The other bands stack in the order they were added. A title counts on later pages too,
    // although it is not drawn there, so a band keeps the same top on each page.
    for (const auto& other : bands_) {
        if (other.get() == band)
            break;
        if (other->BandType() != rbPageFooter)
            top += other->Height;
    }
    return top;
}

// The band added first wins; a second one of the same type is not placed by the layout, though it
// still takes up height in BandTop.
TQRBand* TQuickRep::FindBand(TQRBandType type) const
{
    for (const auto& band : bands_)
        if (band->BandType() == type)
            return band.get();
    return nullptr;
}

// Copies the band's printables as they are now, moved to the given corner, onto the last page; a
// page must have been started.
void TQuickRep::PlaceBand(const TQRBand& band, int top, int left)
{
    TQRPreparedPage& page = pages_.back();
    for (const auto& printable : band.Printables()) {
        TQRPlacedItem item;
        item.rect = QRect(left + printable->Left, top + printable->Top, printable->Width, printable->Height);
        item.font = printable->Font;
        if (const auto* label = dynamic_cast<const TQRLabel*>(printable.get())) {
            item.kind = TQRPlacedItem::Label;
            item.text = label->Caption;
            item.alignment = label->Alignment;
        } else if (const auto* memo = dynamic_cast<const TQRMemo*>(printable.get())) {
            item.kind = TQRPlacedItem::Memo;
            item.lines = memo->Lines;
            item.alignment = memo->Alignment;
        } else if (const auto* shape = dynamic_cast<const TQRShape*>(printable.get())) {
            item.kind = TQRPlacedItem::Shape;
            item.shape = shape->Shape;
        } else if (const auto* image = dynamic_cast<const TQRImage*>(printable.get())) {
            item.kind = TQRPlacedItem::Image;
            item.picture = image->Picture;
        } else {
            // A printable of no known kind is left out of the page.
            continue;
        }
        page.push_back(std::move(item));
    }
}

void TQuickRep::StartNewPage()
{
    // Number and page exist before OnStartPage runs, and the heading bands are copied after it, so
    // the handler can read the page number and still change their captions.
    ++pageNumber_;
    pages_.emplace_back();
    if (OnStartPage)
        OnStartPage();
    // The title appears on the first page only, the other headings on each page.
    for (const TQRBandType type : {rbTitle, rbPageHeader, rbColumnHeader})
        if (const TQRBand* band = FindBand(type); band && (type != rbTitle || pageNumber_ == 1))
            PlaceBand(*band, band->Top(), band->Left());
}

void TQuickRep::FinishPage()
{
    // The handler runs before the footer is copied, so a page total set in it still gets printed.
    if (OnEndPage)
        OnEndPage();
    if (const TQRBand* footer = FindBand(rbPageFooter))
        PlaceBand(*footer, footer->Top(), footer->Left());
}

// Builds all pages anew, dropping those of an earlier run. Without a detail band or an OnNeedData
// handler the result is a single page with its headings and footer.
void TQuickRep::Prepare()
{
    pages_.clear();
    pageNumber_ = 0;
    newColumn_ = false;
    if (OnBeforePrint)
        OnBeforePrint();
    // Looked up after OnBeforePrint, so bands and margins set in that handler count. The limit is
    // then worked out once and holds for the whole run.
    const TQRBand* detail = FindBand(rbDetail);
    const TQRBand* footer = FindBand(rbPageFooter);
    const double available =
        Height() - Page.BottomMargin * Height() / Page.Length() - (footer ? footer->Height : 0);
    StartNewPage();
    int rows = 0;
    int column = 0;
    const int columns = std::max(1, Page.Columns);
    // The next column, or the next page after the last one.
    const auto nextColumn = [&] {
        // With two columns the first call moves to column 1 on the same page; the second returns
        // to column 0, closes the page and starts another.
        rows = 0;
        if (++column < columns)
            return;
        column = 0;
        FinishPage();
        StartNewPage();
    };
    while (detail && OnNeedData) {
        // A column ended by NewColumn breaks before the next row, so the row's events see
        // the new page.
        if (newColumn_) {
            newColumn_ = false;
            nextColumn();
        }
        // The handler must set this for each row; left alone, it ends the report.
        bool more = false;
        OnNeedData(more);
        if (!more)
            break;
        // A row may end exactly on the limit: with a top of 100, a height of 50 and a limit of
        // 1000, the 18th row ends at 1000 and stays, the 19th breaks. The first row of a column is
        // placed even when it is too tall, as a break would only leave an empty column behind. The
        // row's data has already been fetched here, so page events see the new row.
        if (rows > 0 && detail->Top() + static_cast<double>(rows + 1) * detail->Height > available)
            nextColumn();
        PlaceBand(*detail, detail->Top() + rows * detail->Height,
                  detail->Left() + column * (detail->Width() + ColumnSpacePixels()));
        ++rows;
    }
    FinishPage();
    if (OnAfterPrint)
        OnAfterPrint();
}

namespace {

// A label's or a memo's text fitted to its box as the PDF writer fits it
// (platform/report/TextFit.h): broken into lines and shrunk, not below a readable size, a
// figure never cut, and a text that cannot be shown whole ended with a visible mark; nothing
// runs into the cells beside it. A label's lines are centred in its box, a memo's start at
// its top, as in the PDF.
void PaintText(QPainter& painter, const TQRPlacedItem& item, const QString& text, Qt::Alignment horizontal,
               bool centred, double unitsPerPoint)
{
    const QFont font = item.font.ToQFont();
    const QFontMetricsF metrics(font);
    const double size = font.pixelSize();
    // Measured as the PDF writer measures, where the face is installed.
    const report::FaceMeasure* measure = report::FaceMeasure::Of(report::PdfFontNameOf(item.font).toStdString());
    // Advances are for a size of one, which is why Qt's own metrics are divided by the font's
    // pixel size when no face is installed.
    const auto advance = [&](char16_t c) {
        return measure ? measure->Advance(c) : metrics.horizontalAdvance(QChar(c)) / size;
    };
    const QRectF r = item.rect;
    const double lineHeight = measure ? measure->LineHeight() : metrics.height() / size;
    const report::FittedText fitted = report::FitText(text, r.width(), r.height(), size, lineHeight,
                                                      report::SmallestSize(size, unitsPerPoint), advance);
    // The font stays at its full size and the painter is scaled instead, so a text fitted from 12
    // down to 9 is drawn at 0.75.
    const double scale = fitted.size / size;
    const double block = static_cast<double>(fitted.lines.size()) * lineHeight * fitted.size;
    painter.save();
    // The box's own columns only; above and below a line may stand out as it always did.
    painter.setClipRect(QRectF(r.left(), r.top() - r.height(), r.width(), r.height() * 3), Qt::IntersectClip);
    painter.setFont(font);
    // Each line's baseline where the PDF writer puts it: its ascent below the line's top.
    const double ascent = measure ? measure->Ascent() * size : metrics.ascent();
    // A centred block taller than its box stands out equally at both ends: 26 in a box of 20
    // starts 3 above it.
    double top = centred ? r.top() + (r.height() - block) / 2 : r.top();
    for (const QString& line : fitted.lines) {
        painter.save();
        painter.translate(r.left(), top);
        painter.scale(scale, scale);
        // The width is divided by the scale because the painter multiplies it again; otherwise
        // right and centred text would align to a narrower box. The y offset is the gap between
        // the two ascents, as Qt puts its baseline at its own ascent below the rectangle's top.
        painter.drawText(QRectF(0, ascent - metrics.ascent(), r.width() / scale, metrics.height()),
                         static_cast<int>(horizontal | Qt::AlignTop) | Qt::TextDontClip, line);
        painter.restore();
        top += lineHeight * fitted.size;
    }
    painter.restore();
}

} // namespace

void TQuickRep::PaintPage(QPainter& painter, int index, const QRectF& target) const
{
    if (index < 0 || index >= PageCount())
        return;
    // A handler takes over the whole page and gets the painter unscaled, with the target in device
    // units.
    if (OnPaintPage) {
        OnPaintPage(painter, index, target);
        return;
    }
    painter.save();
    painter.translate(target.topLeft());
    // From here on the coordinates are report pixels: a report 794 wide on a target of 1588 is
    // drawn at twice its size. Width and height scale separately, so the page fills the target.
    painter.scale(target.width() / Width(), target.height() / Height());
    QPen pen(Qt::black);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Report pixels in a point of the paper: the readable size the text is not shrunk below.
    const double unitsPerPoint = Height() / (Page.Length() / 25.4 * 72);
    for (const TQRPlacedItem& item : pages_[static_cast<size_t>(index)]) {
        const QRect& r = item.rect;
        const Qt::Alignment horizontal = item.alignment == taRightJustify ? Qt::AlignRight
                                         : item.alignment == taCenter     ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft;
        switch (item.kind) {
        case TQRPlacedItem::Label: PaintText(painter, item, item.text, horizontal, true, unitsPerPoint); break;
        case TQRPlacedItem::Memo:
            PaintText(painter, item, report::MemoText(item.lines), horizontal, false, unitsPerPoint);
            break;
        case TQRPlacedItem::Shape:
            // The ends are left plus width and top plus height, since QRect's right() and bottom()
            // fall one pixel short of them.
            if (item.shape == qrsHorLine)
                painter.drawLine(r.left(), r.top(), r.left() + r.width(), r.top());
            else if (item.shape == qrsVertLine)
                painter.drawLine(r.left(), r.top(), r.left(), r.top() + r.height());
            else
                painter.drawRect(QRectF(r.left(), r.top(), r.width(), r.height()));
            break;
        case TQRPlacedItem::Image:
            if (!item.picture.isNull()) {
                // At its own size, centred in its box, as the PDF writer places it; a picture
                // larger than its box is made smaller to fit, so it stays out of its neighbours.
                const bool bars = item.picture.format() == QImage::Format_Mono ||
                                  item.picture.format() == QImage::Format_MonoLSB;
                // The zoom is applied before the fitting: at 50 a picture 200 pixels wide asks for
                // 100 in its box.
                const QSizeF size = report::FittedPictureSize(item.picture.width() * Zoom / 100,
                                                              item.picture.height() * Zoom / 100, r.width(),
                                                              r.height(), bars);
                const double w = size.width();
                const double h = size.height();
                painter.drawImage(QRectF(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2, w, h),
                                  item.picture);
            }
            break;
        }
    }
    painter.restore();
}

void TQuickRep::SetUpPrinter(QPrinter& printer) const
{
    QPageSize size(QPageSize::A4);
    switch (Page.PaperSize) {
    case A3: size = QPageSize(QPageSize::A3); break;
    case A5: size = QPageSize(QPageSize::A5); break;
    case B4: size = QPageSize(QPageSize::JisB4); break;
    case B5: size = QPageSize(QPageSize::JisB5); break;
    case Custom: size = QPageSize(QSizeF(Page.CustomWidth, Page.CustomLength), QPageSize::Millimeter); break;
    default: break;
    }
    printer.setFullPage(true);
    // No margins and the full page: the report's own margins are already part of the item
    // positions and would otherwise be added twice. A custom paper stays portrait, as its sides
    // are not swapped in TQRPage either.
    printer.setPageLayout(QPageLayout(size,
                                      Page.Orientation == poLandscape && Page.PaperSize != Custom
                                          ? QPageLayout::Landscape
                                          : QPageLayout::Portrait,
                                      QMarginsF()));
    printer.setDocName(ReportTitle);
}

void TQuickRep::Print(QPrinter& printer) const
{
    QPainter painter;
    // When the printer cannot be opened nothing is printed, and the caller is not told.
    if (!painter.begin(&printer))
        return;
    const QRectF target = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int i = 0; i < PageCount(); ++i) {
        // begin() has already opened the first sheet, so a new one is asked for only between
        // pages; otherwise a blank sheet would come out.
        if (i > 0)
            printer.newPage();
        PaintPage(painter, i, QRectF(QPointF(0, 0), target.size()));
    }
}
