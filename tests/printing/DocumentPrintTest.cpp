// Printing a document: the page copied onto the report's band, previewed or written as PDF,
// read back with poppler's tools.
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "model/printing/DocumentStore.h"
#include "printing/DocumentDialogs.h"
#include "platform/vcl/WholeFile.h"
#include "printing/SeikyuPrintFrm.h"
#include "tests/printing/DocumentFixture.h"
#include "tests/support/InkCompare.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/SmallDisk.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTest>

#include <cerrno>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a company and a tax ratio, fills a small bill and finds what the page has put on
// the report's band, so the tests can compare page, band and PDF.
class DocumentPrint : public testing_support::DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // These values are set after the base's set-up and before a page opens, since the page
        // reads the company's texts and the ratio when its labels load.
        RateInf.COMPANY_COMPANYNAME = u"見本商店"_s;
        RateInf.COMPANY_ADDRESS1 = u"東京都千代田区千代田1-1"_s;
        RateInf.COMPANY_TELEPHONE = u"TEL 03-1234-5678"_s;
        RateInf.COMPANY_TAXRATIO = 10;
    }
    // Leaves the amount to the page: 2 x 1,500 gives a subtotal of 3,000, and 10 % tax makes a
    // total of 3,300, the figures the tests look for. The comma typed into the price must be
    // accepted.
    static void Fill(TDocumentForm& f)
    {
        f.NewBtn->click();
        f.NameEdit->SetText(u"山田"_s);
        f.ItemEdit->SetText(u"春の仕入"_s);
        TypeCell(f, 1, 0, u"1"_s);
        TypeCell(f, 1, 1, u"りんご"_s);
        TypeCell(f, 1, 2, u"2"_s);
        TypeCell(f, 1, 3, u"1,500"_s);
    }
    // The printable of the band at this place, as the shape, label or image it is.
    template <class Printable>
    static const Printable* At(int left, int top)
    {
        // The place must match exactly, and the cast passes over other kinds of printable at the
        // same spot. The first match is returned, still owned by the band; with no match the
        // result is null, so callers assert it before use.
        for (const auto& p : SeikyuPrintForm->PrintBand->Printables())
            if (const auto* found = dynamic_cast<const Printable*>(p.get()); found && p->Left == left && p->Top == top)
                return found;
        return nullptr;
    }
};

} // namespace

// The preview hands the printer what the PDF holds: the page printed to a file through the
// preview's own printing, as a printer driver takes it, and the saved PDF look the same,
// every text in its place and at its size.
TEST_F(DocumentPrint, ThePrinterGetsThePageThePdfShows)
{
    constexpr int kDpi = 150;
    const std::vector<const char*> papers{"B5", "A4"}; // A4 last: the paper choice is stored
    Open([&](TDocumentForm& f) {
        Fill(f);
        // This line strains the layout: the name is longer than its column, and 1234567 x 98765
        // has twelve digits. Cutting or shrinking that differs between paper and PDF would show
        // here.
        TypeCell(f, 2, 1, u"とても長い品目名が欄に収まらないときも紙とPDFは同じ"_s);
        TypeCell(f, 2, 2, u"1234567"_s);
        TypeCell(f, 2, 3, u"98765"_s);
        f.NoEdit->SetText(u"No. 2024-0305-001"_s);
        pickFile_ = Bitmap(u"stamp.bmp"_s, 40, 40);
        QTest::mouseClick(f.StampImage1, Qt::LeftButton);
        for (const char* paper : papers) {
            SCOPED_TRACE(paper);
            (QString::fromLatin1(paper) == u"B5"_s ? f.B5RBtn : f.A4RBtn)->click();
            const QString pdf = files_.File(QString::fromLatin1(paper) + u"-saved.pdf"_s);
            // The name must be set before the click, as it stands for the answer of the save
            // dialog.
            saveAs_ = pdf;
            f.PdfBtn->click();
            const QString printed = files_.File(QString::fromLatin1(paper) + u"-printer.pdf"_s);
            // Takes the place of the preview for the click on PrintBtn below. It is made anew for
            // each paper, because it prints to that paper's own file.
            const testing_support::ScopedSeam<report::Previewer> printer{
                report::SetPreviewer, [&](TQuickRep& report) {
                    // What the preview dialog does when the person prints from it.
                    QPrinter target(QPrinter::HighResolution);
                    // Printing goes into a PDF file, so no real printer is needed and the result
                    // can be rendered just like the saved one.
                    target.setOutputFormat(QPrinter::PdfFormat);
                    target.setOutputFileName(printed);
                    // The printer has to know its paper before painting begins, so the set-up
                    // comes before Print.
                    report.SetUpPrinter(target);
                    report.Print(target);
                }};
            f.PrintBtn->click();
            ASSERT_EQ(testing_support::PdfPageSizes(printed).size(), 1u);
            const QImage saved = testing_support::PdfPageImage(pdf, 0, kDpi);
            QImage onPaper = testing_support::PdfPageImage(printed, 0, kDpi);
            ASSERT_FALSE(saved.isNull());
            // The printer's page is the paper in whole points: a pixel more or less.
            ASSERT_LE(std::abs(onPaper.width() - saved.width()) + std::abs(onPaper.height() - saved.height()), 2);
            // Brought to exactly the same size, the two pictures can be compared pixel by pixel.
            onPaper = onPaper.scaled(saved.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const testing_support::InkMap fileInk(saved);
            const testing_support::InkMap paperInk(onPaper);
            EXPECT_LT(testing_support::InkMismatch(fileInk, paperInk, saved.rect(), 1), 0.02) << "the whole page";
            // Each word of the PDF, with the page around it: a text larger, moved or cut on
            // paper shows here even where the page's rules outweigh it.
            const double scale = kDpi / 72.0;
            for (const testing_support::PdfWord& word : testing_support::PdfWords(pdf)) {
                SCOPED_TRACE(word.text.toStdString());
                const QRectF box(word.box.topLeft() * scale, word.box.size() * scale);
                // The box is widened by 4 pixels on each side, so ink that has moved just outside
                // it counts too. The limit is looser than for the page, since a few pixels weigh
                // more in so small an area.
                EXPECT_LT(testing_support::InkMismatch(fileInk, paperInk, box.toAlignedRect().adjusted(-4, -4, 4, 4), 1), 0.08);
            }
        }
    });
}

TEST_F(DocumentPrint, ThePageIsCopiedOntoTheBandAtItsSizes)
{
    Open([&](TDocumentForm& f) {
        Fill(f);
        f.PrintBtn->click();
        EXPECT_EQ(previews_, 1);
        EXPECT_EQ(previewed_.size(), 1u);
        struct Shape {
            const char* name;
            int left, top, width, height;
            TQRShapeType type;
        };
        // Places and sizes are those on the band. The subtotal's two boxes adjoin: the label's
        // starts at 255 and is 108 wide, which ends at 363, where the field's frame begins.
        const std::vector<Shape> shapes{
            {"the date underline", 0, 15, 426, 1, qrsHorLine},
            {"the box around the subtotal label", 255, 505, 108, 19, qrsRectangle},
            {"the subtotal field's frame", 363, 505, 67, 19, qrsRectangle},
            {"stamp 1's frame", 348, 145, 41, 45, qrsRectangle},
        };
        for (const Shape& s : shapes) {
            SCOPED_TRACE(s.name);
            const TQRShape* shape = At<TQRShape>(s.left, s.top);
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(std::tuple(shape->Width, shape->Height, shape->Shape), std::tuple(s.width, s.height, s.type));
        }
        // The text starts 4 to the right of its frame's edge at 363, and (18 - 12) / 2 = 3 below
        // its top, at 508.
        const TQRLabel* subtotal = At<TQRLabel>(367, 505 + (18 - 12) / 2);
        ASSERT_NE(subtotal, nullptr);
        EXPECT_EQ(std::tuple(subtotal->Width, subtotal->Caption, subtotal->Alignment),
                  std::tuple(60, u"3,000"_s, taRightJustify));
        // The title's top is negative, 13 - 23 = -10, so it begins above the band's own origin.
        const TQRLabel* title = At<TQRLabel>(1, 13 - 23);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Caption, u"請 求 書"_s);
        // 24 / 0.60 = 40. In VCL a negative height gives the size of the characters themselves,
        // without the line's extra leading.
        EXPECT_EQ(title->Font.Height, -40); // 24 pixels at zoom 60 print as large as on the page
        const std::vector<std::pair<QRadioButton*, std::tuple<double, TQRPaperSize, int>>> papers{
            {f.B5RBtn, {70, B5, 627}}, {f.A4RBtn, {60, A4, 630}}};
        // The paper decides zoom, page size and band height together, so all three are compared
        // after each print; a value left from the paper before would show.
        for (const auto& [paper, expected] : papers) {
            paper->click();
            f.PrintBtn->click();
            const TQuickRep& rep = *SeikyuPrintForm->SeikyuRep;
            EXPECT_EQ(std::tuple(rep.Zoom, rep.Page.PaperSize, SeikyuPrintForm->PrintBand->Height), expected);
        }
    });
}

TEST_F(DocumentPrint, ThePdfHoldsOnePageOfItsPaperWithTheDocumentsTexts)
{
    // The sizes are in points: 210 x 297 mm for A4 and 182 x 257 mm, the Japanese B5. A4 comes
    // twice, so the way back from B5 is checked as well as the way there.
    const std::vector<std::pair<const char*, QSizeF>> papers{
        {"A4", {595.276, 841.89}}, {"B5", {515.9055, 728.504}}, {"A4", {595.276, 841.89}}};
    Open([&](TDocumentForm& f) {
        Fill(f);
        modal_.On<TLabelModifyForm>([](TLabelModifyForm& m) {
            m.LabelValEdit->SetText({});
            m.ModifyBtn->click();
        });
        QTest::mouseClick(f.UnitLabel, Qt::LeftButton); // an empty label prints nothing
        int n = 0;
        for (const auto& [paper, size] : papers) {
            SCOPED_TRACE(paper);
            (QString::fromLatin1(paper) == u"B5"_s ? f.B5RBtn : f.A4RBtn)->click();
            // The counter gives each PDF a new name, so a failed save cannot pass on the file of
            // the round before.
            saveAs_ = files_.File(QString::asprintf("doc%d.pdf", n++));
            f.PdfBtn->click();
            const std::vector<QSizeF> pages = testing_support::PdfPageSizes(*saveAs_);
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_NEAR(pages[0].width(), size.width(), 0.01);
            EXPECT_NEAR(pages[0].height(), size.height(), 0.01);
        }
        // Reads the last file written, the second A4 one.
        const QString text = testing_support::PdfPageText(*saveAs_, 0);
        for (const QString& expected : {u"請 求 書"_s, u"山田"_s, u"様"_s, u"見本商店"_s, u"東京都千代田区千代田1-1"_s,
                                        u"TEL 03-1234-5678"_s, u"りんご"_s, u"1,500"_s, u"3,000"_s, u"春の仕入"_s}) {
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
        }
        // The total is the subtotal of 3,000 plus 10 % tax, written with the yen sign and the
        // closing dash.
        EXPECT_TRUE(text.contains(u"¥3,300-"_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"単位"_s));
    });
}

// Switching the kind used to bring back the sample company and the bill's title on the other
// two kinds, and saving stored them there.
TEST_F(DocumentPrint, EveryKindPrintsTheShopsDataAndItsOwnTitleInEmbeddedFaces)
{
    RateInf.COMPANY_TRANSFER1 = u"振込先：つぐみ野銀行 本店 普通 7654321"_s;
    // Pointers to members let the table name a button before there is a form; the loop applies
    // them to the open one. The delivery note comes twice, with the estimate in between.
    const std::vector<std::pair<TSpeedButton* TDocumentForm::*, QString>> kinds{
        {&TDocumentForm::BillBtn, u"請 求 書"_s},
        {&TDocumentForm::DeliveredBtn, u"納 品 書"_s},
        {&TDocumentForm::EstimateBtn, u"見 積 書"_s},
        {&TDocumentForm::DeliveredBtn, u"納 品 書"_s}, // and again, after saving
    };
    Open([&](TDocumentForm& f) {
        Fill(f);
        int n = 0;
        for (const auto& [button, title] : kinds) {
            SCOPED_TRACE(title.toStdString());
            (f.*button)->click();
            saveAs_ = files_.File(QString::asprintf("kind%d.pdf", n++));
            f.PdfBtn->click();
            const QString text = testing_support::PdfPageText(*saveAs_, 0);
            for (const QString& expected : {title, u"見本商店"_s, u"TEL 03-1234-5678"_s, u"東京都千代田区千代田1-1"_s,
                                            u"つぐみ野銀行"_s})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
            // None of the sample company's texts may appear on a page of any kind, even when the
            // shop's own data is there too.
            for (const QString& sample : {u"サンプル"_s, u"00-0000-0000"_s, u"見本銀行"_s})
                EXPECT_FALSE(text.contains(sample)) << sample.toStdString() << " in " << text.toStdString();
            // An embedded face prints the same on a machine that lacks it, and the Unicode map is
            // what lets the text be searched and copied.
            for (const testing_support::PdfFont& font : testing_support::PdfFonts(*saveAs_))
                EXPECT_TRUE(font.embedded && font.unicodeMap) << font.name.toStdString();
            if (title == u"請 求 書"_s) {
                // A one-page bill with its faces embedded stays small enough to mail.
                const qint64 size = QFileInfo(*saveAs_).size();
                // The size is also written to the test's report, where its growth can be followed
                // before it reaches the limit of 307,200 bytes.
                RecordProperty("one_page_bill_bytes", std::to_string(size));
                EXPECT_LE(size, 300 * 1024);
            }
        }
    });
    // Looks at the stored label as well as the printed one, after each kind has been written as a
    // PDF. With no entry the result is empty, which passes too.
    EXPECT_EQ(TVRegIni().ReadString(u"ESTIMATE_LABELS"_s, u"CompanyNameLabel"_s, {}).contains(u"サンプル"_s), false);
}

TEST_F(DocumentPrint, AFailedOrCancelledPdfStillSavesTheDocument)
{
    // A plain file stands where the path needs a folder, so creating the PDF beneath it fails
    // whatever rights the test runs with.
    const QString blocker = files_.Write(u"not-a-folder"_s, "x");
    // No name stands for a cancelled save dialog, which must stay silent; the impossible path must
    // bring one message box.
    const std::vector<std::pair<std::optional<QString>, int>> cases{{std::nullopt, 0}, {blocker + u"/doc.pdf"_s, 1}};
    Open([&](TDocumentForm& f) {
        Fill(f);
        for (const auto& [file, boxes] : cases) {
            SCOPED_TRACE(file.value_or(u"cancelled"_s).toStdString());
            // The history is cleared before each case, so the document found after the click was
            // saved by that click and not by the case before.
            TVHistRegIni().EraseSection({});
            saveAs_ = file;
            if (boxes)
                boxes_.Answer(vcl::IDOK);
            f.PdfBtn->click();
            // The entry's key is made of the day, the customer and the subject, the last two as
            // Fill typed them.
            EXPECT_TRUE(Tavrel::DocumentExists(u"20240305,\"山田\",\"春の仕入\""_s));
            if (boxes) {
                EXPECT_EQ(boxes_.Last().text, u"PDFファイル["_s + *file + u"]の保存に失敗しました。"_s);
            }
        }
    });
}

TEST_F(DocumentPrint, APdfOntoAFullDiskNamesTheSystemsReason)
{
    testing_support::SmallDisk disk(u"1m"_s);
    // Ends the test as skipped where the small disk could not be mounted; filling it would make no
    // sense then.
    SKIP_UNLESS_MOUNTED(disk);
    // The disk is filled before the page opens, so the PDF finds no room left.
    disk.Fill();
    Open([&](TDocumentForm& f) {
        Fill(f);
        saveAs_ = disk.File(u"doc.pdf"_s);
        boxes_.Answer(vcl::IDOK);
        f.PdfBtn->click();
        ASSERT_EQ(boxes_.Shown().size(), 1u);
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(boxes_.Last().text, u"PDFファイル["_s + *saveAs_ + u"]の保存に失敗しました。"_s);
        // The reason is compared with the system's own text for ENOSPC, not with a fixed sentence,
        // since its wording depends on platform and language. It belongs in the details; the main
        // text is the same as for other failed saves.
        EXPECT_TRUE(boxes_.Last().details.contains(vcl::SystemErrorText(ENOSPC))) << boxes_.Last().details.toStdString();
        // A failed save must not leave a cut-off PDF behind under the chosen name.
        EXPECT_FALSE(QFile::exists(*saveAs_));
    });
}
