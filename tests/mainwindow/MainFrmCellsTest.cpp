// What the cells of the stock list show: marker colours, totals, check images, photo
// thumbnails, the stocktaking click and the clipboard copy.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;

// Reads the list by calling the grid's own cell handler instead of comparing pixels, so a test can
// change a global or a record and ask for the resulting look straight away.
class MainFrmCells : public MainWindowProject {
protected:
    // The initial values are what the handler finds on entry. A field it leaves alone keeps them,
    // which is how a cell without an image is recognised by imgView 0.
    struct Look {
        TColor back = clWhite;
        int font = 0;
        StrPosX posX = spLeft;
        std::int16_t imgView = 0;
        int imgId = 0;
    };
    // The look the grid asks for when it draws the cell.
    static Look LookOf(int col, int row)
    {
        Look look;
        StrPosY posY = spTop;
        std::int16_t merge = 0;
        int l = 0, r = 0, t = 0, b = 0;
        // The handler takes the row before the column, the reverse of LookOf and GetCells, and
        // answers through its arguments. posY, merge and the four ints are passed only to complete
        // the call; their results are dropped.
        MainForm->StockGrid->OnCellAttr(MainForm->StockGrid, row, col, look.back, look.font, look.posX, posY, merge,
                                        l, r, t, b, look.imgView, look.imgId);
        return look;
    }
    // Row 1 is the totals row; the titles are in row 0.
    static QString Total(int id) { return MainForm->StockGrid->GetCells(ColOf(id), 1); }
};

struct MarkerCase {
    const char* name;
    bool useOrderPoint;
    double orderPoint;   // NaN: unset
    double stock;
    int shipped;
    bool set;
    TColor expected;
};

// Six different values, none equal to the white that Look starts with, so a failure shows which
// branch chose the colour or that none did.
constexpr TColor kUnnecessary = 0x111111;
constexpr TColor kNecessary = 0x222222;
constexpr TColor kAllShipped = 0x333333;
constexpr TColor kMinus = 0x444444;
constexpr TColor kShipped = 0x555555;
constexpr TColor kNotShipped = 0x666666;
// NaN compares unequal even to itself, so it has to be detected with std::isnan, never with ==.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

class MainFrmMarker : public MainFrmCells, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MainFrmMarker, ColoursTheMarkerByStockOrderPointAndShipments)
{
    const MarkerCase& c = GetParam();
    AddStock(u"A"_s);
    ShowMainWindow();
    // Set after the window is up and read by the handler at the next LookOf, so no repaint is
    // needed between the settings and the check.
    ColorInf.COLOR_USEOPCOLOR = c.useOrderPoint ? 1 : 0;
    ColorInf.COLOR_UNNECESSARYCOLOR = kUnnecessary;
    ColorInf.COLOR_NECESSARYCOLOR = kNecessary;
    ColorInf.COLOR_SHIPMENTALLCOLOR = kAllShipped;
    ColorInf.COLOR_MINUSREMAINCOLOR = kMinus;
    ColorInf.COLOR_SHIPMENTCOLOR = kShipped;
    ColorInf.COLOR_SHIPMENTNONECOLOR = kNotShipped;
    // A reference into the list in memory: the case's values go to the only record there, while
    // its row in the database stays as AddStock wrote it.
    ClsStockData& record = Stock[0];
    record.発注点 = std::isnan(c.orderPoint) ? nsDouble() : nsDouble(c.orderPoint);
    record.在庫数 = c.stock;
    record.出庫数 = c.shipped;
    record.群体 = c.set;
    // Column 0 carries the marker.
    EXPECT_EQ(LookOf(0, RowOf(u"A"_s)).back, c.expected) << c.name;
}

// With the option on and an order point set, only order point against stock counts: 5 against 5 is
// already necessary, and 9 against 5 stays necessary despite 3 shipped. Otherwise the stock
// decides first, -1 giving the minus colour and 0 with 4 shipped the all-shipped one; above zero,
// shipped 1 or 0 picks between the last two. A set adds the bit 0x08000000 to whichever colour was
// chosen, for example 0x08666666.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainFrmMarker,
    ::testing::Values(MarkerCase{"order point below stock", true, 2, 5, 0, false, kUnnecessary},
                      MarkerCase{"order point equal to stock", true, 5, 5, 0, false, kNecessary},
                      MarkerCase{"order point above stock", true, 9, 5, 3, false, kNecessary},
                      MarkerCase{"order point ignored when off", false, 9, 5, 3, false, kShipped},
                      MarkerCase{"no order point", true, kUnset, 5, 0, false, kNotShipped},
                      MarkerCase{"nothing left", true, kUnset, 0, 4, false, kAllShipped},
                      MarkerCase{"negative stock", false, 9, -1, 4, false, kMinus},
                      MarkerCase{"shipped", false, kUnset, 2, 1, false, kShipped},
                      MarkerCase{"not shipped", false, kUnset, 2, 0, false, kNotShipped},
                      MarkerCase{"set goods", false, kUnset, 2, 0, true, 0x08000000 | kNotShipped},
                      MarkerCase{"set goods by order point", true, 1, 2, 0, true, 0x08000000 | kUnnecessary}));

TEST_F(MainFrmCells, TotalsRowSumsTheShownTexts)
{
    AddStock(u"A"_s, u"予定価格, 発注量"_s, u"1234.5, 3"_s);
    AddStock(u"B"_s, u"予定価格"_s, u"1000"_s);
    AddStock(u"C"_s, u"予定価格"_s, u"0.25"_s);
    ShowColumns({dfGoodsTurn, dfPlannedPrice, dfPurchaseTax, dfOrderQuantity, dfProfitRatio, dfGrossProfit});
    ShowMainWindow();
    // 1234.5 + 1000 + 0.25 = 2234.75, shown with a thousands separator.
    EXPECT_EQ(Total(dfPlannedPrice), u"2,234.75"_s);
    EXPECT_EQ(Total(dfPurchaseTax), u"0"_s) << "an all-empty summed column";
    EXPECT_EQ(Total(dfOrderQuantity), u""_s) << "not a summed column";
    EXPECT_EQ(Total(dfProfitRatio), u""_s) << "no transfer amount";
    EXPECT_TRUE(MainForm->StockGrid->GetCells(ColOf(dfGoodsTurn), 1).isEmpty());

    // The totals follow a changed record.
    Stock[0].粗利 = 100;
    // Together with B below, profit is 100 - 20 = 80 and transfers are 150 + 150 = 300; 80 / 300
    // is 26.67 percent, shown as 26.7. C has neither value and adds nothing.
    Stock[0].振込金額 = 150;
    Stock[1].粗利 = -20;
    Stock[1].振込金額 = 150;
    // The records were changed in memory only; this call brings the grid's texts, totals included,
    // up to date with them.
    MainForm->UpdateSelRowStockData();
    EXPECT_EQ(Total(dfProfitRatio), u"26.7"_s);
    EXPECT_EQ(Total(dfGrossProfit), u"80"_s);
    // A negative profit is drawn right-aligned in the red font.
    const Look look = LookOf(ColOf(dfGrossProfit), RowOf(u"B"_s));
    EXPECT_EQ(look.font, 1);
    EXPECT_EQ(look.posX, spRight);
}

TEST_F(MainFrmCells, StocktakingColumnShowsTheCheckImages)
{
    AddStock(u"A"_s, u"棚卸"_s, u"1"_s);
    AddStock(u"B"_s);
    ShowColumns({dfGoodsTurn, dfInventory, dfUnit});
    ShowMainWindow();
    const Look on = LookOf(ColOf(dfInventory), RowOf(u"A"_s));
    EXPECT_EQ(on.imgView, -1);
    EXPECT_EQ(on.imgId, MainForm->CheckOnImageId);
    EXPECT_EQ(on.posX, spCenter);
    EXPECT_EQ(LookOf(ColOf(dfInventory), RowOf(u"B"_s)).imgId, MainForm->CheckOffImageId);
    // Starts as true so that only the handler's refusal can turn it false.
    bool free = true;
    MainForm->StockGrid->OnImageFree(MainForm->StockGrid, MainForm->CheckOnImageId, free);
    EXPECT_FALSE(free) << "the check images stay with the grid";
}

// Each click must reach three places: the database row, the record in memory and the image drawn.
TEST_F(MainFrmCells, StocktakingClickFlipsTheStoredFlag)
{
    AddStock(u"A"_s);
    ShowColumns({dfGoodsTurn, dfInventory});
    ShowMainWindow();
    const int row = RowOf(u"A"_s);
    ClickCell(ColOf(dfInventory), row);
    EXPECT_EQ(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番 = 'A'"_s)[0][0], u"1"_s);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s)->棚卸.value, 1);
    EXPECT_EQ(LookOf(ColOf(dfInventory), row).imgId, MainForm->CheckOnImageId);
    ClickCell(ColOf(dfInventory), row);
    // Clearing the check stores an empty value, not 0.
    EXPECT_EQ(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番 = 'A'"_s)[0][0], u""_s);
    EXPECT_EQ(LookOf(ColOf(dfInventory), row).imgId, MainForm->CheckOffImageId);
}

TEST_F(MainFrmCells, StocktakingClickOnARowAnotherCopyDeletedDropsTheRow)
{
    AddStock(u"A"_s);
    ShowColumns({dfGoodsTurn, dfInventory});
    ShowMainWindow();
    // Another copy of the program deleted the row.
    Exec(u"DELETE FROM 在庫データ WHERE 品番 = 'A'"_s);
    ScriptedBoxes boxes;
    // The answer is queued before the click because the box opens while the click is still being
    // handled.
    boxes.Answer(vcl::IDOK);
    // Exec changes only the file, so the list still shows A here and there is a row to click.
    const int row = RowOf(u"A"_s);
    ClickCell(ColOf(dfInventory), row);
    // An assertion that stops the test, since Last() below needs a box to have been shown.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Last().text, u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n"
                                 u"「棚卸」チェックを中止します。"_s);
    // The row is gone from the file: the list drops it, as every other command does after
    // its message, and nothing of its flag is stored.
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s), nullptr);
    EXPECT_EQ(RowOf(u"A"_s), -1);
    EXPECT_TRUE(Rows(u"SELECT * FROM 在庫データ"_s).empty());
}

TEST_F(MainFrmCells, PhotoColumnMakesItsThumbnailOnce)
{
    const QString folder = ProjectFolder() + u"/IMAGE/000"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(folder + u"/P1.jpg"_s, "JPG"));
    // The path is relative to the project's IMAGE folder, uses a backslash and brings its own
    // quotes, unlike the plain numbers in the other tests.
    AddStock(u"A"_s, u"写真１"_s, u"'000\\P1.jpg'"_s);
    AddStock(u"B"_s);
    ShowColumns({dfGoodsTurn, dfPhoto1});
    ShowMainWindow();

    // Drawing the list made the thumbnail beside the photo.
    const QString thumbnail = Tavrel::GetDisplaySmallImageFullPath(u"000\\P1.jpg"_s);
    ASSERT_TRUE(QFileInfo::exists(thumbnail));
    // Taken before the repaint and compared afterwards: an unchanged time shows that the thumbnail
    // was reused, not written again.
    const QDateTime made = QFileInfo(thumbnail).lastModified();
    QFile::remove(folder + u"/P1.jpg"_s);   // later drawings need only the thumbnail

    MainForm->StockGrid->Repaint();
    const Look look = LookOf(ColOf(dfPhoto1), RowOf(u"A"_s));
    EXPECT_EQ(look.imgView, -1);
    EXPECT_EQ(look.posX, spCenter);
    // The id from the handler must lead to an image the grid holds; the next line dereferences it.
    ASSERT_NE(MainForm->StockGrid->Image(look.imgId), nullptr);
    EXPECT_LE(MainForm->StockGrid->Image(look.imgId)->GetWidth(), 400);
    EXPECT_EQ(QFileInfo(thumbnail).lastModified(), made);
    EXPECT_EQ(LookOf(ColOf(dfPhoto1), RowOf(u"B"_s)).imgView, 0);
}

TEST_F(MainFrmCells, CopyPutsHeadersAndRowsWithoutTheTotals)
{
    AddStock(u"A"_s, u"予定価格"_s, u"1500"_s);
    AddStock(u"B"_s);
    ShowColumns({dfGoodsTurn, dfTradeName, dfPlannedPrice});
    ShowMainWindow();
    // Emptied first so that text left by an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    MainForm->StockGridCopyMenu->trigger();
    // Tabs separate cells and newlines separate rows, with none after the last. Prices are copied
    // as shown, "1,500", and B's missing price leaves its line ending in a tab. The totals row
    // would otherwise stand between the titles and A.
    EXPECT_EQ(QApplication::clipboard()->text(),
              u"品番\t商品名\t予定価格\nA\tAの名\t1,500\nB\tBの名\t"_s);
}

} // namespace
