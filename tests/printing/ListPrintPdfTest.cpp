// The stock list and the stocktaking list printed through their dialogs as a shop owner
// prints them, read back from the files with poppler's tools: every name whole (shrunk,
// then wrapped in its row, and only then ended with a visible mark), headings whole and
// legible, the preview painting what the PDF prints, and no page without rows.
#include "tests/printing/StockListPrintFixture.h"

#include "mainwindow/MainFrm.h"
#include "platform/shell/FilePicker.h"
#include "printing/InventoryListPrintFrm.h"
#include "printing/InventoryQRList.h"
#include "printing/StockListPrintFrm.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using testing_support::PdfWord;
using testing_support::TempFolder;

namespace {

// Trade names of 4 to 30 characters, full- and half-width, and a supplier.
const QStringList kNames{
    u"有機緑茶ティーバッグ"_s,
    u"和のギフトセット"_s,
    u"Gift"_s,
    u"Organic green tea bags, 20 pcs"_s,
    u"春夏秋冬の限定パッケージ、贈答用の化粧箱入りの詰め合わせです"_s,
    u"ﾊﾝｶｸｶﾀｶﾅの湯呑みｾｯﾄ"_s,
};
const QString kSupplier = u"陶芸工房みどり"_s;

QString WithoutBlanks(QString text)
{
    return text.remove(u' ');
}

// The words of a page inside a box (points), read line by line from the top.
QString TextIn(const std::vector<PdfWord>& words, int page, const QRectF& box)
{
    std::vector<PdfWord> inside;
    for (const PdfWord& word : words)
        if (word.page == page && box.adjusted(-1, -1, 1, 1).contains(word.box.center()))
            inside.push_back(word);
    std::sort(inside.begin(), inside.end(), [](const PdfWord& a, const PdfWord& b) {
        if (std::abs(a.box.center().y() - b.box.center().y()) > 2)
            return a.box.center().y() < b.box.center().y();
        return a.box.left() < b.box.left();
    });
    QString text;
    for (const PdfWord& word : inside)
        text += word.text;
    return text;
}

class ListPrintPdf : public testing_support::StockListPrintFixture {
protected:
    void RenderPreview(TQuickRep& report)
    {
        previewUnits_ = 72.0 / 25.4 * report.Page.Width() / report.Width();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PreviewFile());
        report.SetUpPrinter(printer);
        report.Print(printer);
    }
    QString PreviewFile() const { return folder_.File(u"preview.pdf"_s); }
    QString PdfFile() const { return folder_.File(u"list.pdf"_s); }

    void AddNamedStock() const
    {
        for (int i = 0; i < kNames.size(); ++i) {
            const QString goods = u"N%1"_s.arg(i + 1, 2, 10, QChar(u'0'));
            AddStock(goods, u"仕入先, 単位, 商品ID, 仕入日"_s,
                     u"'%1', 'セット', '4901234567894', '2026/12/31'"_s.arg(kSupplier));
            Exec(u"UPDATE 在庫データ SET 商品名='%1' WHERE 品番='%2'"_s.arg(kNames[i], goods));
        }
    }
    // Prints the list through its dialog, to the preview and then to the PDF file, the rows
    // as high as given.
    void PrintBoth(bool stocktaking, const QString& rowHeight)
    {
        saveAs_ = PdfFile();
        if (stocktaking) {
            modal_.On<TInventoryListPrintForm>([&](TInventoryListPrintForm& f) {
                f.RowHeightEdit->SetText(rowHeight);
                f.StockListPrintBtn->click();
                f.StockListPDFBtn->click();
            });
            MainForm->InventoryListPrintMenu->trigger();
        } else {
            modal_.On<TStockListPrintForm>([&](TStockListPrintForm& f) {
                f.RowHeightEdit->SetText(rowHeight);
                f.StockListPrintBtn->click();
                f.StockListPDFBtn->click();
            });
            MainForm->StockListPrintMenu->trigger();
        }
    }
    // Prints each list with rows as high as given, and hands over the words of its PDF file and
    // of its preview.
    void ForEachList(const QString& rowHeight,
                     const std::function<void(bool stocktaking, const std::vector<PdfWord>& printed,
                                              const std::vector<PdfWord>& previewed)>& check)
    {
        for (const bool stocktaking : {false, true}) {
            SCOPED_TRACE(stocktaking ? "stocktaking list" : "stock list");
            PrintBoth(stocktaking, rowHeight);
            check(stocktaking, testing_support::PdfWords(PdfFile()), testing_support::PdfWords(PreviewFile()));
        }
    }
    // A box of report pixels in points.
    QRectF InPoints(const QRect& r) const
    {
        return {r.left() * previewUnits_, r.top() * previewUnits_, r.width() * previewUnits_,
                r.height() * previewUnits_};
    }
    // The box in points of the previewed memo showing the text, and its page.
    std::optional<std::pair<int, QRectF>> CellOf(const QString& text) const
    {
        for (size_t page = 0; page < previewed_.size(); ++page)
            for (const TQRPlacedItem& item : previewed_[page])
                if (item.kind == TQRPlacedItem::Memo && item.lines.join(QString()) == text)
                    return std::pair(static_cast<int>(page), InPoints(item.rect));
        return std::nullopt;
    }

    TempFolder folder_;
    double previewUnits_ = 1; // points in a report pixel
    // Rendered as the preview paints it: the pages the preview window shows, into a file.
    testing_support::ScopedSeam<report::Previewer> renderedPreview_{report::SetPreviewer, [this](TQuickRep& report) {
                                                                        ++previews_;
                                                                        previewed_ = report.Pages();
                                                                        RenderPreview(report);
                                                                    }};
    std::optional<QString> saveAs_;
    testing_support::ScopedSeam<shell::SaveFilePicker> savePicker_{
        shell::SetSaveFilePicker, [this](const shell::SaveFilePickRequest&) { return saveAs_; }};
};

} // namespace

// 有機緑茶ティーバッグ printed as 有機緑茶ティー, 陶芸工房みどり as 陶芸工房み and セット as セ: the
// characters were not in the file.
TEST_F(ListPrintPdf, EveryNameIsPrintedWholeInBothListsAndTheirPreviews)
{
    AddNamedStock();
    ShowMainWindow();
    ForEachList(u"40"_s, [&](bool stocktaking, const auto& printed, const auto& previewed) {
        QStringList texts = kNames;
        if (!stocktaking)
            texts << kSupplier << u"セット"_s << u"2026/12/31"_s;
        texts << u"4901234567894"_s;
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            const auto cell = CellOf(text);
            ASSERT_TRUE(cell.has_value()) << "no cell shows the whole text";
            EXPECT_EQ(TextIn(printed, cell->first, cell->second), WithoutBlanks(text));
            EXPECT_EQ(TextIn(previewed, cell->first, cell->second), WithoutBlanks(text));
        }
        for (const auto& font : testing_support::PdfFonts(PdfFile()))
            EXPECT_TRUE(font.embedded) << font.name.toStdString();
    });
}

// In rows too low for a name at a readable size, the name ends with a visible mark, on paper
// as in the file.
TEST_F(ListPrintPdf, ANameTooLongForItsRowEndsWithAVisibleMark)
{
    AddNamedStock();
    ShowMainWindow();
    PrintBoth(false, u"20"_s);
    const QString longest = kNames[4];
    const auto cell = CellOf(longest);
    ASSERT_TRUE(cell.has_value());
    for (const QString& file : {PdfFile(), PreviewFile()}) {
        SCOPED_TRACE(file.toStdString());
        const QString read = TextIn(testing_support::PdfWords(file), cell->first, cell->second);
        ASSERT_TRUE(read.endsWith(u'…')) << read.toStdString();
        EXPECT_TRUE(longest.startsWith(read.chopped(1))) << read.toStdString();
        EXPECT_GE(read.size(), 12) << "two lines at the smallest size";
    }
}

// The headings were split onto two lines and shrunk to about 3 points.
TEST_F(ListPrintPdf, HeadingsAreWholeAndLegible)
{
    AddNamedStock();
    ShowMainWindow();
    PrintBoth(false, u"20"_s);
    for (const QString& file : {PdfFile(), PreviewFile()}) {
        SCOPED_TRACE(file.toStdString());
        const auto words = testing_support::PdfWords(file);
        for (const QString& heading : {u"在庫金額"_s, u"予定価格"_s, u"初回仕入日"_s, u"販売価格"_s, u"出庫金額"_s,
                                       u"利益率(%)"_s, u"商品名"_s, u"仕入先"_s}) {
            SCOPED_TRACE(heading.toStdString());
            const auto found = std::find_if(words.begin(), words.end(),
                                            [&](const PdfWord& w) { return w.page == 0 && w.text == heading; });
            ASSERT_NE(found, words.end());
            // A word's box is as high as its characters' size.
            EXPECT_GE(found->box.height(), 6.0);
        }
    }
}

// At row height 150 the PDF had a third page holding only the title and headings, counted
// (1/3) to (3/3), while the preview showed two.
TEST_F(ListPrintPdf, EveryPageHoldsRowsAndTheFootersCountThePagesOfTheFile)
{
    for (int i = 1; i <= 8; ++i)
        AddStock(u"G%1"_s.arg(i, 2, 10, QChar(u'0')));
    ShowMainWindow();
    static const QRegularExpression goods(u"^G\\d\\d$"_s);
    for (const bool stocktaking : {false, true})
        for (const QString& height : {u"20"_s, u"60"_s, u"150"_s, u"200"_s, u"300"_s}) {
            SCOPED_TRACE((QString::fromLatin1(stocktaking ? "stocktaking list, " : "stock list, ") + height).toStdString());
            PrintBoth(stocktaking, height);
            const auto pages = static_cast<int>(testing_support::PdfPageSizes(PdfFile()).size());
            ASSERT_GE(pages, 1);
            EXPECT_EQ(static_cast<int>(previewed_.size()), pages) << "the preview shows the file's pages";
            EXPECT_EQ(static_cast<int>(testing_support::PdfPageSizes(PreviewFile()).size()), pages);
            const auto words = testing_support::PdfWords(PdfFile());
            for (int page = 0; page < pages; ++page) {
                SCOPED_TRACE(page);
                const bool rows = std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
                    return w.page == page && goods.match(w.text).hasMatch();
                });
                EXPECT_TRUE(rows) << "a page without rows";
                const QString footer = u"(%1/%2)"_s.arg(page + 1).arg(pages);
                EXPECT_TRUE(testing_support::PdfPageText(PdfFile(), page).contains(footer)) << footer.toStdString();
            }
        }
}

// The preview cut the 13-digit goods ID to 4901234567 and the date to 2026/12/: what it paints
// stays in each cell, at the place and size the PDF prints it.
TEST_F(ListPrintPdf, ThePreviewPaintsWhatThePdfPrints)
{
    AddNamedStock();
    ShowMainWindow();
    ForEachList(u"20"_s, [&](bool, const auto& printed, const auto& previewed) {
        int compared = 0;
        for (size_t page = 0; page < previewed_.size(); ++page)
            for (const TQRPlacedItem& item : previewed_[page]) {
                if (item.kind != TQRPlacedItem::Memo || item.lines.join(QString()).isEmpty())
                    continue;
                const QRectF box = InPoints(item.rect);
                const QString text = TextIn(printed, static_cast<int>(page), box);
                SCOPED_TRACE(text.toStdString());
                EXPECT_EQ(TextIn(previewed, static_cast<int>(page), box), text);
                for (const PdfWord& word : previewed) {
                    if (word.page != static_cast<int>(page) || !box.contains(word.box.center()))
                        continue;
                    // Within its cell's columns, where the PDF has the same word.
                    EXPECT_GE(word.box.left(), box.left() - 0.5) << word.text.toStdString();
                    EXPECT_LE(word.box.right(), box.right() + 0.5) << word.text.toStdString();
                    const auto same = std::find_if(printed.begin(), printed.end(), [&](const PdfWord& w) {
                        return w.page == word.page && w.text == word.text && box.contains(w.box.center());
                    });
                    ASSERT_NE(same, printed.end()) << word.text.toStdString();
                    EXPECT_NEAR(same->box.left(), word.box.left(), 1.0) << word.text.toStdString();
                    EXPECT_NEAR(same->box.right(), word.box.right(), 1.0) << word.text.toStdString();
                    EXPECT_NEAR(same->box.center().y(), word.box.center().y(), 1.5) << word.text.toStdString();
                    ++compared;
                }
            }
        EXPECT_GT(compared, 20);
    });
}

// The stocktaking list's preview window was titled "Tavrel(在庫一覧表)".
TEST_F(ListPrintPdf, EachPreviewWindowCarriesItsListsTitle)
{
    AddNamedStock();
    ShowMainWindow();
    // The real preview window.
    testing_support::ScopedSeam<report::Previewer> real{report::SetPreviewer, report::Previewer()};
    struct Case {
        bool stocktaking;
        QString title;
    };
    for (const Case& c : {Case{false, u"Tavrel(在庫一覧表)"_s}, Case{true, u"Tavrel(棚卸支援表)"_s}}) {
        SCOPED_TRACE(c.title.toStdString());
        QString title;
        int pages = -1;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            if (const auto* view = dialog->findChild<QPrintPreviewWidget*>())
                pages = view->pageCount();
            dialog->reject();
        });
        poll.start();
        const int before = previews_;
        if (c.stocktaking) {
            modal_.On<TInventoryListPrintForm>([&](TInventoryListPrintForm& f) { f.StockListPrintBtn->click(); });
            MainForm->InventoryListPrintMenu->trigger();
        } else {
            modal_.On<TStockListPrintForm>([&](TStockListPrintForm& f) { f.StockListPrintBtn->click(); });
            MainForm->StockListPrintMenu->trigger();
        }
        poll.stop();
        EXPECT_EQ(previews_, before) << "the real window, not the test's";
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(pages, 1);
    }
}
