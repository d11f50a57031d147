/*
 * Tests how a recorder turns report items into page records and those records into a PDF file or a
 * painted page. Each test builds a report with bands in memory and hands its items to
 * AddQRepPDFData, which stores kind, rectangle, font and text under a page number. Pages() shows
 * the records directly, while MakePdfFile and PaintPage draw them. Paper size and report size are
 * set before drawing, since they relate report pixels to the paper. The page-break test records
 * nothing and asks only for the decision.
 */
#include "platform/report/QRepPDF.h"

#include "tests/support/InkCompare.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/TempFolder.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::TempFolder;

namespace {

// A report page of 1000 x 1000 report pixels with the given margins in pixels.
void SizePage(TQuickRep& report, double topPx, double bottomPx)
{
    // Paper sizes and margins are in millimetres, so pixels are converted at 96 to the inch: 1000
    // pixels become about 264.58 mm, and a top margin of 100 becomes about 26.46 mm.
    report.Page.PaperSize = Custom;
    report.Page.CustomWidth = 1000 * 25.4 / 96;
    report.Page.CustomLength = 1000 * 25.4 / 96;
    report.Page.TopMargin = topPx * 25.4 / 96;
    report.Page.BottomMargin = bottomPx * 25.4 / 96;
    report.Page.LeftMargin = 0;
    report.Page.RightMargin = 0;
}

// A printable derived straight from the base class, with no label, memo, shape or image type for
// the recorder to recognise.
class Unrecorded : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
};

} // namespace

TEST(nsQRepPDF, FontNamesAndSizesOfLabels)
{
    struct Case {
        QString face;
        bool bold, italic;
        QString expected;
    };
    // The face may be given by its Japanese name or by the name written to the record. Weight and
    // slant follow a comma, bold before italic, and a face that is not known becomes MS-PGothic.
    const Case cases[] = {
        {u"Arial"_s, false, false, u"MS-PGothic"_s},
        {u"ＭＳ 明朝"_s, true, true, u"MS-Mincyo,BoldItalic"_s},
        {u"ＭＳ ゴシック"_s, true, false, u"MS-Gothic,Bold"_s},
        {u"ＭＳ Ｐ明朝"_s, false, true, u"MS-PMincyo,Italic"_s},
        {u"MS-PGothic"_s, false, false, u"MS-PGothic"_s},
    };
    TQuickRep report;
    TQRBand* band = report.AddBand(rbPageHeader, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face.toStdString());
        // The band gathers a label from each case, but a new recorder each time keeps the label
        // under test at page 0, index 0.
        nsQRepPDF recorder;
        recorder.SetZoom(60);
        auto* label = band->Add<TQRLabel>();
        label->Font = {c.face, -12, c.bold, c.italic};
        label->Caption = u"見出し"_s;
        ASSERT_TRUE(recorder.AddQRepPDFData(0, label, band, 0, 0, 0));
        const typQRepPDFData& item = recorder.Pages().at(0).at(0);
        EXPECT_EQ(item.Kind, 1);
        EXPECT_EQ(item.FontName, c.expected);
        // The zoom is applied when the item is recorded and the sign is kept: -12 x 60 / 100 =
        // -7.2.
        EXPECT_DOUBLE_EQ(item.FontSize, -7.2);
        EXPECT_EQ(item.Text, u"見出し"_s);
    }
    // Nothing of any other class is recorded.
    nsQRepPDF recorder;
    const Unrecorded other(band);
    EXPECT_FALSE(recorder.AddQRepPDFData(0, &other, band, 0, 0, 0));
    // A refused item leaves no trace, not even an empty page 0.
    EXPECT_TRUE(recorder.Pages().empty());
}

TEST(nsQRepPDF, PlacesItemsByBandAndKind)
{
    TQuickRep report;
    SizePage(report, 100, 50);
    // The band heights feed the expected positions: the detail rows start below the 100-pixel
    // margin and this 30-pixel header, at 130.
    TQRBand* header = report.AddBand(rbColumnHeader, 30);
    TQRBand* detail = report.AddBand(rbDetail, 20);
    TQRBand* footer = report.AddBand(rbPageFooter, 24);
    auto* circle = header->Add<TQRShape>();
    circle->Shape = qrsCircle;
    circle->SetBounds(5, 2, 40, 20);
    auto* line = detail->Add<TQRShape>();
    line->Shape = qrsHorLine;
    line->SetBounds(0, 4, 100, 9);
    auto* memo = detail->Add<TQRMemo>();
    memo->SetBounds(10, 2, 80, 36);
    // The blanks after the second line and the empty last line are there to be dropped; the
    // recorded text must end with the second line's last character.
    memo->Lines = QStringList{u"一行目"_s, u"二行目  "_s, u""_s};
    auto* note = footer->Add<TQRLabel>();
    note->SetBounds(0, 8, 100, 13);
    auto* picture = detail->Add<TQRImage>();
    picture->SetBounds(2, 3, 30, 14);

    nsQRepPDF recorder;
    for (TQRPrintable* item : {static_cast<TQRPrintable*>(circle)})
        ASSERT_TRUE(recorder.AddQRepPDFData(0, item, header, 0, 0, 0));
    for (TQRPrintable* item : {static_cast<TQRPrintable*>(line), static_cast<TQRPrintable*>(memo),
                               static_cast<TQRPrintable*>(picture)})
        ASSERT_TRUE(recorder.AddQRepPDFData(0, item, detail, 3, 0, 0));
    // An item of page 3 into a recorder that holds page 0 only: pages 1 and 2 stay empty.
    ASSERT_TRUE(recorder.AddQRepPDFData(3, note, footer, 0, 0, 0));

    struct Expect {
        size_t page, index;
        int kind;
        TRect rect;
    };
    // The memo's top is 100 + 30 + 60 + 2 = 192 and its bottom 192 + 36 = 228: a rectangle keeps
    // its full height even where it is taller than its 20-pixel band.
    const Expect expects[] = {
        {0, 0, 5, {5, 102, 45, 122}},           // a circle is its bounds' rectangle, below the top margin
        {0, 1, 3, {0, 100 + 30 + 60 + 4, 100, 100 + 30 + 60 + 13}}, // row 3 of 20-pixel rows
        {0, 2, 2, {10, 192, 90, 228}},
        {0, 3, 6, {2, 193, 32, 207}},
        {3, 0, 1, {0, 1000 - 50 - 24 + 8, 100, 1000 - 50 - 24 + 21}}, // the footer at the page bottom
    };
    // Checked first, because the loop below reads page 3 by its index.
    ASSERT_EQ(recorder.Pages().size(), 4u);
    for (const Expect& e : expects) {
        SCOPED_TRACE(testing::Message() << "page " << e.page << " item " << e.index);
        const typQRepPDFData& item = recorder.Pages().at(e.page).at(e.index);
        EXPECT_EQ(item.Kind, e.kind);
        EXPECT_EQ(item.Rect, e.rect);
    }
    EXPECT_EQ(recorder.Pages()[0][2].Text, u"一行目\r\n二行目"_s);
    EXPECT_TRUE(recorder.Pages()[1].empty());

    const TempFolder folder;
    recorder.SetPaperSize(Custom, poPortrait, report.Page.CustomWidth, report.Page.CustomLength);
    recorder.SetOrgSize(report.Width(), report.Height());
    const QString path = folder.File(u"pages.pdf"_s);
    ASSERT_TRUE(recorder.MakePdfFile(path));
    // The two pages without items are written too, so that page numbers in the file match those
    // recorded.
    EXPECT_EQ(testing_support::PdfPageSizes(path).size(), 4u);
    // Only the memo gives text on this page; the shapes and the picture add none.
    EXPECT_EQ(testing_support::PdfPageText(path, 0), u"一行目 二行目"_s);
    EXPECT_FALSE(recorder.MakePdfFile(folder.File(u"none/pages.pdf"_s)));

    EXPECT_TRUE(recorder.Clear());
    EXPECT_TRUE(recorder.Pages().empty());
}

TEST(nsQRepPDF, NewPageWhenTheNextRowReachesTheFooter)
{
    TQuickRep report;
    SizePage(report, 100, 50); // 5 % of the page's length
    TQRBand* detail = report.AddBand(rbDetail, 20);
    TQRBand* footer = report.AddBand(rbPageFooter, 50);
    // Nothing is recorded here: the answer comes from the report's sizes, the bands and the number
    // of rows.
    const nsQRepPDF recorder;
    struct Case {
        int rows;
        bool footer;
        bool expected;
    };
    // 900 pixels are available: 39 rows fit, the 40th would end exactly at 900.
    // Without the footer 950 are available: the 43rd row would end at 960.
    const Case cases[] = {{0, true, false}, {38, true, false}, {39, true, true}, {41, false, false}, {42, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, footer " << c.footer);
        // The next row ends at 100 + (rows + 1) x 20. With the footer the limit is 1000 - 50 - 50
        // = 900, and touching it already asks for a new page: 38 rows give 880, 39 give 900. A
        // null footer moves the limit to 950, so 41 rows give 940 and still fit.
        EXPECT_EQ(recorder.GetNeedNewPage(&report, detail, c.rows, c.footer ? footer : nullptr), c.expected);
    }
}

// A recorded page painted for a printer is the page of the PDF file: every text at its place,
// size and weight (plain, bold, slanted, aligned, shrunk to fit), every rule and picture.
TEST(nsQRepPDF, APaintedPageIsTheFilesPage)
{
    constexpr int kDpi = 150;
    TQuickRep report;
    report.Zoom = 60;
    TQRBand* band = report.AddBand(rbTitle, 600);
    nsQRepPDF recorder;
    recorder.SetPaperSize(A4, poPortrait, 0, 0);
    recorder.SetOrgSize(report.Width(), report.Height());
    // The recorder must have the report's zoom, as the label fonts are given at zoom 100: a height
    // of -40 is drawn as -24.
    recorder.SetZoom(report.Zoom);
    struct Text {
        int left, top, width, height;
        QString face;
        int height100; // the font height at zoom 100
        bool bold, italic;
        TAlignment alignment;
        QString caption;
    };
    const Text texts[] = {
        {10, 0, 300, 30, u"ＭＳ ゴシック"_s, -40, false, false, taLeftJustify, u"請 求 書"_s},
        {10, 40, 200, 20, u"ＭＳ Ｐゴシック"_s, -25, true, false, taLeftJustify, u"山田商店 様"_s},
        {220, 40, 200, 20, u"ＭＳ 明朝"_s, -20, false, true, taRightJustify, u"Italic 斜体"_s},
        {10, 70, 150, 14, u"ＭＳ Ｐ明朝"_s, -20, true, true, taCenter, u"¥1,234,567-"_s},
        {10, 90, 120, 40, u"ＭＳ Ｐゴシック"_s, -20, false, false, taLeftJustify,
         u"とても長い品目名が欄に収まらないときは折り返す"_s},
    };
    for (const Text& t : texts) {
        auto* label = band->Add<TQRLabel>();
        label->SetBounds(t.left, t.top, t.width, t.height);
        label->Font = {t.face, t.height100, t.bold, t.italic};
        label->Alignment = t.alignment;
        label->Caption = t.caption;
    }
    // The rectangle stands 5 pixels outside the last text's box at left and right and 2 above and
    // below, so text that left its box would meet the frame.
    for (const auto& [shape, rect] : {std::pair(qrsHorLine, QRect(10, 35, 400, 1)), std::pair(qrsRectangle, QRect(5, 88, 130, 44))}) {
        auto* item = band->Add<TQRShape>();
        item->Shape = shape;
        item->SetBounds(rect.x(), rect.y(), rect.width(), rect.height());
    }
    QImage stamp(30, 30, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    // In a new mono image index 1 is white and index 0 black, so this becomes a white ground with
    // a one-pixel black bar in every third column.
    QImage bars(40, 20, QImage::Format_Mono);
    bars.fill(1);
    for (int x = 0; x < 40; x += 3)
        for (int y = 0; y < 20; ++y)
            bars.setPixel(x, y, 0);
    for (const auto& [picture, rect] : {std::pair(stamp, QRect(300, 80, 40, 40)), std::pair(bars, QRect(360, 80, 50, 30))}) {
        auto* image = band->Add<TQRImage>();
        image->Picture = picture;
        image->SetBounds(rect.x(), rect.y(), rect.width(), rect.height());
    }
    for (const auto& printable : band->Printables())
        ASSERT_TRUE(recorder.AddQRepPDFData(0, printable.get(), band, 0, 0, 0));

    const TempFolder folder;
    const QString pdf = folder.File(u"page.pdf"_s);
    ASSERT_TRUE(recorder.MakePdfFile(pdf));
    const QImage file = testing_support::PdfPageImage(pdf, 0, kDpi);
    ASSERT_FALSE(file.isNull());
    // Given the size of the rendered file, so that both images can be compared pixel by pixel.
    QImage painted(file.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the ink
        // is read.
        QPainter painter(&painted);
        recorder.PaintPage(painter, 0, QRectF(painted.rect()));
    }
    const testing_support::InkMap fileInk(file);
    const testing_support::InkMap paintedInk(painted);
    EXPECT_LT(testing_support::InkMismatch(fileInk, paintedInk, file.rect(), 1), 0.02);
    // Word boxes come in points, 72 to the inch, and the image has 150 dots to the inch: one point
    // is about 2.08 pixels.
    const double scale = kDpi / 72.0;
    const std::vector<testing_support::PdfWord> words = testing_support::PdfWords(pdf);
    // Without this a file with no readable text would skip the loop and pass. There may be more
    // words than texts, since blanks split a caption.
    ASSERT_GE(words.size(), std::size(texts));
    for (const testing_support::PdfWord& word : words) {
        SCOPED_TRACE(word.text.toStdString());
        const QRectF box(word.box.topLeft() * scale, word.box.size() * scale);
        // Each word is compared by itself, because one misplaced word could vanish in the figure
        // for the whole page. The box is widened by 3 pixels to catch ink just outside it, and the
        // limit is looser than the page's.
        EXPECT_LT(testing_support::InkMismatch(fileInk, paintedInk, box.toAlignedRect().adjusted(-3, -3, 3, 3), 1), 0.08);
    }
    // The stamp's red, where the file has it (its ink is not dark).
    const auto red = [](const QImage& page) {
        // Both limits are needed: white also has a high red value but fails on green, and black
        // fails on red.
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                n += qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 80 ? 1 : 0;
        return n;
    };
    const int fileRed = red(file);
    // With no red in the file the tolerance below would be zero and two pages both lacking the
    // stamp would agree.
    EXPECT_GT(fileRed, 0);
    EXPECT_NEAR(red(painted), fileRed, fileRed * 0.05);
}
