// Printing at the end of the day, judged by outside tools: the stock list and the stocktaking
// list as PDF read by pdftotext, item tags whose barcodes zxing decodes, and a bill for the
// day's first shipment whose total pdftotext finds as the amounts table gives it.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "movements/DeliveryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/Buttons.h"
#include "printing/DocumentFrm.h"
#include "printing/InventoryListPrintFrm.h"
#include "printing/ItemDisplayPrintFrm.h"
#include "printing/StockListPrintFrm.h"
#include "tests/shopday/ShopDay.h"
#include "tests/support/PdfProbe.h"

#include <QAction>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

// The whole text pdftotext reads from the file, in its reading order.
QString PdfText(const QString& pdf, bool drawingOrder = false)
{
    QProcess tool;
    QStringList arguments{u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s};
    if (drawingOrder)
        arguments.prepend(u"-raw"_s);
    tool.start(u"pdftotext"_s, arguments);
    if (!tool.waitForFinished() || tool.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << pdf.toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void ExpectAll(const QString& text, const QStringList& words)
{
    for (const QString& word : words)
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << " in:\n" << text.toStdString();
}

// Every barcode zxing finds on the page, as texts, sorted.
QStringList DecodePage(const QImage& page)
{
    QImage paper = page.convertToFormat(QImage::Format_ARGB32);
    const ZXing::ImageView view(paper.constBits(), paper.width(), paper.height(), ZXing::ImageFormat::BGRX,
                                static_cast<int>(paper.bytesPerLine()));
    QStringList texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, ZXing::DecodeHints().setTryHarder(true)))
        if (result.isValid())
            texts << QString::fromStdString(result.text());
    texts.sort();
    return texts;
}

} // namespace

QStringList ShopDay::PrintStockList(const QString& pdf)
{
    const testing_support::ScopedSeam<shell::SaveFilePicker> savePicker(
        shell::SetSaveFilePicker, [&pdf](const shell::SaveFilePickRequest&) { return std::optional<QString>(pdf); });
    modal_.On<TStockListPrintForm>([](TStockListPrintForm& f) {
        // A new project starts from the columns its list shows: these four are kept, the
        // others unticked.
        const QStringList wanted{u"品番"_s, u"商品名"_s, u"在庫数"_s, u"在庫金額"_s};
        int ticked = 0;
        for (int row = 0; row < f.ReadDataLV->topLevelItemCount(); ++row) {
            const bool want = wanted.contains(f.RowField(row)->GetFieldName());
            ticked += want ? 1 : 0;
            if (f.RowChecked(row) == want)
                continue;
            QTreeWidgetItem* item = f.ReadDataLV->topLevelItem(row);
            f.ReadDataLV->scrollToItem(item);
            const QRect r = f.ReadDataLV->visualItemRect(item);
            QTest::mouseClick(f.ReadDataLV->viewport(), Qt::LeftButton, {}, QPoint(5, r.center().y()));
            EXPECT_EQ(f.RowChecked(row), want) << f.RowField(row)->GetFieldName().toStdString();
        }
        ASSERT_EQ(ticked, wanted.size());
        f.StockListPDFBtn->click();
        f.CancelBtn->click();
    });
    MainForm->StockListPrintMenu->trigger();
    // The words in the order the rows are drawn: a viewer's reading order groups words by their
    // boxes, which depend on the face's measures.
    return PdfText(pdf, true).split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

void ShopDay::PrintTheDay()
{
    std::optional<QString> saveAs;
    const testing_support::ScopedSeam<shell::SaveFilePicker> savePicker(
        shell::SetSaveFilePicker, [&saveAs](const shell::SaveFilePickRequest&) { return saveAs; });
    const QStringList goods{u"A-001"_s, u"A-002"_s, u"A-003"_s, u"B-001"_s, u"S-001"_s};

    // The stock list with goods number, name, count and value.
    QStringList printed = PrintStockList(output_.File(u"在庫一覧.pdf"_s));
    // Every row as the list shows it, in the list's order.
    QStringList shown;
    for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
        for (const int id : {dfGoodsTurn, dfTradeName, dfStockCount, dfStockAmount})
            if (const QString cell = StockCell(row, id); !cell.isEmpty())
                shown << cell;
    printed.removeIf([&shown](const QString& word) { return !shown.contains(word); });
    EXPECT_EQ(printed, shown);
    EXPECT_EQ(shown.size(), 20) << "five rows of four cells, the set valued at its components' cost";

    // Item tags, one per row, each barcode the row's goods number.
    saveAs = output_.File(u"値札.pdf"_s);
    modal_.On<TItemDisplayPrintForm>([](TItemDisplayPrintForm& f) {
        f.AllDataRBtn->SetChecked(true);
        f.OnePrintRBtn->SetChecked(true);
        f.GoodsTurnRBtn->SetChecked(true);
        f.BarTypeCBox->SetItemIndex(0); // CODE-128: the stored JAN takes digits only
        f.StockListPDFBtn->click();
        f.CancelBtn->click();
    });
    MainForm->ItemDisplayMenu->trigger();
    EXPECT_EQ(DecodePage(testing_support::PdfPageImage(*saveAs, 0, 300)), goods);

    // The stocktaking list.
    saveAs = output_.File(u"棚卸支援表.pdf"_s);
    modal_.On<TInventoryListPrintForm>([](TInventoryListPrintForm& f) {
        f.StockListPDFBtn->click();
        f.CancelBtn->click();
    });
    MainForm->InventoryListPrintMenu->trigger();
    ExpectAll(PdfText(*saveAs), goods);

    // A bill for the day's first shipment, from the shipment reference of its goods.
    saveAs = output_.File(u"請求書.pdf"_s);
    SelectStockRows({u"A-002"_s});
    QString total;
    modal_.On<TDocumentForm>([&](TDocumentForm& d) {
        total = d.TotalEdit->GetText();
        d.PdfBtn->click();
        d.CloseBtn->click();
    });
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        bool found = false;
        for (int row = 2; row < d.ShipmentGrid->RowCount() && !found; ++row) {
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(*d.ShipmentGrid, row);
            if (merged && merged->IsShipment && merged->Kind == skShipment && merged->ShipmentCount.value == 4) {
                const TRect cell = d.ShipmentGrid->CellRect(1, row);
                QTest::mouseClick(d.ShipmentGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
                found = true;
            }
        }
        ASSERT_TRUE(found);
        ASSERT_TRUE(d.MakeBillBtn->Enabled());
        d.MakeBillBtn->click();
        d.CancelBtn->click();
    });
    MainForm->ShipmentReferenceBtn->click();
    // Four pens at 300 and their tax: the total the editor's amounts give, printed as the amount billed.
    EXPECT_EQ(total, u"1,320"_s);
    ExpectAll(PdfText(*saveAs), {u"請 求 書"_s, u"丸の内商事"_s, u"ボールペン"_s, u"1,200"_s, u"¥"_s + total + u"-"_s});
}

} // namespace shopday
