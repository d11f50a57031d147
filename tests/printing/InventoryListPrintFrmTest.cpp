// The stocktaking list dialog and report, opened from the main window's menu: the fixed
// columns with their order, checks and widths, the writing columns, the B4 refusal and the
// same page breaks in the preview and the PDF file.
#include "tests/printing/StockListPrintFixture.h"

#include "mainwindow/MainFrm.h"
#include "model/WarehousingHistory.h"
#include "model/printing/PrintSettings.h"
#include "platform/shell/FilePicker.h"
#include "printing/InventoryListPrintFrm.h"
#include "printing/InventoryQRList.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/TempFolder.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::TempFolder;

namespace {

// Drives the real dialog through the main window's menu. A test adds its stock rows and shows the
// main window, then hands OpenDialog a script that presses the controls; results are read from the
// fixture's preview records, the stored settings or the PDF file.
class InventoryListPrint : public testing_support::StockListPrintFixture {
protected:
    // The script is registered before the menu is triggered, because the dialog it drives opens
    // inside that trigger. Tests check previews and files right after this returns.
    void OpenDialog(std::function<void(TInventoryListPrintForm&)> script)
    {
        modal_.On<TInventoryListPrintForm>(std::move(script));
        MainForm->InventoryListPrintMenu->trigger();
    }
    // Column names from top to bottom, read from text column 1; text column 2 holds the width.
    static QStringList Names(TInventoryListPrintForm& f)
    {
        QStringList names;
        for (int i = 0; i < f.ListView->topLevelItemCount(); ++i)
            names << f.ListView->topLevelItem(i)->text(1);
        return names;
    }
    // The height comes from the row's own rectangle, while x is a plain viewport coordinate, so
    // the caller decides which part of the row is hit.
    static void ClickRow(TInventoryListPrintForm& f, int row, int x)
    {
        QTreeWidgetItem* item = f.ListView->topLevelItem(row);
        const QRect r = f.ListView->visualItemRect(item);
        QTest::mouseClick(f.ListView->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
    }
    // Reads the settings back from the store instead of from the dialog. A failed load marks the
    // test as failed but still returns the struct.
    static typInventoryListPrintSetting Stored()
    {
        typInventoryListPrintSetting s;
        EXPECT_TRUE(Tavrel::LoadInventoryListPrintItems(&s));
        return s;
    }

    TempFolder folder_;
    std::optional<QString> saveAs_;
    // Answers each save dialog with the current saveAs_, so a test sets the path before pressing
    // the PDF button. It is declared after saveAs_ and therefore destroyed before the value its
    // lambda reads.
    testing_support::ScopedSeam<shell::SaveFilePicker> savePicker_{
        shell::SetSaveFilePicker, [this](const shell::SaveFilePickRequest&) { return saveAs_; }};
};

const QStringList kDefaultNames{u"品番"_s, u"商品ID"_s, u"保管場所"_s, u"商品名"_s, u"在庫数"_s, u"実在庫数"_s, u"確認"_s};

} // namespace

TEST_F(InventoryListPrint, SevenCheckedRowsByDefaultAndAnUncheckIsNotStoredByClosing)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    OpenDialog([&](TInventoryListPrintForm& f) {
        EXPECT_EQ(f.Caption(), u"棚卸支援表印刷"_s);
        EXPECT_EQ(Names(f), kDefaultNames);
        QStringList widths;
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(f.RowChecked(i)) << i;
            widths << f.ListView->topLevelItem(i)->text(2);
        }
        // 商品ID holds a 13-digit JAN whole.
        EXPECT_EQ(widths, (QStringList{u"85"_s, u"100"_s, u"75"_s, u"128"_s, u"75"_s, u"75"_s, u"75"_s}));
        // An x of 10 lands on the check box at the left of row 2, 保管場所.
        ClickRow(f, 2, 10);
        EXPECT_FALSE(f.RowChecked(2));
        f.CancelBtn->click();
    });
    // A second opening shows the check again, so cancelling left the stored setting alone.
    OpenDialog([&](TInventoryListPrintForm& f) { EXPECT_TRUE(f.RowChecked(2)); });
}

TEST_F(InventoryListPrint, ACheckMovedToTheTopIsPrintedFirstAndShownFirstNextTime)
{
    // The last two arguments pair column names with SQL literals: 商品ID gets 'ID-1' and 保管場所 gets
    // '棚A'.
    AddStock(u"A1"_s, u"商品ID, 保管場所"_s, u"'ID-1', '棚A'"_s);
    ClsWarehousingHistoryList history;
    ClsWarehousingHistory warehousing;
    warehousing.GoodsTurn = u"A1"_s;
    warehousing.Date = u"2026/01/01"_s;
    warehousing.Time = u"090000"_s;
    warehousing.WarehousingCount = 3;
    ASSERT_TRUE(history.Add(&warehousing, true));
    // The stock row's count is set to the same 3 as the warehousing in the history, so the two
    // agree.
    Exec(u"UPDATE 在庫データ SET 在庫数=3 WHERE 品番='A1'"_s);
    ShowMainWindow();
    // Renames 品番 before the dialog opens; the list and the printed heading must both show the new
    // name.
    DSets[dfGoodsTurn].SetDispName(u"管理番号"_s);
    OpenDialog([&](TInventoryListPrintForm& f) {
        EXPECT_EQ(Names(f).first(), u"管理番号"_s);
        f.ListView->setCurrentItem(f.ListView->topLevelItem(6));
        // Each press moves the current row, so the selection has to travel with it: six presses
        // take 確認 from row 6 to row 0.
        for (int i = 0; i < 7; ++i)
            f.UpBtn->click(); // the last press, at the top, does nothing
        f.StockListPrintBtn->click();
    });
    ASSERT_EQ(previews_, 1);
    // Ranks count from 0. 確認 takes 0 and pushes 品番 from 0 to 1.
    EXPECT_EQ(Stored().Check.Rank, 0);
    EXPECT_EQ(Stored().GoodsTurn.Rank, 1);
    const std::vector<QStringList> pages = PageTexts(*InventoryQRListForm->StockQuickRep);
    ASSERT_EQ(pages.size(), 1u);
    // The title, then the headings in the new order, then the row: the writing columns empty.
    const QStringList expected{u"棚卸支援表"_s, u"確認"_s,   u"管理番号"_s, u"商品ID"_s, u"保管場所"_s, u"商品名"_s,
                               u"在庫数"_s,     u"実在庫数"_s, u"A1"_s,       u"ID-1"_s,  u"棚A"_s,     u"A1の名"_s,
                               u"3"_s};
    // Only the first 13 texts are compared: the title, seven headings and five values. A1 follows
    // the headings directly because the empty 確認 cell before it adds no text.
    EXPECT_EQ(pages[0].mid(0, expected.size()), expected);
    const auto frames = std::count_if(previewed_[0].begin(), previewed_[0].end(),
                                      [](const TQRPlacedItem& i) { return i.kind == TQRPlacedItem::Shape; });
    EXPECT_EQ(frames, 14) << "a heading frame and a cell frame for each of the seven columns";
    OpenDialog([&](TInventoryListPrintForm& f) {
        EXPECT_EQ(Names(f).first(), u"確認"_s);
        EXPECT_EQ(Names(f).at(1), u"管理番号"_s);
    });
}

TEST_F(InventoryListPrint, B4IsRefusedOnPaperAndPagesBreakAlikeInThePreviewAndThePdf)
{
    // Zero-padded numbers, G01 to G30, have equal length, so no goods number is the beginning of
    // another.
    for (int i = 1; i <= 30; ++i)
        AddStock(u"G%1"_s.arg(i, 2, 10, QChar(u'0')));
    ShowMainWindow();
    // The answer is queued before the dialog opens, ready for the message that the B4 print
    // raises.
    boxes_.Answer(vcl::IDOK);
    saveAs_ = folder_.File(u"inventory.pdf"_s);
    OpenDialog([&](TInventoryListPrintForm& f) {
        f.PaperSizeRGroup->SetItemIndex(3);
        f.StockListPrintBtn->click();
        f.PaperSizeRGroup->SetItemIndex(2); // A5 landscape
        f.StockListPrintBtn->click();
        f.StockListPDFBtn->click();
    });
    EXPECT_EQ(boxes_.Shown().at(0).text,
              u"現在B4サイズの通常印刷はサポート出来ません。\n代わりに「棚卸支援表PDF出力」をお試し下さい。"_s);
    // Two print presses but one preview: B4 gave none, A5 gave one.
    ASSERT_EQ(previews_, 1);
    // With a single page there would be no page break to compare.
    ASSERT_GE(previewed_.size(), 2u);
    ASSERT_EQ(testing_support::PdfPageSizes(*saveAs_).size(), previewed_.size());
    for (size_t page = 0; page < previewed_.size(); ++page) {
        SCOPED_TRACE(page);
        QStringList goods;
        // Goods names such as G01の名 also start with G, so they are filtered out and only the goods
        // numbers remain, in page order.
        for (const TQRPlacedItem& item : previewed_[page])
            if (item.kind == TQRPlacedItem::Memo && item.lines.join(QString()).startsWith(u'G') &&
                !item.lines.join(QString()).contains(u"の名"_s))
                goods << item.lines.join(QString());
        const QString text = testing_support::PdfPageText(*saveAs_, static_cast<int>(page));
        // The trailing blank makes the match a goods number standing alone: "G01 " is not found in
        // G01の名.
        EXPECT_TRUE(text.contains(goods.first() + u' ')) << text.toStdString();
        EXPECT_TRUE(text.contains(goods.last() + u' ')) << text.toStdString();
        if (page + 1 < previewed_.size()) {
            // The number that must open the next page: if this page ends with G17, then "G18 "
            // must not appear in its PDF text. The last page has no successor and is skipped.
            const QString next = u"G%1 "_s.arg(goods.last().mid(1).toInt() + 1, 2, 10, QChar(u'0'));
            EXPECT_FALSE(text.contains(next)) << next.toStdString();
        }
    }
}

// The paper print used to show the pages prepared before they were counted: "(1/0)" the first
// time, the previous print's count afterwards.
TEST_F(InventoryListPrint, EveryPaperPageCountsThePagesFromTheFirstPrint)
{
    for (int i = 1; i <= 30; ++i)
        AddStock(u"G%1"_s.arg(i, 2, 10, QChar(u'0')));
    ShowMainWindow();
    OpenDialog([&](TInventoryListPrintForm& f) { ExpectPagesCountedOnTwoPapers(f); });
}

// At the default widths a 13-digit JAN lost its last digit.
TEST_F(InventoryListPrint, TheJanIsPrintedWholeAtTheDefaultWidths)
{
    // The quotes belong to the SQL literal and keep the 13 digits as text.
    AddStock(u"G01"_s, u"商品ID"_s, u"'4901234567894'"_s);
    ShowMainWindow();
    saveAs_ = folder_.File(u"jan.pdf"_s);
    OpenDialog([&](TInventoryListPrintForm& f) { f.StockListPDFBtn->click(); });
    const QString text = testing_support::PdfPageText(*saveAs_, 0);
    EXPECT_TRUE(text.contains(u"4901234567894"_s)) << text.toStdString();
    // Embedded fonts let the PDF show its Japanese text on a machine that lacks them.
    for (const auto& font : testing_support::PdfFonts(*saveAs_))
        EXPECT_TRUE(font.embedded) << font.name.toStdString();
}
