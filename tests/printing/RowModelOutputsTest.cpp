// Item tags and a CSV export of the stock rows with no main window: the row model filled from
// a project's list is all that printing and the exports read.
#include "exchange/ExportFrm.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/StockRowModel.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/MessageBox.h"
#include "printing/ItemDisplayPrintFrm.h"
#include "printing/ItemDisplayQR.h"
#include "tests/controls/BarDecode.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using testing_support::ScopedGlobal;
using testing_support::ScopedSeam;

namespace {

class RowModelOutputs : public ::testing::Test {
protected:
    // The project must be open and selected before the rows go in. One arg() call fills both %1
    // markers, so the goods number RM-1 gets the name RM-1の名.
    void SetUp() override
    {
        testing_support::MainWindowProject::ClearSettings();
        ASSERT_TRUE(project_.IsOpen());
        testing_support::SelectProject(project_.Folder(), u"RMO"_s, u"行モデル試験"_s);
        // An ASSERT that fails inside a helper returns only from that helper, so SetUp has to stop
        // itself here.
        ASSERT_FALSE(HasFatalFailure());
        for (const QString& goods : {u"RM-1"_s, u"RM-2"_s, u"RM-3"_s})
            project_.Execute(u"INSERT INTO 在庫データ (品番, 商品名, フォルダＩＤ) VALUES ('%1', '%1の名', 0)"_s.arg(goods));
    }
    // These globals outlive the fixture, so they are emptied here, before the members, project_
    // among them, are destroyed.
    void TearDown() override
    {
        Tavrel::ShownStock().Resize(0);
        Stock.clear();
        AllSSList.clear();
        AllWSList.clear();
        SelectAnken = nullptr;
        AnkenList.clear();
        testing_support::MainWindowProject::ClearSettings();
    }

    testing_support::TemplateProject project_;
    testing_support::TempFolder out_;
    testing_support::ScriptedBoxes boxes_;
    testing_support::ScriptedModal modal_;
    QString saveAs_;
    // The lambda reads saveAs_ when a save asks for a name, so a test sets the path before it
    // clicks the button. Declared after saveAs_, the seam is destroyed before it.
    ScopedSeam<shell::SaveFilePicker> picker_{shell::SetSaveFilePicker,
                                              [this](const shell::SaveFilePickRequest&) -> std::optional<QString> {
                                                  return saveAs_;
                                              }};
};

TEST_F(RowModelOutputs, ItemTagsAndTheCsvTakeTheModelsRowsInItsOrderAndSelection)
{
    // With a main window present the test could not show that the row model alone is enough.
    ASSERT_EQ(MainForm, nullptr);
    ASSERT_TRUE(Stock.LoadStockList(u"SELECT * FROM 在庫データ ORDER BY 品番"_s, false));
    Tavrel::StockRowModel& rows = Tavrel::ShownStock();
    rows.ShowList();
    // The query gives RM-1, RM-2, RM-3. Swapping the ends makes an order the database did not
    // give, and rows 0 and 1 are then RM-3 and RM-2.
    rows.Swap(0, 2); // RM-3, RM-2, RM-1 as a descending sort shows them
    rows.Select({0, 1});

    // Item tags of the selected rows, one each, as CODE-128 from the goods number.
    TItemDisplayQRForm report;
    // The global points at a form on this stack, so the guard comes after the form and ends before
    // it.
    const ScopedGlobal<TItemDisplayQRForm*> reportForm(ItemDisplayQRForm, &report);
    TItemDisplayPrintForm dialog;
    saveAs_ = out_.File(u"tags.pdf"_s);
    // The script is registered first because ShowModal runs it; its last click, on Cancel, ends
    // the dialog.
    modal_.On<TItemDisplayPrintForm>([](TItemDisplayPrintForm& f) {
        f.SelDataRBtn->SetChecked(true);
        f.OnePrintRBtn->SetChecked(true);
        f.GoodsTurnRBtn->SetChecked(true);
        f.BarTypeCBox->SetItemIndex(0);
        f.StockListPDFBtn->click();
        f.CancelBtn->click();
    });
    dialog.ShowModal();
    ASSERT_TRUE(QFile::exists(saveAs_));
    const QString text = testing_support::PdfPageText(saveAs_, 0);
    // This has to stop the test: a missing RM-3 would give index -1 and pass the order check
    // below. A missing RM-2 fails that check, as no index is below -1.
    ASSERT_TRUE(text.contains(u"RM-3"_s)) << text.toStdString();
    EXPECT_LT(text.indexOf(u"RM-3"_s), text.indexOf(u"RM-2"_s)) << "down the column in row order";
    EXPECT_FALSE(text.contains(u"RM-1"_s)) << "not selected";
    const QImage page = bar_testing::OnWhitePaper(testing_support::PdfPageImage(saveAs_, 0, 300));
    // The view only points at the pixels of page, which must stay alive while the bars are read.
    // The stride is passed because image rows may be padded.
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::BGRX,
                                static_cast<int>(page.bytesPerLine()));
    std::vector<std::string> read;
    for (const ZXing::Result& bar : ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::Code128)))
        read.push_back(bar.text());
    // Sorted so that the order in which the reader finds the bars does not matter; the text above
    // has already checked the order on the page.
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"RM-2", "RM-3"}));

    // Every row into a CSV, in the model's order.
    TExportForm exportForm;
    saveAs_ = out_.File(u"stock.csv"_s);
    modal_.On<TExportForm>([this](TExportForm& f) {
        f.AllDataRBtn->SetChecked(true);
        // The answer is queued before the click, for the completion box checked at the end.
        boxes_.Answer(vcl::IDOK);
        f.CSVOutBtn->click();
        f.CancelBtn->click();
    });
    exportForm.ShowModal();
    QFile csv(saveAs_);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Each \r\n splits, and skipping empty parts drops the piece after a final one. Three rows and
    // the heading line make 4, so the rows start at lines[1].
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[1].contains(u"RM-3"_s));
    EXPECT_TRUE(lines[2].contains(u"RM-2"_s));
    EXPECT_TRUE(lines[3].contains(u"RM-1"_s));
    EXPECT_TRUE(boxes_.Last().text.startsWith(u"在庫情報のCSVファイルへの出力が完了しました。"_s));
}

} // namespace
