/*
 * Keeps a report's printables as flat records, one list a page, and later replays them through
 * nsPDF. AddQRepPDFData works out position, font and text at the time of the call, so a printable
 * can be changed for the next row without touching what is recorded. MakePdfFile and PaintPage
 * both go through AddPage and DrawPage, which keeps the file and the painted page alike, and
 * neither uses up the records. Paper, report size and zoom are shared by all pages.
 */
#include "platform/report/QRepPDF.h"

#include "platform/report/PagePainter.h"
#include "platform/vcl/NarrowText.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// libHaru's name, then the face name that maps to it; ended by a null name.
const char16_t* const ENABLE_USE_FONTS[][2] = {
    {u"MS-Mincyo", u"ＭＳ 明朝"},   {u"MS-Gothic", u"ＭＳ ゴシック"},   {u"MS-PMincyo", u"ＭＳ Ｐ明朝"},
    {u"MS-PGothic", u"ＭＳ Ｐゴシック"}, {u"MS-Mincyo", u"MS-Mincyo"}, {u"MS-Gothic", u"MS-Gothic"},
    {u"MS-PMincyo", u"MS-PMincyo"}, {u"MS-PGothic", u"MS-PGothic"}, {nullptr, nullptr},
};

} // namespace

// Fills the lookup from face name to libHaru name. The libHaru names are listed as keys for
// themselves as well, so a font already named that way is found and not replaced by the default.
nsQRepPDF::nsQRepPDF()
{
    for (const auto& pair : ENABLE_USE_FONTS) {
        if (!pair[0])
            break;
        fontMap_[QString::fromUtf16(pair[1])] = QString::fromUtf16(pair[0]);
    }
}

nsQRepPDF::~nsQRepPDF() = default;

namespace report {

UnicodeString PdfFontNameOf(const TQRFont& font)
{
    // The table is built at the first call and shared by later ones, as only its constant lookup
    // is needed.
    static const nsQRepPDF names;
    UnicodeString name = names.GetPDFFontNameFromFontName(font.Name);
    if (font.Bold && font.Italic)
        name += u",BoldItalic"_s;
    else if (font.Bold)
        name += u",Bold"_s;
    else if (font.Italic)
        name += u",Italic"_s;
    return name;
}

// Trailing spaces, CRs and LFs go, blanks at the start and empty lines in between stay: "a", "",
// "b ", "" becomes "a", an empty line and "b". Lines holding nothing but spaces give an empty
// text.
UnicodeString MemoText(const QStringList& lines)
{
    QString text = lines.join(u"\r\n"_s);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\r' || text.back() == u'\n'))
        text.chop(1);
    return text;
}

} // namespace report

bool nsQRepPDF::SetPaperSize(TQRPaperSize paper, TPrinterOrientation orientation, double widthMm, double heightMm)
{
    paperSize_ = paper;
    orientation_ = orientation;
    customWidth_ = widthMm;
    customHeight_ = heightMm;
    return true;
}

bool nsQRepPDF::SetOrgSize(double width, double height)
{
    reportWidth_ = width;
    reportHeight_ = height;
    return true;
}

// In percent. Font sizes take it when an item is recorded, pictures when the pages are written, so
// it has to be set before the first record and left alone until the writing is done.
bool nsQRepPDF::SetZoom(double zoom)
{
    zoom_ = zoom;
    return true;
}

UnicodeString nsQRepPDF::GetPDFFontNameFromFontName(const UnicodeString& face) const
{
    const auto found = fontMap_.find(face);
    return found == fontMap_.end() ? u"MS-PGothic"_s : found->second;
}

bool nsQRepPDF::AddQRepPDFData(int page, const TQRPrintable* printable, const TQRBand* band, int row,
                               int columnGap, int column)
{
    // The first cast that succeeds decides the kind; a printable of another type is turned down
    // before any page is added.
    typQRepPDFData item;
    const auto* label = dynamic_cast<const TQRLabel*>(printable);
    const auto* memo = dynamic_cast<const TQRMemo*>(printable);
    const auto* shape = dynamic_cast<const TQRShape*>(printable);
    const auto* image = dynamic_cast<const TQRImage*>(printable);
    if (label)
        item.Kind = 1;
    else if (memo)
        item.Kind = 2;
    else if (shape)
        item.Kind = shape->Shape == qrsHorLine ? 3 : shape->Shape == qrsVertLine ? 4 : 5;
    else if (image)
        item.Kind = 6;
    else
        return false;

    int dx = band->Left();
    // Columns count from 0: with a band 340 wide and a gap of 10, column 2 starts 700 pixels right
    // of the band's left edge.
    if (column > 0)
        dx += column * (columnGap + band->Width());
    int dy = 0;
    const TQuickRep* report = band->ParentReport();
    switch (band->BandType()) {
    case rbPageFooter:
        // The footer hangs from the bottom margin, whatever bands stand above it: a height of 1123
        // for 297 mm, a margin of 10 mm and a footer of 40 give 1123 - 37.8 - 40, cut to 1045.
        dy = static_cast<int>(report->Height() - report->Page.BottomMargin * report->Height() / report->Page.Length() -
                              band->Height);
        break;
    // Rows are stacked below the band's own top, row 0 lying on it; for the other band types the
    // row is ignored.
    case rbDetail: dy = band->Top() + row * band->Height; break;
    default: dy = band->Top(); break;
    }
    const TRect bounds = printable->BoundsRect();
    item.Rect = {bounds.Left + dx, bounds.Top + dy, bounds.Right + dx, bounds.Bottom + dy};

    if (label || memo) {
        item.Alignment = label ? label->Alignment : memo->Alignment;
        const TQRFont& font = printable->Font;
        item.FontName = report::PdfFontNameOf(font);
        // The sign of the height is kept: at a zoom of 50 a height of -14 is recorded as -7.
        item.FontSize = zoom_ * font.Height / 100;
        if (label) {
            item.Text = label->Caption;
        } else {
            item.Text = report::MemoText(memo->Lines);
        }
    }
    if (image)
        item.Picture = image->Picture;

    // Pages left out in between come into being as empty lists, so a first record for page 2 makes
    // three pages. The index must not be negative.
    if (page >= static_cast<int>(pages_.size()))
        pages_.resize(static_cast<size_t>(page) + 1);
    pages_[static_cast<size_t>(page)].push_back(std::move(item));
    return true;
}

// Tests the bottom edge of the row after the given number of rows against the bottom margin less
// the footer. Reaching the limit counts as full: with a top of 100, a height of 20 and a limit of
// 1000, 44 rows give 45 * 20 + 100 = 1000 and so true.
bool nsQRepPDF::GetNeedNewPage(const TQuickRep* report, const TQRBand* detail, int rows, const TQRBand* footer) const
{
    const double d = detail->Height;
    const double t = detail->Top();
    const double f = footer ? footer->Height : 0;
    const double a = report->Height() - report->Page.BottomMargin * report->Height() / report->Page.Length() - f;
    return d * (rows + 1) + t >= a;
}

double nsQRepPDF::GetPixcelFromMM(const TQuickRep* report, double mm, typDIR_XY direction) const
{
    // The ratio of report pixels to paper millimetres, not rounded: 794 pixels for 210 mm turn 10
    // mm into about 37.8.
    if (direction == 0)
        return report->Width() * mm / report->Page.Width();
    return report->Height() * mm / report->Page.Length();
}

bool nsQRepPDF::MakePdfImage(nsPDF& pdf, const typQRepPDFData& item) const
{
    return pdf.DrawImage(item.Rect, item.Picture, static_cast<int>(zoom_));
}

bool nsQRepPDF::AddPage(nsPDF& pdf) const
{
    _HPDF_PageSizes size = HPDF_PAGE_SIZE_A4;
    switch (paperSize_) {
    case A3: size = HPDF_PAGE_SIZE_A3; break;
    case A5: size = HPDF_PAGE_SIZE_A5; break;
    case B4: size = HPDF_PAGE_SIZE_B4; break;
    case B5: size = HPDF_PAGE_SIZE_B5; break;
    // libHaru's list of sizes has no custom entry, so Custom travels as COMM10 with the custom
    // width and height beside it.
    case Custom: size = HPDF_PAGE_SIZE_COMM10; break;
    default: break;
    }
    const _HPDF_PageDirection direction = orientation_ == poLandscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT;
    return pdf.AddPage(size, direction, customWidth_, customHeight_);
}

void nsQRepPDF::DrawPage(nsPDF& pdf, const std::vector<typQRepPDFData>& page) const
{
    for (const typQRepPDFData& item : page) {
        const TRect& r = item.Rect;
        switch (item.Kind) {
        case 1:
        case 2:
            // A label is centred in the height of its box, a memo starts at the top.
            pdf.PrintPDFText(r, ToNarrowString(item.FontName), item.FontSize, item.Alignment,
                             item.Kind == 1 ? tlCenter : tlTop, ToNarrowString(item.Text), 0);
            break;
        // Lines use one edge of the box only: the top for a horizontal line, the left for a
        // vertical one.
        case 3: pdf.DrawLine({r.Left, r.Top, r.Right, r.Top}); break;
        case 4: pdf.DrawLine({r.Left, r.Top, r.Left, r.Bottom}); break;
        case 5: pdf.DrawRectangle(r); break;
        // A picture that cannot be drawn is left out.
        case 6: static_cast<void>(MakePdfImage(pdf, item)); break;
        default: break;
        }
    }
}

bool nsQRepPDF::MakePdfFile(const UnicodeString& path)
{
    nsPDF pdf;
    if (!pdf.Create())
        return false;
    pdf.SetOrgSize(reportWidth_, reportHeight_);
    // A report that recorded nothing still prints one empty page, as its preview shows.
    static const std::vector<std::vector<typQRepPDFData>> kOneEmptyPage(1);
    for (const auto& page : pages_.empty() ? kOneEmptyPage : pages_) {
        // A refused size leaves the page at libHaru's default, as the recorder has always done.
        static_cast<void>(AddPage(pdf));
        DrawPage(pdf, page);
    }
    return pdf.SaveToFile(QFile::encodeName(path).toStdString());
}

void nsQRepPDF::PaintPage(QPainter& painter, int index, const QRectF& target) const
{
    // The page written as for the file, the writer drawing it on the painter as it goes; the
    // document itself is never saved.
    nsPDF pdf;
    if (!pdf.Create())
        return;
    report::PagePainter onPainter(painter, target);
    pdf.SetPagePainter(&onPainter);
    pdf.SetOrgSize(reportWidth_, reportHeight_);
    static_cast<void>(AddPage(pdf)); // a refused size keeps libHaru's default, as in the file
    // An index outside the recorded pages leaves the page blank; page 0 of a report without
    // records thus matches the empty page in the file.
    if (index >= 0 && index < static_cast<int>(pages_.size()))
        DrawPage(pdf, pages_[static_cast<size_t>(index)]);
}

// Back to an empty A4 portrait report at full zoom. The font table stays, and the custom paper
// measures keep their values until the next SetPaperSize.
bool nsQRepPDF::Clear()
{
    pages_.clear();
    reportWidth_ = 0;
    reportHeight_ = 0;
    zoom_ = 100;
    paperSize_ = A4;
    orientation_ = poPortrait;
    return true;
}
