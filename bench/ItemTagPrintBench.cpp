// The item tags' PDF road without its dialog, offscreen: both preparations of the tag report
// and the PDF file, one CODE-128 label per stock row on the default A4 sheet (--rows N,
// 1,000 unless given), beside a bare libHaru program writing the same frames, texts and
// barcode images on the same pages.
// Goals: under 10 s and within 3 x the bare figure.
#include "bench/BarePdf.h"
#include "bench/BenchTiming.h"
#include "controls/BarcodeSymbology.h"
#include "foundation/ProcessMemory.h"
#include "model/StockRowModel.h"
#include "model/StockData.h"
#include "model/printing/PrintSettings.h"
#include "platform/report/QRepPDF.h"
#include "platform/vcl/NarrowText.h"
#include "printing/ItemDisplayQR.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <hpdf.h>

#include <array>
#include <vector>

namespace {

// Fills the shown stock list with generated rows for as long as the object lives; the list is
// handed the addresses of the elements of `records`.
struct StockRows {
    explicit StockRows(int rows)
    {
        // The vector gets its full size before an address is taken, since a later growth would
        // move the elements the list was given.
        records.resize(static_cast<size_t>(rows));
        Tavrel::ShownStock().Resize(0);
        for (int i = 0; i < rows; ++i) {
            ClsStockData& r = records[static_cast<size_t>(i)];
            r.品番 = QStringLiteral("TV-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            r.商品ID = QStringLiteral("ID%1").arg(i * 7);
            r.商品名 = QStringLiteral("商品名その%1").arg(i);
            r.備考 = QStringLiteral("形式 %1").arg(i % 97);
            // Days run 01 to 28 and start again, so row 27 gives 2026/12/28, row 28 gives
            // 2026/12/01, and the date is valid for any row count.
            r.仕入日 = QStringLiteral("2026/12/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        }
        for (ClsStockData& r : records)
            Tavrel::ShownStock().Append(&r);
    }
    // The body runs before `records` is destroyed, so the list is emptied while the rows still
    // exist.
    ~StockRows() { Tavrel::ShownStock().Resize(0); }
    // A copy's destructor would empty the shared list while the first object still needs it.
    StockRows(const StockRows&) = delete;
    StockRows& operator=(const StockRows&) = delete;
    std::vector<ClsStockData> records;
};

// Ours: as the dialog's PDF road runs once the file is chosen.
void OurRoad(TItemDisplayQRForm& report, const QString& file)
{
    report.ItemDisplayQuickRep->Prepare();
    report.ItemDisplayQuickRep->Prepare();
    bench::Require(report.QRepPDF.MakePdfFile(file), "MakePdfFile");
}

// What the bare program writes, per page, taken once from our recording, in points.
struct BareText {
    // Page coordinates grow upwards from the bottom edge, so `top` is larger than `bottom`.
    float left, top, right, bottom, size;
    std::string text;
    HPDF_TextAlignment align;
};
struct BareImage {
    float left, bottom, width, height;
    int pixelsWide, pixelsHigh;
    // Three bytes a pixel, rows from the top without padding: pixelsWide * pixelsHigh * 3 bytes.
    std::vector<HPDF_BYTE> rgb;
};
struct BarePage {
    std::vector<BareText> texts;
    // Left, bottom, width and height, in the order HPDF_Page_Rectangle takes them.
    std::vector<std::array<float, 4>> frames;
    std::vector<BareImage> images;
};

// Scales the recorded items from report units to A4 points. `orgWidth` and `orgHeight` must be in
// the units of the items' rectangles and not zero; kinds other than 1, 2, 5 and 6 are left out.
std::vector<BarePage> BarePages(const nsQRepPDF& recorder, double orgWidth, double orgHeight)
{
    const double w = 595.276;
    const double h = 841.89;
    const auto x = [&](double v) { return static_cast<float>(v * w / orgWidth); };
    // The recording counts downwards from the top, so the axis is turned over: 0 gives 841.89 and
    // `orgHeight` gives 0.
    const auto y = [&](double v) { return static_cast<float>(h - v * h / orgHeight); };
    std::vector<BarePage> pages;
    for (const auto& recorded : recorder.Pages()) {
        BarePage page;
        for (const typQRepPDFData& item : recorded) {
            const TRect& r = item.Rect;
            if (item.Kind == 5) {
                page.frames.push_back({x(r.Left), y(r.Bottom), x(r.Right) - x(r.Left), y(r.Top) - y(r.Bottom)});
            } else if (item.Kind == 1 || item.Kind == 2) {
                page.texts.push_back({x(r.Left), y(r.Top), x(r.Right), y(r.Bottom),
                                      static_cast<float>(std::abs(item.FontSize) * h / orgHeight),
                                      item.Text.toUtf8().toStdString(),
                                      item.Alignment == taRightJustify ? HPDF_TALIGN_RIGHT
                                      : item.Alignment == taCenter     ? HPDF_TALIGN_CENTER
                                                                       : HPDF_TALIGN_LEFT});
            } else if (item.Kind == 6 && !item.Picture.isNull()) {
                const QImage rgb = item.Picture.convertToFormat(QImage::Format_RGB888);
                // The size comes from the picture's pixels, one pixel counting as one report unit,
                // and not from the rectangle: 200 pixels on a report 2000 wide give about 59.5
                // points.
                BareImage image{x(r.Left), y(r.Bottom), static_cast<float>(rgb.width() * w / orgWidth),
                                static_cast<float>(rgb.height() * h / orgHeight), rgb.width(), rgb.height(), {}};
                // Copied line by line because QImage pads each line to a multiple of four bytes:
                // 101 pixels fill 303 bytes of a 304-byte line, and libHaru expects them packed.
                for (int line = 0; line < rgb.height(); ++line)
                    image.rgb.insert(image.rgb.end(), rgb.constScanLine(line), rgb.constScanLine(line) + rgb.width() * 3);
                page.images.push_back(std::move(image));
            }
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

// Works from pages converted beforehand, so its time is that of libHaru building and saving the
// document.
void BareRoad(const std::vector<BarePage>& pages, const QString& file)
{
    const bench::BarePdf bare = bench::NewBarePdf();
    HPDF_Doc doc = bare.doc;
    HPDF_Font font = bare.font;
    for (const BarePage& p : pages) {
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        HPDF_Page_SetLineWidth(page, 0.5f);
        for (const auto& f : p.frames)
            HPDF_Page_Rectangle(page, f[0], f[1], f[2], f[3]);
        // One stroke draws all the rectangles gathered above and ends the path; libHaru accepts no
        // text object while a path is open.
        HPDF_Page_Stroke(page);
        for (const BareText& t : p.texts) {
            HPDF_Page_BeginText(page);
            HPDF_Page_SetFontAndSize(page, font, t.size);
            HPDF_Page_TextRect(page, t.left, t.top, t.right, t.bottom, t.text.c_str(), t.align, nullptr);
            HPDF_Page_EndText(page);
        }
        for (const BareImage& i : p.images) {
            // Each label loads its own image object, so the image work grows with the number of
            // labels.
            HPDF_Image image = HPDF_LoadRawImageFromMem(doc, i.rgb.data(), static_cast<HPDF_UINT>(i.pixelsWide),
                                                        static_cast<HPDF_UINT>(i.pixelsHigh), HPDF_CS_DEVICE_RGB, 8);
            HPDF_Page_DrawImage(page, image, i.left, i.bottom, i.width, i.height);
        }
    }
    bench::Require(HPDF_SaveToFile(doc, QFile::encodeName(file).constData()) == HPDF_OK, "the bare save");
    HPDF_Free(doc);
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir root;
    // The environment is set before QApplication is built, because Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    const int rows = bench::RowsOption(argc, argv, 1000);

    // Declared before `report` and so destroyed after it: the rows stay listed for the form's
    // whole life.
    StockRows stock(rows);
    // Starts from the type's defaults, so only the two fields set below differ from them.
    ItemDisplayPrintSetting = typItemDisplayPrintSetting{};
    ItemDisplayPrintSetting.BarType = cbarCODE128;
    ItemDisplayPrintSetting.PrintNumType = true;
    TItemDisplayQRForm report;
    const QString ours = root.filePath(QStringLiteral("ours.pdf"));
    const QString bare = root.filePath(QStringLiteral("bare.pdf"));
    OurRoad(report, ours); // warm-up, and the pages the bare program writes
    const std::vector<BarePage> pages =
        BarePages(report.QRepPDF, report.ItemDisplayQuickRep->Width(), report.ItemDisplayQuickRep->Height());
    std::vector<double> o, b;
    // The two roads take turns, so a slow spell of the machine tends to touch both sets of
    // figures.
    for (int i = 0; i < 5; ++i) {
        o.push_back(bench::ElapsedMs([&] { OurRoad(report, ours); }));
        b.push_back(bench::ElapsedMs([&] { BareRoad(pages, bare); }));
    }
    const double oursMs = bench::Median(o);
    const double bareMs = bench::Median(b);
    const std::string what = "item tags PDF (CODE-128), " + std::to_string(report.LabelCnt) + " labels, " +
                             std::to_string(report.ItemDisplayQuickRep->PageCount()) + " pages";
    bench::Report(what.c_str(), oursMs, bareMs, "bare libHaru");
    // A missed goal is only printed and the exit code stays 0. With 900 ms against a bare 250 ms
    // the first goal is met and the second is not, as 900 is above 750.
    std::printf("goals: under 10 s: %s; within 3 x the bare figure: %s\n", oursMs < 10000 ? "met" : "NOT met",
                oursMs <= 3 * bareMs ? "met" : "NOT met");
    return 0;
}
