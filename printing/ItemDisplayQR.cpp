#include "printing/ItemDisplayQR.h"

#include "controls/BarImage.h"
#include "foundation/nsNumber.h"
#include "model/StockData.h"
#include "model/StockRowModel.h"
#include "model/printing/PrintSettings.h"
#include "platform/vcl/JapaneseDesktop.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

TItemDisplayQRForm* ItemDisplayQRForm = nullptr;

namespace {

constexpr int kTitleHeight = 17;   // TitleLabel_1 as laid out in its 11-point face
constexpr int kCaptionHeight = 13; // L_1_1 and the other 9-point labels
constexpr int kBarTextPoints = 8;
constexpr int kBarTextHeight = 11; // BarText_1 in its 8-point face
// The quiet zone on either side of the bars, in narrow bars: the widest any offered type asks
// for (JAN's 11 to the left), so that a reader finds where the code begins and ends.
constexpr int kQuietModules = 11;
// The bars' height as designed, in pixels; lower where the label leaves less room.
constexpr int kBarHeight = 40;
const QString kGothicFace = u"ＭＳ ゴシック"_s;

} // namespace

TItemDisplayQRForm::TItemDisplayQRForm(QWidget* parent)
    : TForm(parent), ItemDisplayQuickRep(std::make_unique<TQuickRep>())
{
    setObjectName(u"ItemDisplayQRForm"_s);
    TQuickRep& rep = *ItemDisplayQuickRep;
    rep.Page.PaperSize = A4;
    rep.Page.Orientation = poPortrait;
    rep.Zoom = 100;
    rep.Font = {kGothicFace, TQRFont::HeightOfPoints(9)};
    rep.ReportTitle = u"Tavrel(現品票)"_s;
    PrintBand = rep.AddBand(rbDetail, 160);

    for (TQRShape*& frame : H_1)
        frame = PrintBand->Add<TQRShape>();
    V_1 = PrintBand->Add<TQRShape>();
    const auto label = [this](TAlignment alignment, bool autoSize, int points) {
        auto* item = PrintBand->Add<TQRLabel>();
        item->Alignment = alignment;
        item->AutoSize = autoSize;
        item->Font = {kGothicFace, TQRFont::HeightOfPoints(points)};
        return item;
    };
    TitleLabel_1 = label(taCenter, false, 11);
    L_1_1 = label(taLeftJustify, true, 9);
    L_1_2 = label(taLeftJustify, true, 9);
    L_1_3 = label(taLeftJustify, true, 9);
    L_1_4 = label(taLeftJustify, true, 9);
    T_1_1 = label(taLeftJustify, false, 9);
    T_1_2 = label(taLeftJustify, false, 9);
    T_1_3 = label(taLeftJustify, false, 9);
    T_1_4 = label(taLeftJustify, false, 9);
    L_1_5 = label(taCenter, false, 9);
    Bar_1 = PrintBand->Add<TQRImage>();
    BarText_1 = label(taCenter, false, kBarTextPoints);

    BarImage = new TBarImage(this);
    BarImage->setVisible(false);
    BarImage->resize(285, 93);
    BarImage->SetBarHeight(kBarHeight);
    TFont font;
    font.Qt = QFont(vcl::DrawnFace(u"ＭＳ Ｐゴシック"_s), 9);
    font.Color = clBlack;
    BarImage->SetBarFont(&font);
    BarImage->SetStartChar(u'A');
    BarImage->SetStopChar(u'A');
    BarImage->SetCD(false);
    BarImage->SetSymbolDisp(false);
    BarImage->SetTransparent(false);
    // The picture takes the size of the bars and their quiet zones: a long code is never cut
    // at the component's own width.
    BarImage->SetMatch(true);
    // The bars start a quiet zone in, and the picture cut to the bars' width and both zones
    // keeps them whole with their quiet zones, however much it is made smaller to fit its box.
    BarImage->SetBarSpaceLeft(kQuietModules);
    BarImage->SetBarSpaceRight(kQuietModules);
    // Wide elements three times the narrow ones: at one pixel a module, twice (the least a
    // reader takes) leaves no room for a printer's or a viewer's rounding of the widths.
    BarImage->SetElementRatio(30);

    rep.OnBeforePrint = [this] { ItemDisplayQuickRepBeforePrint(); };
    rep.OnStartPage = [this] { ItemDisplayQuickRepStartPage(); };
    rep.OnNeedData = [this](bool& more) { ItemDisplayQuickRepNeedData(more); };
    rep.OnEndPage = [this] { ItemDisplayQuickRepEndPage(); };
    rep.OnAfterPrint = [this] { ItemDisplayQuickRepAfterPrint(); };
    FormCreate(this);
}

TItemDisplayQRForm::~TItemDisplayQRForm() = default;

void TItemDisplayQRForm::FormCreate(QObject* /*Sender*/) {}
void TItemDisplayQRForm::ItemDisplayQuickRepStartPage() {}
void TItemDisplayQRForm::ItemDisplayQuickRepEndPage() {}
void TItemDisplayQRForm::ItemDisplayQuickRepAfterPrint() {}

int TItemDisplayQRForm::PixelsX(double mm) const
{
    return static_cast<int>(std::lround(QRepPDF.GetPixcelFromMM(ItemDisplayQuickRep.get(), mm, 0)));
}

int TItemDisplayQRForm::PixelsY(double mm) const
{
    return static_cast<int>(std::lround(QRepPDF.GetPixcelFromMM(ItemDisplayQuickRep.get(), mm, 1)));
}

std::vector<int> TItemDisplayQRForm::Range(bool selectionOnly)
{
    return Tavrel::ShownStock().Rows(selectionOnly);
}

const ClsStockData* TItemDisplayQRForm::StockOfRow(int row)
{
    return Tavrel::ShownStock().At(row);
}

UnicodeString TItemDisplayQRForm::CodeOf(const ClsStockData& stock, int row4Data)
{
    return (row4Data == 0 ? stock.品番 : stock.商品ID).trimmed();
}

long long TItemDisplayQRForm::CopiesOf(const ClsStockData* stock, bool onePerItem)
{
    if (onePerItem)
        return 1;
    if (!stock || stock->在庫数.IsNull())
        return 0;
    const double count = std::trunc(static_cast<double>(stock->在庫数));
    if (count < 0)
        return 1;
    // Beyond any sheet: the count of a range stops at its limit long before.
    return count > 1e15 ? static_cast<long long>(1e15) : static_cast<long long>(count);
}

long long TItemDisplayQRForm::CountLabels(long long limit) const
{
    long long labels = 0;
    for (const int row : Range(ItemDisplayPrintSetting.PrintRange)) {
        if (labels >= limit)
            break;
        labels += CopiesOf(StockOfRow(row), ItemDisplayPrintSetting.PrintNumType);
    }
    return std::min(labels, limit);
}

TItemDisplayQRForm::Unencodable TItemDisplayQRForm::UnencodableCodes(const typItemDisplayPrintSetting& s, int keep)
{
    BarImage->SetBarType(static_cast<TBarTypes>(s.BarType));
    Unencodable found;
    for (const int row : Range(s.PrintRange)) {
        const ClsStockData* stock = StockOfRow(row);
        if (!stock || CopiesOf(stock, s.PrintNumType) == 0)
            continue;
        if (!BarPicture(CodeOf(*stock, s.Row4Data)).picture.isNull())
            continue;
        // Named by its goods number, which the person finds it by in the list, whatever code
        // the tag shows (an empty goods ID among them).
        if (found.first.size() < keep)
            found.first << stock->品番.trimmed();
        ++found.count;
    }
    return found;
}

void TItemDisplayQRForm::LayOut()
{
    const typItemDisplayPrintSetting& s = ItemDisplayPrintSetting;
    const double u = (s.LabelHeight - 1.25) / 8;
    const double w = s.LabelWidth - 2.25;
    const auto place = [this](TQRPrintable* item, double left, double top, double width, double height) {
        item->SetBounds(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
    };
    for (int i = 0; i < 5; ++i)
        place(H_1[static_cast<size_t>(i)], 0.5, 0.5 + i * u, w, u + 0.1);
    place(H_1[5], 0.5, 0.5 + 5 * u, w, 2 * u + 0.1);
    place(H_1[6], 0.5, 0.5 + 7 * u, w, u + 0.1);
    place(V_1, 0.5, 0.5 + u, 20.0, 4 * u);

    const double h = QRepPDF.GetPixcelFromMM(ItemDisplayQuickRep.get(), 1, 1); // pixels per millimetre
    const double titleMm = kTitleHeight / h;
    const double captionMm = kCaptionHeight / h;
    TitleLabel_1->SetBounds(PixelsX(1.5), PixelsY(0.5 + 0.15 + (u - titleMm) / 2), PixelsX(s.LabelWidth - 4.25),
                            kTitleHeight);
    const std::array<std::pair<TQRLabel*, TQRLabel*>, 4> rows{
        {{L_1_1, T_1_1}, {L_1_2, T_1_2}, {L_1_3, T_1_3}, {L_1_4, T_1_4}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const int top = PixelsY(0.5 + (static_cast<double>(i) + 1) * u + 0.2 + (u - captionMm) / 2);
        rows[i].first->SetBounds(PixelsX(1.5), top, 0, kCaptionHeight);
        rows[i].second->SetBounds(PixelsX(22.0), top, PixelsX(s.LabelWidth - 25.75), kCaptionHeight);
    }
    // The barcode's box holds the bars and, under them, their human-readable line.
    place(Bar_1, 1.5, 1.0 + 5 * u, s.LabelWidth - 4.25, 2 * u - 1.0);
    Bar_1->Height = std::max(0, Bar_1->Height - kBarTextHeight);
    BarText_1->SetBounds(Bar_1->Left, Bar_1->Top + Bar_1->Height, Bar_1->Width, kBarTextHeight);
    L_1_5->SetBounds(PixelsX(1.5), PixelsY(0.5 + 7 * u + 0.2 + (u - captionMm) / 2), PixelsX(s.LabelWidth - 4.25),
                     kCaptionHeight);

    TitleLabel_1->Caption = s.LabelTitle;
    L_1_1->Caption = s.Row2Title;
    L_1_2->Caption = s.Row3Title;
    L_1_3->Caption = s.Row4Title;
    L_1_4->Caption = s.Row5Title;
    L_1_5->Caption = s.Row6Title;
    // A caption sized to its text, as the class library's auto-sized label is.
    const QFontMetrics metrics(L_1_1->Font.ToQFont());
    for (TQRLabel* caption : {L_1_1, L_1_2, L_1_3, L_1_4})
        caption->Width = metrics.horizontalAdvance(caption->Caption);
}

void TItemDisplayQRForm::ItemDisplayQuickRepBeforePrint()
{
    const typItemDisplayPrintSetting& s = ItemDisplayPrintSetting;
    TQuickRep& rep = *ItemDisplayQuickRep;
    QRepPDF.Clear();
    rep.Page.PaperSize = A4;
    rep.Page.Orientation = poPortrait;
    QRepPDF.SetPaperSize(rep.Page.PaperSize, rep.Page.Orientation, 0, 0);
    QRepPDF.SetOrgSize(rep.Width(), rep.Height());
    QRepPDF.SetZoom(rep.Zoom);

    PrintedRows = Range(ItemDisplayPrintSetting.PrintRange);
    CurRow = 0;
    LastRow = static_cast<int>(PrintedRows.size()) - 1;
    CopyCnt = 0;
    LabelCnt = 0;

    const double pageWidth = 210;
    const double pageLength = 297;
    rep.Page.Columns = s.ColNum;
    rep.Page.ColumnSpace = s.LabelToLabelWidth;
    rep.Page.LeftMargin = s.LeftMargin;
    rep.Page.TopMargin = s.TopMargin;
    rep.Page.RightMargin = pageWidth - s.LeftMargin - (s.ColNum - 1) * s.LabelToLabelWidth - s.ColNum * s.LabelWidth;
    rep.Page.BottomMargin =
        pageLength - s.TopMargin - s.RowNum * s.LabelToLabelHeight - s.RowNum * s.LabelHeight;

    // Exactly ROWS labels to a column: the band's height in whole pixels must not make the
    // last label of a column overflow the bottom margin by a rounding.
    int height = PixelsY(s.LabelHeight + s.LabelToLabelHeight);
    const double available = rep.Height() - rep.Page.BottomMargin * rep.Height() / rep.Page.Length();
    while (height > 1 && PrintBand->Top() + static_cast<double>(s.RowNum) * height > available)
        --height;
    PrintBand->Height = height;

    BarImage->SetBarType(static_cast<TBarTypes>(s.BarType));
    LayOut();
    // Bars as high as the box leaves room for: a picture made shorter to fit would squeeze them.
    BarImage->SetBarHeight(std::clamp(Bar_1->Height, 1, kBarHeight));
}

const TItemDisplayQRForm::Bars& TItemDisplayQRForm::BarPicture(const UnicodeString& code)
{
    if (barPicturesType_ != BarImage->BarType() || barPicturesHeight_ != BarImage->BarHeight() ||
        barPictures_.size() > static_cast<size_t>(kMaxLabels)) {
        barPictures_.clear();
        barPicturesType_ = BarImage->BarType();
        barPicturesHeight_ = BarImage->BarHeight();
    }
    const auto known = barPictures_.find(code);
    if (known != barPictures_.end())
        return known->second;
    return barPictures_[code] = DrawBarPicture(code);
}

TItemDisplayQRForm::Bars TItemDisplayQRForm::DrawBarPicture(const UnicodeString& code)
{
    const auto draw = [&](QChar start) {
        BarImage->Clear();
        BarImage->SetBarEnabled(false);
        BarImage->SetStartChar(start);
        BarImage->SetCode(code);
        BarImage->SetBarEnabled(true);
    };
    draw(u'A');
    // CODE-128 starts in its code set A, which has capitals but no small letters; a code with
    // small letters is drawn in set B, which has both.
    if (!BarImage->BarDisped() && BarImage->BarType() == cbarCODE128)
        draw(u'B');
    const QImage& drawn = BarImage->Picture().BitmapView();
    if (!BarImage->BarDisped() || drawn.isNull())
        return {};
    QImage bitmap(BarImage->width(), BarImage->height(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, drawn);
    painter.end();
    const QImage cut = bitmap.copy(0, 0, std::min(BarImage->BarWidth() + 2 * kQuietModules, bitmap.width()),
                                   std::min(BarImage->BarHeight(), bitmap.height()));
    // The line printed under the bars: the component's, but for the types whose line names
    // their start and check characters, which a reader is not shown; theirs is the code.
    const TBarTypes type = BarImage->BarType();
    const UnicodeString text = type == cbarCODE128 || type == cbarCODE93 ? code : BarImage->Symbol();
    // One bit a pixel: bars are black on white, and a label keeps its picture small and sharp.
    return {cut.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly), text};
}

void TItemDisplayQRForm::ItemDisplayQuickRepNeedData(bool& moreData)
{
    const typItemDisplayPrintSetting& s = ItemDisplayPrintSetting;
    const ClsStockData* stock = nullptr;
    long long copies = 0;
    for (;;) {
        if (CurRow > LastRow) {
            moreData = false;
            return;
        }
        stock = StockOfRow(PrintedRows[static_cast<std::size_t>(CurRow)]);
        copies = CopiesOf(stock, s.PrintNumType);
        if (copies > 0)
            break;
        CopyCnt = 0;
        ++CurRow;
    }
    if (++CopyCnt >= copies) {
        ++CurRow;
        CopyCnt = 0;
    }

    const int rows = std::max(1, s.RowNum);
    const int columns = std::max(1, s.ColNum);
    const long long n = LabelCnt++;
    const int row = static_cast<int>(n % rows);
    const int page = static_cast<int>(n / (static_cast<long long>(rows) * columns));
    const int column = static_cast<int>((n % (static_cast<long long>(rows) * columns)) / rows);

    T_1_1->Caption = stock ? stock->商品名 : UnicodeString();
    const auto amount = [](const nsDouble& value) {
        return value.IsNull() ? UnicodeString() : nsDouble::SetConmma(value.ToStr(2, vtTruncate, true));
    };
    if (!stock)
        T_1_2->Caption.clear();
    else if (s.Row3Data == 0)
        T_1_2->Caption = stock->備考;
    else if (s.Row3Data == 1)
        T_1_2->Caption = amount(stock->経費１);
    else
        T_1_2->Caption = amount(stock->経費２);
    const UnicodeString code = stock ? CodeOf(*stock, s.Row4Data) : UnicodeString();
    T_1_3->Caption = code;
    T_1_4->Caption = stock ? stock->仕入日 : UnicodeString();
    const Bars& bars = BarPicture(code);
    Bar_1->Picture = bars.picture;
    BarText_1->Caption = bars.picture.isNull() ? UnicodeString() : bars.text;

    const int gap = static_cast<int>(std::lround(QRepPDF.GetPixcelFromMM(ItemDisplayQuickRep.get(), s.LabelToLabelWidth, 0)));
    for (const auto& printable : PrintBand->Printables())
        static_cast<void>(QRepPDF.AddQRepPDFData(page, printable.get(), PrintBand, row, gap, column)); // all recordable
    // The label state decides the places; the report follows it column by column.
    if (row == rows - 1)
        ItemDisplayQuickRep->NewColumn();
    moreData = true;
}
