#include "platform/report/nsPDF.h"

#include "platform/report/HaruErrors.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using testing_support::TempFolder;

namespace {

// A one-page document whose report page is the PDF page itself, one report pixel a point.
struct OnePage {
    explicit OnePage(double widthMm = 400 * 25.4 / 72, double heightMm = 400 * 25.4 / 72)
    {
        EXPECT_TRUE(pdf.Create());
        EXPECT_TRUE(pdf.AddPage(HPDF_PAGE_SIZE_COMM10, HPDF_PAGE_PORTRAIT, widthMm, heightMm));
        pdf.SetOrgSize(pdf.PageWidth(), pdf.PageHeight());
    }
    QString Save(const TempFolder& folder)
    {
        const QString path = folder.File(u"out.pdf"_s);
        EXPECT_TRUE(pdf.SaveToFile(QFile::encodeName(path).toStdString()));
        return path;
    }
    nsPDF pdf;
};

// The box of the red dots of a render.
QRect RedInk(const QImage& shot)
{
    QRect ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)).red() > 200 && QColor(shot.pixel(x, y)).green() < 80)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QStringList TempFiles()
{
    return QDir(QDir::tempPath()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

} // namespace

TEST(nsPDF, PageSizesInBothDirections)
{
    struct Case {
        _HPDF_PageSizes size;
        double widthMm, heightMm;
        double portraitW, portraitH;
    };
    const Case cases[] = {
        {HPDF_PAGE_SIZE_A3, 0, 0, 841.89, 1190.55},  {HPDF_PAGE_SIZE_A4, 0, 0, 595.276, 841.89},
        {HPDF_PAGE_SIZE_A5, 0, 0, 419.528, 595.276}, {HPDF_PAGE_SIZE_B4, 0, 0, 728.504, 1031.81},
        {HPDF_PAGE_SIZE_B5, 0, 0, 515.906, 728.504}, {HPDF_PAGE_SIZE_COMM10, 100, 50, 283.46, 141.73},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        for (const _HPDF_PageDirection direction : {HPDF_PAGE_PORTRAIT, HPDF_PAGE_LANDSCAPE}) {
            SCOPED_TRACE(testing::Message() << "size " << c.size << " direction " << direction);
            nsPDF pdf;
            ASSERT_TRUE(pdf.Create());
            ASSERT_TRUE(pdf.AddPage(c.size, direction, c.widthMm, c.heightMm));
            const QString path = folder.File(u"size.pdf"_s);
            ASSERT_TRUE(pdf.SaveToFile(QFile::encodeName(path).toStdString()));
            const auto sizes = testing_support::PdfPageSizes(path);
            ASSERT_EQ(sizes.size(), 1u);
            // A custom page keeps its width and height whatever the direction.
            const bool swap = direction == HPDF_PAGE_LANDSCAPE && c.size != HPDF_PAGE_SIZE_COMM10;
            EXPECT_NEAR(sizes[0].width(), swap ? c.portraitH : c.portraitW, 0.01);
            EXPECT_NEAR(sizes[0].height(), swap ? c.portraitW : c.portraitH, 0.01);
        }
    }
}

TEST(nsPDF, JapaneseTextWhereAlignmentAndLayoutPutIt)
{
    struct Case {
        TRect box;
        TAlignment alignment;
        TTextLayout layout;
        double margin;
        double expectLeft, expectTop; // points from the top left, -1: not checked
        double expectRight;
    };
    // "在庫一覧" at 10 points is 40 points wide.
    const Case cases[] = {
        // A 30-high box at tlCenter holds the text in its middle 10-point band.
        {{100, 100, 300, 130}, taLeftJustify, tlCenter, 0, 100, 110, -1},
        // tlTop: from the top of the box.
        {{100, 100, 300, 130}, taLeftJustify, tlTop, 0, 100, 100, -1},
        // Right alignment inside a margin of 5.
        {{100, 200, 300, 210}, taRightJustify, tlCenter, 5, -1, -1, 295},
        // A box narrower than the text and both margins: the margins are dropped.
        {{100, 250, 145, 260}, taLeftJustify, tlCenter, 5, 100, -1, -1},
        {{100, 300, 300, 310}, taCenter, tlCenter, 0, 180, -1, 220},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box at " << c.box.Left << "," << c.box.Top);
        OnePage page;
        page.pdf.PrintPDFText(c.box, "MS-Gothic", 10, c.alignment, c.layout, ToNarrowString(u"在庫一覧"_s), c.margin);
        const auto words = testing_support::PdfWords(page.Save(folder));
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].text, u"在庫一覧"_s);
        EXPECT_NEAR(words[0].box.width(), 40, 1);
        if (c.expectLeft >= 0) {
            EXPECT_NEAR(words[0].box.left(), c.expectLeft, 0.6);
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(words[0].box.right(), c.expectRight, 0.6);
        }
        if (c.expectTop >= 0) {
            EXPECT_NEAR(words[0].box.top(), c.expectTop, 1.5);
        }
    }
}

TEST(nsPDF, EveryFaceIsEmbeddedWithItsTextReadBack)
{
    const TempFolder folder;
    OnePage page;
    int top = 10;
    for (const char* font : {"MS-Gothic,Bold", "MS-Mincyo,Italic", "MS-PGothic,BoldItalic", "MS-PMincyo"})
        EXPECT_TRUE(
            page.pdf.PrintPDFText({10, top, 300, top += 20}, font, 10, taLeftJustify, tlTop, ToNarrowString(u"商品"_s), 0));
    // A name no face stands for is drawn in the proportional Gothic, as the recorder maps an
    // unknown face: its text is kept.
    EXPECT_TRUE(page.pdf.PrintPDFText({10, 200, 300, 220}, "Arial", 10, taLeftJustify, tlTop, "kept", 0));
    const QString path = page.Save(folder);
    QStringList names;
    for (const testing_support::PdfFont& font : testing_support::PdfFonts(path)) {
        SCOPED_TRACE(font.name.toStdString());
        EXPECT_TRUE(font.embedded);
        EXPECT_TRUE(font.subset);
        EXPECT_TRUE(font.unicodeMap);
        names << font.name.section(u'+', 1);
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{u"IPAGothic"_s, u"IPAMincho"_s, u"IPAPGothic"_s, u"IPAPMincho"_s}));
    EXPECT_EQ(testing_support::PdfPageText(path, 0), u"商品 商品 商品 商品 kept"_s);
    // Only the glyphs used are written: four faces stay small.
    EXPECT_LT(QFileInfo(path).size(), 200 * 1024);
}

// The faces used to be named, not embedded: viewers outside Windows drew every blank as a box
// and overlapped proportional text. Both viewer families now draw the same glyphs in the same
// places, and a blank is blank.
TEST(nsPDF, BlanksAndCommasDrawnAlikeByPopplerAndGhostscript)
{
    const TempFolder folder;
    OnePage page(200 * 25.4 / 72, 60 * 25.4 / 72);
    ASSERT_TRUE(page.pdf.PrintPDFText({5, 5, 195, 25}, "MS-Gothic", 12, taLeftJustify, tlCenter,
                                      ToNarrowString(u"請 求 書 ¥42,279-"_s), 0));
    ASSERT_TRUE(page.pdf.PrintPDFText({5, 30, 195, 50}, "MS-PGothic", 12, taLeftJustify, tlCenter,
                                      ToNarrowString(u"TEL 03-1234-5678 42,279"_s), 0));
    const QString path = page.Save(folder);
    EXPECT_EQ(testing_support::PdfPageText(path, 0), u"請 求 書 ¥42,279- TEL 03-1234-5678 42,279"_s);
    constexpr int kDpi = 288; // four dots a point
    const QImage poppler = testing_support::PdfPageImage(path, 0, kDpi);
    const QImage ghostscript = testing_support::GhostscriptPageImage(path, 0, kDpi);
    ASSERT_FALSE(poppler.isNull());
    ASSERT_FALSE(ghostscript.isNull());
    ASSERT_EQ(poppler.size(), ghostscript.size());
    // The renderers smooth edges their own ways: a dot of ink counts as drawn alike when the
    // other render has ink within two dots (half a point) of it. Another face, or text moved
    // or overlapping, differs by far more.
    const auto inked = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const auto near = [&](const QImage& image, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() && inked(image, nx, ny))
                    return true;
            }
        return false;
    };
    int ink = 0;
    int differ = 0;
    for (int y = 0; y < poppler.height(); ++y)
        for (int x = 0; x < poppler.width(); ++x) {
            const bool a = inked(poppler, x, y);
            const bool b = inked(ghostscript, x, y);
            ink += a || b;
            differ += (a && !near(ghostscript, x, y)) || (b && !near(poppler, x, y));
        }
    ASSERT_GT(ink, 1000);
    EXPECT_LT(differ, ink / 100) << differ << " of " << ink << " inked dots differ";
    // The blanks between the fixed-pitch characters hold no ink: half an em each, 6 points.
    const auto words = testing_support::PdfWords(path);
    ASSERT_GE(words.size(), 3u);
    for (size_t i = 0; i + 1 < 3; ++i) {
        const int from = static_cast<int>(std::ceil(words[i].box.right() * 4)) + 2;
        const int to = static_cast<int>(std::floor(words[i + 1].box.left() * 4)) - 2;
        EXPECT_GE(to - from, 16);
        for (int x = from; x < to; ++x)
            for (int y = 5 * 4; y < 25 * 4; ++y)
                ASSERT_GE(qGray(poppler.pixel(x, y)), 128) << "ink in the blank at " << x << "," << y;
    }
}

TEST(nsPDF, LongTextBrokenByCharacterNothingDropped)
{
    const QString text = u"春夏秋冬の限定パッケージ、贈答用の化粧箱入り。Gift boxed edition for the season"_s;
    struct Case {
        const char* name;
        TRect box;
        TTextLayout layout;
        bool whole; // else what fits, ended with a visible mark
    };
    const Case cases[] = {
        {"a tall memo", {10, 10, 110, 200}, tlTop, true},
        {"a one-line cell", {10, 10, 110, 22}, tlTop, false},
        {"a one-line label", {10, 10, 110, 22}, tlCenter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        OnePage page;
        ASSERT_TRUE(page.pdf.PrintPDFText(c.box, "MS-PGothic", 10, taLeftJustify, c.layout, ToNarrowString(text), 0));
        const QString path = page.Save(folder);
        QString read;
        for (const auto& word : testing_support::PdfWords(path)) {
            read += word.text;
            // Every line within the cell's width.
            EXPECT_GE(word.box.left(), c.box.Left - 0.5);
            EXPECT_LE(word.box.right(), c.box.Right + 0.5);
            if (!c.whole) {
                // The lines stay in their row, not over the rows below.
                EXPECT_GE(word.box.top(), c.box.Top - 1.0);
                EXPECT_LE(word.box.bottom(), c.box.Bottom + 1.0);
            }
        }
        QString expected = text;
        expected.remove(u' ');
        if (c.whole) {
            EXPECT_EQ(read, expected);
        } else {
            ASSERT_TRUE(read.endsWith(u'…')) << read.toStdString();
            EXPECT_TRUE(expected.startsWith(read.chopped(1))) << read.toStdString();
            EXPECT_GE(read.size(), 10);
        }
    }
}

TEST(nsPDF, FiguresShrinkToTheirCellOrShowAMark)
{
    struct Case {
        QString figure;
        int cellWidth;
        QString read;
    };
    // At 10 points a fixed-pitch digit is 5 wide: "141,460" needs 35.
    const Case cases[] = {
        {u"141,460"_s, 40, u"141,460"_s},
        {u"141,460"_s, 25, u"141,460"_s},    // shrunk to fit
        {u"2024/01/05"_s, 30, u"2024/01/05"_s}, // a date shrunk below its size but not past half
        {u"1234567890123"_s, 20, u"###"_s},  // half size would still not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure.toStdString() + " in " + std::to_string(c.cellWidth));
        const TempFolder folder;
        OnePage page;
        const TRect cell{100, 100, 100 + c.cellWidth, 112};
        ASSERT_TRUE(page.pdf.PrintPDFText(cell, "MS-Gothic", 10, taRightJustify, tlCenter, ToNarrowString(c.figure), 0));
        const auto words = testing_support::PdfWords(page.Save(folder));
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].text, c.read);
        EXPECT_GE(words[0].box.left(), cell.Left - 0.5);
        EXPECT_LE(words[0].box.right(), cell.Right + 0.5);
    }
}

TEST(nsPDF, BitmapDrawnCentredAtItsZoomedSize)
{
    const TempFolder folder;
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString bmp = folder.File(u"red.bmp"_s);
    ASSERT_TRUE(red.save(bmp, "BMP"));
    OnePage page;
    const QStringList before = TempFiles();
    ASSERT_TRUE(page.pdf.DrawImage({0, 0, 400, 400}, bmp, 50));
    EXPECT_EQ(TempFiles(), before);
    const QImage shot = testing_support::PdfPageImage(page.Save(folder), 0, 72);
    ASSERT_EQ(shot.size(), QSize(400, 400));
    const QRect ink = RedInk(shot);
    // 100 x 50, its lower left corner 150 and 175 from the box's left and bottom edges.
    // (The renderer may spread an image's edge by one pixel.)
    EXPECT_NEAR(ink.left(), 150, 1);
    EXPECT_NEAR(ink.bottom() + 1, 400 - 175, 1);
    EXPECT_NEAR(ink.width(), 100, 1);
    EXPECT_NEAR(ink.height(), 50, 1);
}

// A picture larger than its box used to stand out of it over its neighbours.
TEST(nsPDF, APictureLargerThanItsBoxIsMadeSmallerToFit)
{
    const TempFolder folder;
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    OnePage page;
    ASSERT_TRUE(page.pdf.DrawImage({100, 100, 200, 300}, red, 100));
    const QImage shot = testing_support::PdfPageImage(page.Save(folder), 0, 72);
    const QRect ink = RedInk(shot);
    // Half its size, 100 x 50, in the middle of the 100 x 200 box.
    EXPECT_NEAR(ink.width(), 100, 1);
    EXPECT_NEAR(ink.height(), 50, 1);
    EXPECT_NEAR(ink.left(), 100, 1);
    EXPECT_NEAR(ink.top(), 175, 1);
}

// A two-colour picture's samples are written row by row, each row padded to whole bytes: an
// odd width leaves padding in every row, and either bit order and either colour order must
// still put every pixel's colour in its place.
TEST(nsPDF, TwoColourPicturesKeepEveryPixelInPlace)
{
    struct Case {
        const char* name;
        int width;
        QImage::Format format;
        QRgb zero;
        QRgb one;
    };
    const Case cases[] = {
        {"odd width, black first", 13, QImage::Format_Mono, qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"odd width, white first, low bit first", 13, QImage::Format_MonoLSB, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {"whole bytes, white first", 16, QImage::Format_Mono, qRgb(255, 255, 255), qRgb(0, 0, 0)},
    };
    constexpr int kHeight = 5;
    constexpr int kPage = 40; // points, one report pixel a point
    constexpr int kDotsPerPoint = 8;
    const auto dark = [](int x, int y) { return (x * 3 + y) % 4 < 2; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        QImage picture(c.width, kHeight, c.format);
        picture.setColorTable({c.zero, c.one});
        const uint darkIndex = qGray(c.zero) < 128 ? 0 : 1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < c.width; ++x)
                picture.setPixel(x, y, dark(x, y) ? darkIndex : 1 - darkIndex);
        OnePage page(kPage * 25.4 / 72, kPage * 25.4 / 72);
        ASSERT_TRUE(page.pdf.DrawImage({0, 0, kPage, kPage}, picture, 100));
        const QImage shot = testing_support::PdfPageImage(page.Save(folder), 0, 72 * kDotsPerPoint);
        ASSERT_EQ(shot.size(), QSize(kPage * kDotsPerPoint, kPage * kDotsPerPoint));
        // Centred at one point a pixel: the box less the picture, halved in whole points.
        const int left = (kPage - c.width) / 2;
        const int top = kPage - (kPage - kHeight) / 2 - kHeight;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int grey = qGray(shot.pixel((left + x) * kDotsPerPoint + kDotsPerPoint / 2,
                                                  (top + y) * kDotsPerPoint + kDotsPerPoint / 2));
                EXPECT_EQ(grey < 128, dark(x, y)) << "pixel " << x << ", " << y;
            }
    }
}

TEST(nsPDF, OnlyWindowsBitmapsAreDrawn)
{
    const TempFolder folder;
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QStringList before = TempFiles();
    for (const char* format : {"JPEG", "PNG"}) {
        SCOPED_TRACE(format);
        const QString path = folder.File(u"pic."_s + QString::fromLatin1(format).toLower());
        ASSERT_TRUE(blue.save(path, format));
        OnePage page;
        EXPECT_FALSE(page.pdf.DrawImage({0, 0, 100, 100}, path, 100));
    }
    OnePage page;
    EXPECT_FALSE(page.pdf.DrawImage({0, 0, 100, 100}, folder.File(u"missing.bmp"_s), 100));
    EXPECT_EQ(TempFiles(), before);
}

TEST(nsPDF, SaveReplacesAFileAndRefusesAMissingFolder)
{
    const TempFolder folder;
    const QString path = folder.Write(u"old.pdf"_s, "not a pdf");
    OnePage page;
    ASSERT_TRUE(page.pdf.SaveToFile(QFile::encodeName(path).toStdString()));
    EXPECT_TRUE(folder.Read(u"old.pdf"_s).startsWith("%PDF"));
    EXPECT_FALSE(page.pdf.SaveToFile(QFile::encodeName(folder.File(u"no/such/x.pdf"_s)).toStdString()));
}

TEST(nsPDF, AFullDiskKeepsTheEarlierFileAndNamesTheCause)
{
    testing_support::SmallDisk disk(u"1m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    const QString path = disk.File(u"report.pdf"_s);
    {
        OnePage earlier;
        earlier.pdf.PrintPDFText({10, 10, 390, 40}, "MS-Gothic", 12, taLeftJustify, tlTop, "earlier", 0);
        ASSERT_TRUE(earlier.pdf.SaveToFile(QFile::encodeName(path).toStdString()));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    disk.Fill();
    OnePage next;
    next.pdf.PrintPDFText({10, 10, 390, 40}, "MS-Gothic", 12, taLeftJustify, tlTop, "the next one", 0);
    EXPECT_FALSE(next.pdf.SaveToFile(QFile::encodeName(path).toStdString()));
    EXPECT_TRUE(next.pdf.LastError().contains(vcl::SystemErrorText(ENOSPC))) << next.pdf.LastError().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before) << "the earlier file byte for byte";
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u".filler"_s, u"report.pdf"_s}));
}

TEST(nsPDF, LibHarusErrorsAreTurnedIntoWords)
{
    const struct {
        HPDF_STATUS error, detail;
        QString text;
    } cases[] = {
        {0x1015, 0, u"memory allocation failed (libHaru error 0x1015, detail 0)"_s},
        {0x1066, 3, u"zlib compression failed (libHaru error 0x1066, detail 3)"_s},
        {0x105D, 0, u"the TrueType font does not allow embedding (libHaru error 0x105d, detail 0)"_s},
        {0x1234, 7, u"libHaru error 0x1234, detail 7"_s}, // one the table does not know: the numbers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(report::HaruErrorText(c.error, c.detail), c.text);
    }
    // A document never made saves nothing and says so.
    const TempFolder folder;
    nsPDF none;
    EXPECT_FALSE(none.SaveToFile(QFile::encodeName(folder.File(u"x.pdf"_s)).toStdString()));
    EXPECT_TRUE(none.LastError().contains(u"no PDF document"_s)) << none.LastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.File(u"x.pdf"_s)));
}
