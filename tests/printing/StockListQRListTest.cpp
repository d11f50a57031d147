/*
 * Checks the printed stock list from its column arithmetic to the finished pages. Where a test
 * needs stock rows it adds them before showing the main window, then sets options on the one
 * shared StockListQRListForm and prepares the report. Preparing reads those options and builds the
 * cells anew, so columns, widths and modes have to be set first, and cell pointers taken earlier
 * must be fetched again. The results are read as label positions, cell pictures, page texts, or
 * the text of PDF files written to a temporary folder.
 */
#include "tests/printing/StockListPrintFixture.h"

#include "model/StockRowModel.h"
#include "model/imaging/ImagePaths.h"
#include "platform/vcl/StringList.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::PdfPageText;
using testing_support::TempFolder;

namespace {

class StockListQRList : public testing_support::StockListPrintFixture {
protected:
    // Numbers run from 1 and are padded to three digits, so row 7 is G007 with a cost of 7000. The
    // padding lets tests find goods cells by a G and exactly three digits, which holds up to 999
    // rows.
    void AddRows(int count)
    {
        for (int i = 1; i <= count; ++i)
            AddStock(u"G"_s + QString::number(i).rightJustified(3, u'0'), u"原価"_s, QString::number(i * 1000));
    }
    // Pictures in the project's IMAGE folder, under the reference "000\<name>".
    QString PutPicture(const QString& name, const QImage& picture) const
    {
        const QString folder = Tavrel::GetImageRootPath() + u"/000"_s;
        // mkpath also makes missing parent folders and succeeds when the folder is already there,
        // so a test may store several pictures.
        QDir().mkpath(folder);
        // The suffix of the name picks the file format. A failed save marks the test as failed but
        // still returns the path.
        EXPECT_TRUE(picture.save(folder + u'/' + name));
        return folder + u'/' + name;
    }
};

} // namespace

TEST_F(StockListQRList, WidthsAndCentringOnTheBand)
{
    AddRows(1);
    ShowMainWindow();
    struct Case {
        std::vector<int> widths;
        int mode;
        std::vector<int> printed;
        int offset;
    };
    // Mode 0 keeps the widths, mode 1 only shrinks a table wider than the band, and mode 2 also
    // widens a narrow one. Fractions are dropped: 200 of 650 becomes 200 * 1027 / 650 = 316, and
    // 500 of 1028 becomes 499. The offset is half the space left over, (1027 - 650) / 2 = 188;
    // three columns of 342 leave one pixel, which halves to 0.
    const Case cases[] = {
        {{200, 300, 150}, 0, {200, 300, 150}, 188},
        {{200, 300, 150}, 1, {200, 300, 150}, 188},
        {{200, 300, 150}, 2, {316, 474, 237}, 0},
        {{400, 400, 400}, 1, {342, 342, 342}, 0},
        {{400, 400, 400}, 2, {342, 342, 342}, 0},
        {{500, 527}, 1, {500, 527}, 0},   // exactly the band: not scaled
        {{500, 528}, 1, {499, 527}, 0},   // one pixel more scales every column
        {{0, 0}, 2, {0, 0}, 513},         // nothing to scale by: the table stays
    };
    TStockListQRListForm& form = *StockListQRListForm;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " first width " << c.widths[0]);
        std::vector<std::pair<int, int>> printed;
        // Consecutive field numbers give each column a different item; only the widths matter
        // here.
        for (size_t i = 0; i < c.widths.size(); ++i)
            printed.emplace_back(dfGoodsTurn + static_cast<int>(i), c.widths[i]);
        form.GridWidthMode = c.mode;
        form.IsCentering = true;
        PrepareReport(Items(printed));
        // Every expected width and offset above is worked out from a band of 1027, so another
        // width would make the comparisons below meaningless.
        ASSERT_EQ(form.ColumnHeaderBand->Width(), 1027);
        // The headings stand edge to edge: each starts where the one before it ends.
        int x = c.offset;
        for (size_t i = 0; i < c.printed.size(); ++i) {
            EXPECT_EQ(form.PrintItems[i].PrintWidth, c.printed[i]);
            ASSERT_NE(form.HeadShapes[i], nullptr);
            EXPECT_EQ(form.HeadShapes[i]->Left, x);
            EXPECT_EQ(form.HeadShapes[i]->Width, c.printed[i]);
            x += c.printed[i];
        }
    }
}

TEST_F(StockListQRList, PicturesFitTheirCells)
{
    struct Case {
        int l, m, o, t;
        QRect expected;
    };
    // The picture keeps its proportions and is centred, with fractions dropped. For 400 by 300 the
    // height decides: 400 * 56 / 300 = 74, leaving (100 - 74) / 2 = 13 on the left. For 300 by 100
    // the width decides, giving a height of 33. The 50 by 40 picture already fits and is not
    // enlarged.
    const Case cases[] = {
        {400, 300, 100, 56, {13, 0, 74, 56}},
        {50, 40, 100, 56, {25, 8, 50, 40}},
        {300, 100, 100, 56, {0, 11, 100, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "x" << c.m);
        EXPECT_EQ(Tavrel::FitPictureInCell(c.l, c.m, c.o, c.t), c.expected);
    }
}

TEST_F(StockListQRList, ATransparentPhotoPrintsOnWhiteAndItsFileStays)
{
    // An alpha channel is needed for the transparent border round the red square, which covers
    // pixels 10 to 29 both ways.
    QImage photo(40, 40, QImage::Format_ARGB32);
    photo.fill(Qt::transparent);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            photo.setPixelColor(x, y, Qt::red);
    AddStock(u"P1"_s, u"写真１"_s, u"'000\\p.png'"_s);
    ShowMainWindow();
    const QString file = PutPicture(u"p.png"_s, photo);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();

    // The band height and the column width of 60 decide the size of the cell picture, expected
    // below as 56 by 40.
    StockListQRListForm->DetailBand->Height = 46;
    std::vector<StockListPrintStru> items = Items({{dfPhoto1, 60}});
    TStockListQRListForm& form = *StockListQRListForm;
    form.PrintItems = items;
    form.IsPDFMode = false;
    form.StockQuickRep->Prepare();
    const auto* cell = dynamic_cast<TQRImage*>(form.DetailItems[0]);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->Picture.size(), QSize(56, 40));
    EXPECT_EQ(cell->Picture.pixelColor(1, 1), QColor(Qt::white));
    // Centred in 56 by 40, the 40 by 40 photo starts at x 8, so this point is its pixel (20, 20),
    // inside the red square.
    EXPECT_EQ(cell->Picture.pixelColor(28, 20), QColor(Qt::red));
    // Opening the file again reads it from the start, so the whole content is compared byte for
    // byte with what was there before printing.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
}

TEST_F(StockListQRList, SelectedRowsPagesAndHeadings)
{
    AddRows(120);
    ShowMainWindow();
    TStockListQRListForm& form = *StockListQRListForm;
    form.GridWidthMode = 0;
    form.IsPageNum = true;
    // The total is taken from this field, not counted from the pages, which is why the second page
    // below must read (2/5) whatever the real count is.
    form.PageTotal = 5;

    // A heading wider than its label keeps its whole name and the heading row's height: the
    // writers shrink it, and break it only where it cannot be read on one line.
    form.IsAllData = true;
    TQuickRep& all = PrepareReport(Items({{dfGoodsTurn, 20}, {dfCost, 80}}));
    ASSERT_GT(all.PageCount(), 1);
    EXPECT_EQ(form.HeadLabels[0]->Caption, u"品番"_s);
    EXPECT_EQ(std::tuple(form.HeadLabels[0]->Top, form.HeadLabels[0]->Height), std::tuple(1, 18));
    EXPECT_EQ(PageTexts(all)[1].last(), u"(2/5)"_s);
    // The count takes only texts equal to the whole string, so 11,000 or 21,000 on the same page
    // does not add to it.
    EXPECT_EQ(PageTexts(all)[0].count(u"1,000"_s), 1) << PageTexts(all)[0].join(u'|').toStdString();

    form.IsAllData = false;
    // Both ends are included: rows 5 to 7 print three goods.
    SelectRows(5, 7);
    TQuickRep& some = PrepareReport(Items({{dfGoodsTurn, 100}}));
    ASSERT_EQ(some.PageCount(), 1);
    const QStringList texts = PageTexts(some)[0];
    // The pattern must match the whole text, which leaves out the heading and the page number.
    EXPECT_EQ(texts.filter(QRegularExpression(u"^G\\d{3}$"_s)).size(), 3);

    // Rows picked with Ctrl-click print, as the list paints them selected, and no row between.
    ClickCell(1, 3);
    // Grid rows 3 and 6 are stock indexes 1 and 4, two less each; indexes 2 and 3 lie between them
    // and must not print.
    ClickCell(1, 6, Qt::ControlModifier);
    const QStringList pickedGoods{Tavrel::ShownStock().At(1)->品番, Tavrel::ShownStock().At(4)->品番};
    TQuickRep& picked = PrepareReport(Items({{dfGoodsTurn, 100}}));
    EXPECT_EQ(PageTexts(picked)[0].filter(QRegularExpression(u"^G\\d{3}$"_s)), pickedGoods);

    form.IsPageNum = false;
    PrepareReport(Items({{dfGoodsTurn, 100}}));
    EXPECT_EQ(form.FooterLabel->Caption, QString());
}

TEST_F(StockListQRList, TextsAreSplitAtTheCellWidthAndEnd)
{
    ShowMainWindow();
    TStockListQRListForm& form = *StockListQRListForm;
    PrepareReport(Items({{dfGoodsTurn, 100}}));
    struct Case {
        QString text;
        int width;
        int pieces;
    };
    // Eight characters at two a piece give the 4 pieces of the third case. An empty text gives no
    // piece at all, while a width too small for one character still takes one, so the splitting
    // comes to an end.
    const Case cases[] = {
        {u""_s, 50, 0},
        {u"ABC"_s, 500, 1},
        {u"在庫一覧表の説明"_s, 30, 4}, // two 12-pixel characters stay below 30
        {u"ABC"_s, 1, 3},           // narrower than one character: one character a piece
        {u"ABC"_s, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + u' ' + QString::number(c.width)).toStdString());
        TStringList pieces;
        form.DivideString(&pieces, c.text, c.width);
        ASSERT_EQ(pieces.Count(), c.pieces);
        QString joined;
        for (int i = 0; i < pieces.Count(); ++i)
            joined += pieces.Strings(i);
        // Put together again, the pieces must give the text with nothing lost, repeated or added
        // at the cuts.
        EXPECT_EQ(joined, c.text);
    }
    EXPECT_EQ(form.createOneLineString(u"ABC"_s, 0), u"A"_s);
}

TEST_F(StockListQRList, ADescriptionIsSplitInThePreviewAndLaidOutInThePdf)
{
    AddStock(u"D1"_s, u"商品説明"_s, u"'一行目の長い説明です\\r\\n二行目\\r\\n三行目'"_s);
    ShowMainWindow();
    TStockListQRListForm& form = *StockListQRListForm;
    form.DetailBand->Height = 80;
    form.PrintItems = Items({{dfExplanation, 80}});
    form.IsPDFMode = false;
    form.StockQuickRep->Prepare();
    const TQRMemo* memo = dynamic_cast<TQRMemo*>(form.DetailItems[0]);
    ASSERT_NE(memo, nullptr);
    // The text holds three lines of its own, so more than three means that the long first line was
    // split to fit the width of 80.
    EXPECT_GT(memo->Lines.size(), 3);
    EXPECT_EQ(memo->Lines.join(QString()), u"一行目の長い説明です二行目三行目"_s);

    // In the PDF the writer lays the lines out in a cell wide enough for each.
    form.PrintItems = Items({{dfExplanation, 200}});
    // The mode is read while the cells are made, so it has to change before the next preparation.
    form.IsPDFMode = true;
    form.StockQuickRep->Prepare();
    // Every preparation makes its cells anew.
    memo = dynamic_cast<TQRMemo*>(form.DetailItems[0]);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Lines, (QStringList{u"一行目の長い説明です"_s, u"二行目"_s, u"三行目"_s}));
    const TempFolder folder;
    ASSERT_TRUE(form.QRepPDF.MakePdfFile(folder.File(u"d.pdf"_s)));
    const QString text = PdfPageText(folder.File(u"d.pdf"_s), 0);
    EXPECT_TRUE(text.contains(u"一行目の長い説明です 二行目 三行目"_s)) << text.toStdString();
}

TEST_F(StockListQRList, PreviewPrinterAndPdfShowTheSamePages)
{
    AddRows(60);
    ShowMainWindow();
    TStockListQRListForm& form = *StockListQRListForm;
    form.IsAllData = true;
    form.GridWidthMode = 1;
    const auto items = Items({{dfGoodsTurn, 120}, {dfTradeName, 200}, {dfCost, 90}});
    // The number of pages is known only after a preparation, so the first one counts them and the
    // second prints with that total.
    form.PageTotal = PrepareReport(items, true).PageCount();
    TQuickRep& report = PrepareReport(items, true);
    ASSERT_GE(report.PageCount(), 2);
    const std::vector<QStringList> preview = PageTexts(report);

    const TempFolder folder;
    ASSERT_TRUE(form.QRepPDF.MakePdfFile(folder.File(u"list.pdf"_s)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.File(u"printer.pdf"_s));
    report.SetUpPrinter(printer);
    report.Print(printer);

    for (const QString& name : {u"list.pdf"_s, u"printer.pdf"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.File(name);
        const auto sizes = testing_support::PdfPageSizes(path);
        // The page counts must agree before the loop below uses the preview's page numbers on this
        // file.
        ASSERT_EQ(sizes.size(), preview.size());
        // 841.89 points are 297 mm, the long side of A4, so the page lies in landscape.
        EXPECT_NEAR(sizes[0].width(), 841.89, 0.5);
        // Texts are compared page by page, so a row that moves to another page in one of the files
        // fails here; their order within a page is not checked.
        for (size_t page = 0; page < preview.size(); ++page) {
            const QString text = PdfPageText(path, static_cast<int>(page));
            for (const QString& cell : preview[page])
                EXPECT_TRUE(text.contains(cell)) << "page " << page << ": " << cell.toStdString();
        }
    }
}
