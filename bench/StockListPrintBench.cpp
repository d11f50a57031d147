// The stock list's PDF road without its dialogs, offscreen: both preparations of the report
// and the PDF file, for stock rows of twelve printed text and number columns on A4
// landscape (--rows N, 10,000 unless given, and a tenth of it), beside a bare libHaru
// program writing the same texts and frames on the same pages.
// Goals: under 10 s and within 3 x the bare figure; the tenth takes about a tenth.
#include "bench/BarePdf.h"
#include "bench/BenchTiming.h"
#include "foundation/ProcessMemory.h"
#include "model/FldDef.h"
#include "model/StockRowModel.h"
#include "model/StockData.h"
#include "platform/report/QRepPDF.h"
#include "platform/vcl/NarrowText.h"
#include "printing/StockListQRList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <hpdf.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The twelve printed columns: six texts and six numbers.
const DFldDef kColumns[] = {dfGoodsTurn, dfGoodsID, dfTradeName, dfUnit,        dfRemarks, dfURL,
                            dfPurchase,  dfPurchaseTax, dfExpense1, dfExpense2, dfCost, dfPurchaseCount};

// Owns the generated rows and puts them in the program's shown list for as long as it lives. That
// list is global, so only one of these may exist at a time.
struct StockRows {
    explicit StockRows(int rows)
    {
        // Sized once, before any address is taken: Append below is given pointers to the elements,
        // and a later growth of the vector would move them.
        records.resize(static_cast<size_t>(rows));
        Tavrel::ShownStock().Resize(0);
        for (int i = 0; i < rows; ++i) {
            ClsStockData& r = records[static_cast<size_t>(i)];
            // Padded to six digits and counted from one: the first row is A000001.
            r.品番 = QStringLiteral("A%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            r.商品ID = QStringLiteral("ID-%1").arg(i * 7);
            r.商品名 = QStringLiteral("商品名その%1").arg(i);
            r.単位 = QStringLiteral("個");
            r.備考 = QStringLiteral("備考の文章 %1").arg(i % 97);
            r.URL = QStringLiteral("https://example.jp/%1").arg(i);
            r.仕入 = 1200.5 + i;
            r.仕入税 = 120;
            r.経費１ = 35.25;
            r.経費２ = 10;
            // The sum of the four amounts above: 1200.5 + 120 + 35.25 + 10 = 1365.75 for the first
            // row, and one more for each row after it.
            r.原価 = 1365.75 + i;
            r.仕入個数 = i % 50;
        }
        for (ClsStockData& r : records)
            Tavrel::ShownStock().Append(&r);
    }
    // The body runs before the members are destroyed, so the shown list is emptied while the
    // records still exist.
    ~StockRows() { Tavrel::ShownStock().Resize(0); }
    // A copy would empty the shared list when destroyed, under the object that filled it.
    StockRows(const StockRows&) = delete;
    StockRows& operator=(const StockRows&) = delete;
    std::vector<ClsStockData> records;
};

// Builds the report's column list from the master field definitions, in the order of kColumns,
// with each field's own width and names.
std::vector<StockListPrintStru> PrintItems()
{
    std::vector<StockListPrintStru> items;
    for (const DFldDef id : kColumns) {
        const DFldStru& field = DSetsMaster[id];
        StockListPrintStru item;
        item.IsPrint = true;
        item.FieldID = field.FieldID;
        item.DataType = field.DataType;
        item.FieldName = field.GetFieldName();
        item.DispName = field.GetDispName();
        item.Width = field.Width;
        items.push_back(item);
    }
    return items;
}

// Ours: as the dialog's PDF road runs once the file is chosen.
void OurRoad(TStockListQRListForm& report, const QString& file)
{
    report.PrintItems = PrintItems();
    report.IsPDFMode = true;
    // The first preparation is there for its page count; the second runs with PageTotal already
    // set. Both belong to the measured time.
    report.StockQuickRep->Prepare();
    report.PageTotal = report.StockQuickRep->PageCount();
    report.StockQuickRep->Prepare();
    bench::Require(report.QRepPDF.MakePdfFile(file), "MakePdfFile");
}

// What the bare program writes: per page, the texts (CP932, box and font size in points)
// and the frames (in points), taken once from our recording.
struct BareText {
    float left, top, right, bottom, size;
    // BarePages fills this with UTF-8 bytes.
    std::string text;
    HPDF_TextAlignment align;
};
struct BarePage {
    std::vector<BareText> texts;
    // Left, bottom, width and height, the order in which HPDF_Page_Rectangle takes them.
    std::vector<std::array<float, 4>> frames;
};

// Turns the pages our PDF writer recorded into plain lists in points. orgWidth and orgHeight are
// the report's size in the recording's own units, which the two lambdas scale to the sheet.
std::vector<BarePage> BarePages(const nsQRepPDF& recorder, double orgWidth, double orgHeight)
{
    // A4 landscape in points, matching the page size BareRoad sets.
    const double w = 841.89;
    const double h = 595.276;
    const auto x = [&](double v) { return static_cast<float>(v * w / orgWidth); };
    // PDF measures upwards from the bottom edge, the recording downwards from the top: 0 becomes
    // 595.276 and orgHeight becomes 0.
    const auto y = [&](double v) { return static_cast<float>(h - v * h / orgHeight); };
    std::vector<BarePage> pages;
    for (const auto& recorded : recorder.Pages()) {
        BarePage page;
        for (const typQRepPDFData& item : recorded) {
            if (item.Kind == 5) {
                // The recorded bottom edge gives the smaller y, so it is the rectangle's origin
                // and the height comes out positive.
                page.frames.push_back({x(item.Rect.Left), y(item.Rect.Bottom), x(item.Rect.Right) - x(item.Rect.Left),
                                       y(item.Rect.Top) - y(item.Rect.Bottom)});
            } else if (item.Kind == 1 || item.Kind == 2) {
                // The font size may carry a sign, so its absolute value is scaled, by the same
                // vertical factor as the box. Items of other kinds are left out of the bare pages.
                page.texts.push_back({x(item.Rect.Left), y(item.Rect.Top), x(item.Rect.Right), y(item.Rect.Bottom),
                                      static_cast<float>(std::abs(item.FontSize) * h / orgHeight),
                                      item.Text.toUtf8().toStdString(),
                                      item.Alignment == taRightJustify ? HPDF_TALIGN_RIGHT
                                      : item.Alignment == taCenter     ? HPDF_TALIGN_CENTER
                                                                       : HPDF_TALIGN_LEFT});
            }
        }
        // Added even when nothing was taken from it, so both files have the same number of pages.
        pages.push_back(std::move(page));
    }
    return pages;
}

// Writes the prepared pages with libHaru alone, with no layout work: positions, sizes and texts
// are all ready in the lists.
void BareRoad(const std::vector<BarePage>& pages, const QString& file)
{
    const bench::BarePdf bare = bench::NewBarePdf();
    HPDF_Doc doc = bare.doc;
    HPDF_Font font = bare.font;
    for (const BarePage& p : pages) {
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE);
        HPDF_Page_SetLineWidth(page, 0.5f);
        for (const auto& f : p.frames)
            HPDF_Page_Rectangle(page, f[0], f[1], f[2], f[3]);
        // One stroke draws all the rectangles gathered above and ends the path; libHaru accepts no
        // text object while a path is open.
        HPDF_Page_Stroke(page);
        for (const BareText& t : p.texts) {
            HPDF_Page_BeginText(page);
            HPDF_Page_SetFontAndSize(page, font, t.size);
            // The null is the optional output for how many characters fitted, which is not needed
            // here.
            HPDF_Page_TextRect(page, t.left, t.top, t.right, t.bottom, t.text.c_str(), t.align, nullptr);
            HPDF_Page_EndText(page);
        }
    }
    bench::Require(HPDF_SaveToFile(doc, QFile::encodeName(file).constData()) == HPDF_OK, "the bare save");
    // Frees the document together with its pages and the font, which belong to it.
    HPDF_Free(doc);
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir root;
    // Qt picks its platform when the application object is built, so this has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    const int rows = bench::RowsOption(argc, argv, 10000);

    // Holds the time of the previous size, so that the second pass can compare itself with the
    // first.
    double oursLarge = 0;
    for (const int n : {rows / 10, rows}) {
        // Declared before the report, so it is destroyed after it: the rows outlive the form that
        // prints them.
        StockRows stock(n);
        TStockListQRListForm report;
        report.FormCreate(&report);
        // Must stay A4 landscape, since BarePages and BareRoad use that sheet's measures.
        report.StockQuickRep->Page.PaperSize = A4;
        report.StockQuickRep->Page.Orientation = poLandscape;
        report.DetailBand->Height = 20;
        report.ColumnHeaderBand->Height = 20;
        const QString ours = root.filePath(QStringLiteral("ours.pdf"));
        const QString bare = root.filePath(QStringLiteral("bare.pdf"));
        OurRoad(report, ours); // warm-up, and the pages the bare program writes
        // Converted once, outside the timing, so the bare figure covers only the writing of the
        // PDF. It needs the run above, which fills the recorder.
        const std::vector<BarePage> pages =
            BarePages(report.QRepPDF, report.StockQuickRep->Width(), report.StockQuickRep->Height());
        std::vector<double> o, b;
        // The two sides take turns, so a slow spell of the machine is less likely to hit just one;
        // the median of three drops a single outlier.
        for (int i = 0; i < 3; ++i) {
            o.push_back(bench::ElapsedMs([&] { OurRoad(report, ours); }));
            b.push_back(bench::ElapsedMs([&] { BareRoad(pages, bare); }));
        }
        const double oursMs = bench::Median(o);
        const double bareMs = bench::Median(b);
        const std::string what = "stock list PDF, " + std::to_string(n) + " rows, " +
                                 std::to_string(report.StockQuickRep->PageCount()) + " pages";
        bench::Report(what.c_str(), oursMs, bareMs, "bare libHaru");
        // Only the full size is held to the goals. With 10,000 rows the ratio is the time of 1,000
        // rows over that of 10,000, so about 0.10 means linear growth.
        if (n == rows) {
            std::printf("goals: under 10 s: %s; within 3 x the bare figure: %s; %d rows take %.2f of %d rows' time\n",
                        oursMs < 10000 ? "met" : "NOT met", oursMs <= 3 * bareMs ? "met" : "NOT met", rows / 10,
                        oursLarge / oursMs, rows);
        }
        // Stored after the printout, which still needs the smaller run's time.
        oursLarge = oursMs;
    }
    return 0;
}
