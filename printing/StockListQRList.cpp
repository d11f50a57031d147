/*
 * Lays out the stock list report, fills it row by row and records its pages for PDF output. The
 * report object drives the work through callbacks: before printing, the widths are settled and the
 * columns built, then each page start records title and headings, each data request fills and
 * records one row, and each page end records the footer. There is a single detail band whose
 * controls are refilled for the next row, so a band has to be recorded while it still holds the
 * right contents. PrintItems and the control arrays share one index, and the caller sets the
 * options before a preparation starts.
 */
#include "printing/StockListQRList.h"

#include "foundation/nsNumber.h"
#include "model/FolderSelection.h"
#include "model/Globals.h"
#include "model/StockData.h"
#include "model/StockRowModel.h"
#include "model/StockFolderData.h"
#include "model/imaging/Codecs.h"
#include "model/imaging/ImagePaths.h"
#include "platform/report/TextFit.h"
#include "model/imaging/MediaType.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

using namespace Qt::StringLiterals;

TStockListQRListForm* StockListQRListForm = nullptr;

namespace Tavrel {

// The picture is l x m and the cell o x t. A 400 x 300 picture in a 100 x 60 cell gives 30000 >=
// 24000, so the height is the tighter side: h = 60, w = 400 * 60 / 300 = 80, placed at (10, 0). A
// picture that already fits keeps its size and is just centred.
QRect FitPictureInCell(int l, int m, int o, int t)
{
    int w = l;
    int h = m;
    if (o < l || t < m) {
        // Cross-multiplying compares the two proportions without the rounding of an integer
        // division, and the products are taken in 64 bits.
        if (static_cast<long long>(m) * o >= static_cast<long long>(l) * t) {
            w = l * t / m;
            h = t;
        } else {
            w = o;
            h = m * o / l;
        }
    }
    return {(o - w) / 2, (t - h) / 2, w, h};
}

} // namespace Tavrel

TStockListQRListForm::TStockListQRListForm(QWidget* parent) : TForm(parent), StockQuickRep(std::make_unique<TQuickRep>())
{
    setObjectName(u"StockListQRListForm"_s);
    TQuickRep& rep = *StockQuickRep;
    rep.Page.PaperSize = A4;
    rep.Page.Orientation = poLandscape;
    rep.Zoom = 100;
    rep.Font = {u"ＭＳ ゴシック"_s, -12};
    rep.ReportTitle = u"Tavrel(在庫一覧表)"_s;
    TitleQRBand = rep.AddBand(rbPageHeader, 30);
    ColumnHeaderBand = rep.AddBand(rbColumnHeader, 20);
    DetailBand = rep.AddBand(rbDetail, 60);
    PageFooterBand = rep.AddBand(rbPageFooter, 24);

    TitleLabel = TitleQRBand->Add<TQRLabel>();
    TitleLabel->Caption = u"在庫一覧表"_s;
    TitleLabel->Alignment = taCenter;
    TitleLabel->Font = {u"ＭＳ ゴシック"_s, -21};
    // The width 0 is provisional: BeginPreparation widens the title, folder and footer labels to
    // the band, and their centring or right alignment works within that width.
    TitleLabel->SetBounds(4, 4, 0, 22);
    FolderNameLabel = TitleQRBand->Add<TQRLabel>();
    FolderNameLabel->Alignment = taRightJustify;
    FolderNameLabel->Font = {u"ＭＳ ゴシック"_s, -11};
    FolderNameLabel->Transparent = true;
    FolderNameLabel->SetBounds(0, 0, 0, 13);
    FooterLabel = PageFooterBand->Add<TQRLabel>();
    FooterLabel->Alignment = taCenter;
    FooterLabel->SetBounds(0, 8, 0, 13);

    rep.OnBeforePrint = [this] { StockQuickRepBeforePrint(); };
    rep.OnStartPage = [this] { StockQuickRepStartPage(); };
    rep.OnNeedData = [this](bool& more) { StockQuickRepNeedData(more); };
    rep.OnEndPage = [this] { StockQuickRepEndPage(); };
    rep.OnAfterPrint = [this] { StockQuickRepAfterPrint(); };
}

TStockListQRListForm::~TStockListQRListForm() = default;

// Also run by clearReportComponent, since the arrays merely point at printables the bands own and
// would dangle once those are cleared.
void TStockListQRListForm::FormCreate(QObject* /*Sender*/)
{
    HeadLabels.fill(nullptr);
    HeadShapes.fill(nullptr);
    DetailShapes.fill(nullptr);
    DetailItems.fill(nullptr);
}

// The title and footer bands are left alone because their labels are made once, in the
// constructor. Heading and detail printables are rebuilt by CreateControls for the next choice of
// items.
bool TStockListQRListForm::clearReportComponent()
{
    ColumnHeaderBand->ClearPrintables();
    DetailBand->ClearPrintables();
    QRepPDF.Clear();
    FormCreate(this);
    return true;
}

double TStockListQRListForm::TextWidth(const QString& text) const
{
    // BeginPreparation normally sets the metrics; this covers a text measured before the first
    // preparation.
    if (!metrics_)
        metrics_.emplace(StockQuickRep->Font.ToQFont());
    // The sum of the characters' advances, each measured once per preparation: a report of
    // thousands of rows measures every cell, and shaping each text anew would take most of
    // its time.
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A surrogate pair is measured as one character and stays out of the cache, whose key
        // holds a single UTF-16 unit.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()) {
            width += metrics_->horizontalAdvance(text.mid(i, 2));
            ++i;
            continue;
        }
        auto known = advances_.find(unit);
        if (known == advances_.end())
            known = advances_.emplace(unit, metrics_->horizontalAdvance(QChar(unit))).first;
        width += known->second;
    }
    return width;
}

// With characters 12 wide and a width of 30, "ABCDE" becomes "AB", "CD" and "E": a third character
// would make 36. The comparison is strict, so a text exactly as wide as the limit is divided too.
// An empty text gives an empty list, not one empty piece.
void TStockListQRListForm::DivideString(TStringList* list, const UnicodeString& text, int width)
{
    list->Clear();
    if (text.isEmpty())
        return;
    // The whole text narrower than the width is one piece: widths grow with every character.
    if (TextWidth(text) < width) {
        list->Add(text);
        return;
    }
    QString piece;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair moves as one step, so a cut cannot fall between its halves.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString next = text.mid(i, length);
        if (!piece.isEmpty() && TextWidth(piece + next) >= width) {
            list->Add(piece);
            piece = next;
        } else {
            // An empty piece takes its first character even when that alone is too wide.
            piece += next;
        }
        i += length;
    }
    if (!piece.isEmpty())
        list->Add(piece);
}

// Returns the first piece of a text that is too wide and drops the rest; an empty text gives an
// empty string.
UnicodeString TStockListQRListForm::createOneLineString(const UnicodeString& text, int width)
{
    // A figure cut to its cell reads as another figure: it goes whole, and the writers fit it
    // (platform/report/TextFit.h).
    if (!text.isEmpty() && (TextWidth(text) < width || report::ReadsAsFigure(text)))
        return text;
    TStringList pieces;
    DivideString(&pieces, text, width);
    return pieces.Count() > 0 ? pieces.Strings(0) : UnicodeString();
}

// Mode 0 keeps the set widths, mode 1 shrinks a table wider than the band, and mode 2 fits the
// table to the band in both directions. With a band of 1000 and widths 900 and 600, the factor is
// 1000000 / 1500 = 666 and the printed widths are 599 and 399. Both divisions round down, so the
// scaled columns total 998 here and do not run past the band.
void TStockListQRListForm::SetWidths()
{
    const int band = ColumnHeaderBand->Width();
    long long sum = 0;
    for (const StockListPrintStru& item : PrintItems)
        if (item.IsPrint)
            sum += item.Width;
    const bool scale = (GridWidthMode == 1 && sum > band) || GridWidthMode == 2;
    // A table whose printed widths are all 0 stays as it is: there is nothing to scale.
    const long long factor = scale && sum > 0 ? band * 1000LL / sum : 0;
    for (StockListPrintStru& item : PrintItems) {
        if (GridWidthMode == 0 || !scale || sum == 0)
            item.PrintWidth = item.Width;
        else if (item.IsPrint)
            item.PrintWidth = static_cast<int>(item.Width * factor / 1000);
    }
}

// The label lies one pixel inside its frame on each side so that the text stays off the border
// lines. The heading and detail frames take the same x and width, which keeps the column lines
// continuous between the two bands.
void TStockListQRListForm::AddColumnFrames(std::size_t i, int x, int w)
{
    const int headHeight = ColumnHeaderBand->Height;
    const StockListPrintStru& item = PrintItems[i];
    auto* label = ColumnHeaderBand->Add<TQRLabel>();
    label->Font = StockQuickRep->Font;
    label->AutoSize = false;
    label->Alignment = taCenter;
    // The whole heading row: the writers shrink a long heading within a readable size, and
    // only then break it into the lines the row holds (platform/report/TextFit.h); a heading
    // split here beforehand was shrunk until its pieces fitted one line's height.
    label->SetBounds(x + 1, 1, w - 2, headHeight - 2);
    QString caption = item.DispName;
    // Trailing blanks or line breaks would push a centred heading off the middle or add an empty
    // line to it. The emptiness test comes first because back() needs at least one character.
    while (!caption.isEmpty() && (caption.back() == u' ' || caption.back() == u'\r' || caption.back() == u'\n'))
        caption.chop(1);
    label->Caption = caption;
    HeadLabels[i] = label;

    auto* headFrame = ColumnHeaderBand->Add<TQRShape>();
    headFrame->SetBounds(x, 0, w, headHeight);
    HeadShapes[i] = headFrame;
    auto* frame = DetailBand->Add<TQRShape>();
    frame->SetBounds(x, 0, w, DetailBand->Height);
    DetailShapes[i] = frame;
}

// Columns are laid side by side from the offset: printed widths 50 and 80 with an offset of 10
// start at 10 and 60. An item that is not printed takes no room and leaves its array slots null,
// so slot i still belongs to PrintItems[i]. Items from kMaxItems on get no column, as the arrays
// end there.
void TStockListQRListForm::CreateControls(int offset)
{
    const int detailHeight = DetailBand->Height;
    int x = 0;
    for (size_t i = 0; i < PrintItems.size() && i < static_cast<size_t>(kMaxItems); ++i) {
        const StockListPrintStru& item = PrintItems[i];
        if (!item.IsPrint)
            continue;
        const int w = item.PrintWidth;
        AddColumnFrames(i, offset + x, w);

        // The range test relies on the photo field IDs being consecutive. The size given to the
        // image here is also the pixel size FillPhoto draws at.
        if (item.FieldID >= dfPhoto1 && item.FieldID <= dfPhoto3) {
            auto* image = DetailBand->Add<TQRImage>();
            image->SetBounds(offset + x + 2, 3, w - 4, detailHeight - 6);
            DetailItems[i] = image;
        } else {
            auto* memo = DetailBand->Add<TQRMemo>();
            memo->Font = StockQuickRep->Font;
            memo->AutoSize = false;
            memo->AutoStretch = false;
            memo->WordWrap = false;
            if (item.FieldID == dfExplanation) {
                memo->SetBounds(offset + x + 1, 2, w - 2, detailHeight - 4);
                memo->Alignment = taLeftJustify;
            } else {
                memo->SetBounds(offset + x + 4, 2, w - 8, detailHeight - 4);
                // Types 1 and 7 are also the ones StockQuickRepNeedData writes as plain text, so a
                // type added in one place belongs in the other as well.
                memo->Alignment = item.DataType == 1 || item.DataType == 7 ? taLeftJustify : taRightJustify;
            }
            DetailItems[i] = memo;
        }
        x += w;
    }
}

void TStockListQRListForm::BeginPreparation()
{
    clearReportComponent();
    TQuickRep& rep = *StockQuickRep;
    const int bandWidth = TitleQRBand->Width();
    TitleLabel->Width = bandWidth;
    FooterLabel->Width = bandWidth;
    FolderNameLabel->Width = bandWidth;
    FooterLabel->Font = rep.Font;
    // The report font may differ from the last preparation, and cached advances hold for one font,
    // so the metrics and the cache are renewed together.
    metrics_.emplace(rep.Font.ToQFont());
    advances_.clear();

    QRepPDF.SetPaperSize(rep.Page.PaperSize, rep.Page.Orientation, 0, 0);
    QRepPDF.SetOrgSize(rep.Width(), rep.Height());
    QRepPDF.SetZoom(rep.Zoom);
}

// With a band of 1000 and a table of 700 the offset is 150. A table wider than the band starts at
// 0, since centring it would give a negative offset and push its first column off the left edge.
int TStockListQRListForm::SetWidthsAndOffset()
{
    SetWidths();
    const int band = ColumnHeaderBand->Width();
    int total = 0;
    for (const StockListPrintStru& item : PrintItems)
        if (item.IsPrint)
            total += item.PrintWidth;
    return IsCentering && total <= band ? (band - total) / 2 : 0;
}

// The order counts: BeginPreparation empties the bands before CreateControls fills them, and the
// widths must be settled before the columns are placed.
void TStockListQRListForm::StockQuickRepBeforePrint()
{
    BeginPreparation();

    QString folder;
    if (IsFolderName)
        if (const ClsStockFolderData* selected = SelectStockFolder.Get())
            folder = selected->NAME;
    if (IsDayPrint) {
        const QDate today = vcl::Date();
        folder += u' ' + QString::asprintf("%d/%d/%d", today.year(), today.month(), today.day());
    }
    // Trimming removes the leading space that the date brings along when no folder name precedes
    // it.
    FolderNameLabel->Caption = folder.trimmed();

    // The row numbers are taken once and used for the whole preparation. An empty list gives
    // LastRow = -1, so the first data request already reports the end.
    PrintedRows = Tavrel::ShownStock().Rows(!IsAllData);
    FirstRow = 0;
    LastRow = static_cast<int>(PrintedRows.size()) - 1;
    CurRow = FirstRow;
    PageRowCnt = 0;

    CreateControls(SetWidthsAndOffset());
}

void TStockListQRListForm::RecordBand(const TQRBand* band, int row)
{
    // QuickRep counts pages from 1 and the recorder from 0; the lower bound keeps a page number of
    // 0 from turning negative.
    const int page = std::max(0, StockQuickRep->PageNumber() - 1);
    for (const auto& printable : band->Printables())
        static_cast<void>(QRepPDF.AddQRepPDFData(page, printable.get(), band, row, 0, 0)); // every one is recordable
}

// The footer caption is set here but recorded in StockQuickRepEndPage. PageTotal comes from the
// caller, so page 2 of 5 reads "(2/5)".
void TStockListQRListForm::StockQuickRepStartPage()
{
    const int n = StockQuickRep->PageNumber();
    FooterLabel->Caption = IsPageNum ? QString::asprintf("(%i/%i)", n, PageTotal) : QString();
    if (n != 1)
        PageRowCnt = 0;
    RecordBand(TitleQRBand, PageRowCnt);
    RecordBand(ColumnHeaderBand, PageRowCnt);
}

// An empty reference or a missing file leaves the cell blank, while a file that exists but cannot
// be read throws, with its path in the message.
void TStockListQRListForm::FillPhoto(TQRImage* cell, const UnicodeString& ref)
{
    const int o = cell->Width;
    const int t = cell->Height;
    const UnicodeString path = ref.isEmpty() ? UnicodeString() : Tavrel::GetImageFullPath(ref);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // The same control serves the next row, so without this reset it would still show the
        // previous row's photo.
        cell->Picture = QImage();
        return;
    }
    QImage picture;
    // The extension chooses the reader, not the file's contents; types other than PNG and JPEG are
    // read as BMP.
    switch (Tavrel::GetImageType(Tavrel::ExtractFileExt(path))) {
    case Tavrel::itPNG: picture = Tavrel::ReadFlatPicture(QFile::encodeName(path).toStdString()); break;
    case Tavrel::itJPEG: picture.load(path, "JPEG"); break;
    default: picture.load(path, "BMP"); break;
    }
    if (picture.isNull())
        throw Exception(u"画像ファイル[%1]を読み込めません。"_s.arg(path));
    // At least one pixel each way, because a QImage of size 0 is null and cannot be painted on.
    // The white ground fills the margins and shows through transparent parts.
    QImage cellPicture(std::max(1, o), std::max(1, t), QImage::Format_RGB32);
    cellPicture.fill(Qt::white);
    const QRect place = Tavrel::FitPictureInCell(picture.width(), picture.height(), o, t);
    QPainter painter(&cellPicture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, picture);
    painter.end();
    cell->Picture = cellPicture;
}

// Fills the detail controls for row CurRow, records them and moves on. A null stock entry is
// printed as a row of empty texts rather than skipped.
void TStockListQRListForm::StockQuickRepNeedData(bool& moreData)
{
    if (CurRow > LastRow) {
        moreData = false;
        return;
    }
    const ClsStockData* const stock = Tavrel::ShownStock().At(PrintedRows[static_cast<std::size_t>(CurRow)]);
    for (size_t i = 0; i < PrintItems.size() && i < static_cast<size_t>(kMaxItems); ++i) {
        const StockListPrintStru& item = PrintItems[i];
        if (!item.IsPrint || !DetailItems[i])
            continue;
        const UnicodeString text = stock ? stock->GetItemDataFromID(static_cast<DFldDef>(item.FieldID)) : UnicodeString();
        // CreateControls puts either an image or a memo in a slot, so whatever is not an image can
        // be cast to a memo without a check.
        if (auto* image = dynamic_cast<TQRImage*>(DetailItems[i])) {
            FillPhoto(image, text);
            continue;
        }
        auto* memo = static_cast<TQRMemo*>(DetailItems[i]);
        if (item.FieldID == dfExplanation) {
            // CR LF is reduced to LF first; otherwise a carriage return would stay at the end of
            // each split line.
            const QStringList lines = UnicodeString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
            // For the PDF the lines are handed over unbroken. Otherwise they are divided here to
            // the memo's width, because the memo's own word wrap is off.
            if (IsPDFMode) {
                memo->Lines = lines;
            } else {
                QStringList pieces;
                for (const QString& line : lines) {
                    TStringList split;
                    DivideString(&split, line, memo->Width);
                    for (int p = 0; p < split.Count(); ++p)
                        pieces << split.Strings(p);
                }
                memo->Lines = pieces;
            }
        } else if (item.DataType == 7 || item.DataType == 1 || item.FieldID == dfProfitRatio) {
            // Whole: the writers fit it to the cell, shrunk, then broken into the lines the row
            // holds, and only then ended with a visible mark; a character cut here was lost. A
            // ratio as the list shows it, with its one decimal ("35.0").
            memo->Lines = QStringList{text};
        } else {
            // A text of 130 characters or more is not converted; a default nsDouble takes its
            // place.
            const nsDouble number = text.size() >= 130 ? nsDouble() : nsDouble(text);
            memo->Lines = QStringList{nsDouble::SetConmma(number.ToStr(2, vtTruncate, true))};
        }
    }
    // Recorded before the count goes up, so PageRowCnt is the row's zero-based place on the page.
    // After the increment it is the place of the following row, which is the one the break test
    // asks about.
    RecordBand(DetailBand, PageRowCnt);
    ++PageRowCnt;
    if (IsPDFMode || BreakOnEveryRoad)
        BreakWhereTheRecorderBreaks();
    // Advanced after the break test, which compares the row just filled with LastRow: with rows 0
    // to 2, row 2 gives 2 < 2 and no page is begun after it.
    ++CurRow;
    moreData = true;
}

void TStockListQRListForm::BreakWhereTheRecorderBreaks()
{
    // Only when another row follows: a page begun after the last row would hold no row.
    if (CurRow < LastRow && QRepPDF.GetNeedNewPage(StockQuickRep.get(), DetailBand, PageRowCnt, PageFooterBand))
        StockQuickRep->NewColumn();
}

// The count returns to 0 so that the next page numbers its rows from the top. The footer is
// recorded with row 0, as its place does not follow from a row count.
void TStockListQRListForm::StockQuickRepEndPage()
{
    PageRowCnt = 0;
    RecordBand(PageFooterBand, 0);
}

// Nothing is cleared here: the printables and recorded pages stay available until the next
// BeginPreparation.
void TStockListQRListForm::StockQuickRepAfterPrint() {}
