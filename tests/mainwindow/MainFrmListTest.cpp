// The stock list's headers, sort and refresh.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/StockRowModel.h"
#include "model/MainListLinks.h"
#include "movements/MovementsLinks.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "tests/support/EngineRefusals.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;
using testing_support::ScriptedBoxes;

// Drives the main window's stock list over a test database and reads the grid back. A typical test
// puts rows in the table with AddStock, picks columns with ShowColumns and opens the window with
// ShowMainWindow. It then clicks, sets the sort in GridSortStockList or changes the table, and
// refreshes through DispLatestInfo or the menu. The sort, the search condition, the loaded records
// and the column settings are globals, so a step that sets one must come before the refresh that
// reads it. A row added to the table behind an open window is looked for in the grid only after a
// refresh or an explicit update.
class MainFrmList : public MainWindowProject {
protected:
    // The goods numbers of the data rows, top to bottom.
    static QStringList Order()
    {
        QStringList goods;
        // Row 0 holds the header texts and the data begins at row 2, so a grid of two rows or
        // fewer gives an empty list.
        for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
            goods << MainForm->StockGrid->GetDispCellStr(row, ColOf(dfGoodsTurn));
        return goods;
    }
    // The text comes back with its direction mark, so a sorted column compares as the mark
    // followed by the name.
    static QString Header(int id) { return MainForm->StockGrid->GetCells(ColOf(id), 0); }
};

// The window is not opened here: SetTitlePart alone has to build the headers from
// GridSortStockList. Running 1, -1 and 0 on the same column also shows that a mark is replaced and
// not added to: the last case must read the bare name after △ stood there.
TEST_F(MainFrmList, HeaderOfTheSortColumnCarriesItsDirection)
{
    ShowColumns({dfGoodsTurn, dfTradeName, dfPlannedPrice});
    const struct {
        int direction;
        const char16_t* header;
    } cases[] = {{1, u"▽予定価格"}, {-1, u"△予定価格"}, {0, u"予定価格"}};
    for (const auto& c : cases) {
        // The field name stays set even in the case with direction 0, so the mark has to depend on
        // the direction and not on the name being empty.
        GridSortStockList.FldName = u"予定価格"_s;
        GridSortStockList.Vect = c.direction;
        MainForm->SetTitlePart();
        EXPECT_EQ(Header(dfPlannedPrice), QString::fromUtf16(c.header));
        EXPECT_EQ(Header(dfTradeName), u"商品名"_s);
    }
}

TEST_F(MainFrmList, HeaderClicksCycleAscendingDescendingOff)
{
    // The rows go in as B, A, C with prices 20, 30 and 10. Ascending by price is C, B, A, which is
    // neither the order of insertion nor that of the goods numbers, so the first click must really
    // sort.
    AddStock(u"B"_s, u"予定価格"_s, u"20"_s);
    AddStock(u"A"_s, u"予定価格"_s, u"30"_s);
    AddStock(u"C"_s, u"予定価格"_s, u"10"_s);
    ShowColumns({dfGoodsTurn, dfTradeName, dfPlannedPrice});
    ShowMainWindow();

    ClickCell(ColOf(dfPlannedPrice), 0);
    EXPECT_EQ(Header(dfPlannedPrice), u"▽予定価格"_s);
    EXPECT_EQ(Order(), QStringList({u"C"_s, u"B"_s, u"A"_s}));
    ClickCell(ColOf(dfPlannedPrice), 0);
    EXPECT_EQ(Header(dfPlannedPrice), u"△予定価格"_s);
    EXPECT_EQ(Order(), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    // The third click ends the cycle. Direction and field name are both cleared, so nothing of the
    // old sort is left for a later refresh.
    ClickCell(ColOf(dfPlannedPrice), 0);
    EXPECT_EQ(Header(dfPlannedPrice), u"予定価格"_s);
    EXPECT_EQ(GridSortStockList.Vect, 0);
    EXPECT_TRUE(GridSortStockList.FldName.isEmpty());

    // This puts the price column back to ascending, so that the next click moves to another column
    // from an active sort and not from none.
    ClickCell(ColOf(dfPlannedPrice), 0);
    ClickCell(ColOf(dfGoodsTurn), 0);
    EXPECT_EQ(Header(dfGoodsTurn), u"▽品番"_s) << "another column starts ascending";
    EXPECT_EQ(Header(dfPlannedPrice), u"予定価格"_s);
    EXPECT_EQ(Order(), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    // The header sort is one of the stored options.
    GridSortStockList = {};
    // The global was emptied just before, so the name and direction found after this call can only
    // come from the store. The header click must therefore have written them already.
    Tavrel::GetTVCondtion();
    EXPECT_EQ(GridSortStockList.FldName, u"品番"_s);
    EXPECT_EQ(GridSortStockList.Vect, 1);
}

// The refusal has to come before the sort state changes: after the box the header has no mark and
// the sort field is still empty.
TEST_F(MainFrmList, HeaderClickOnAComputedColumnIsRefused)
{
    AddStock(u"A"_s);
    ShowColumns({dfGoodsTurn, dfProfitRatio});
    ShowMainWindow();
    ScriptedBoxes boxes;
    // The answer is queued before the click, because the box opens and is answered while the click
    // is still being handled.
    boxes.Answer(vcl::IDOK);
    ClickCell(ColOf(dfProfitRatio), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, u"在庫一覧項目[利益率(%)]での並び替えはサポートしていません"_s);
    EXPECT_EQ(Header(dfProfitRatio), u"利益率(%)"_s);
    EXPECT_TRUE(GridSortStockList.FldName.isEmpty());
}

// The prices tell a numeric sort from a text sort: as text 1200 would come before 30, as numbers
// the order is -5, 30, 1200. The empty cell of B does not count as zero either, since it stands
// before -5 when ascending.
TEST_F(MainFrmList, NumericSortPutsEmptyCellsFirstAscendingAndLastDescending)
{
    AddStock(u"A"_s, u"予定価格"_s, u"1200"_s);
    AddStock(u"B"_s);
    AddStock(u"C"_s, u"予定価格"_s, u"-5"_s);
    AddStock(u"D"_s, u"予定価格"_s, u"30"_s);
    ShowColumns({dfGoodsTurn, dfPlannedPrice});
    ShowMainWindow();
    // The sort is set without a header click, so it reaches the rows only through the refresh that
    // follows.
    GridSortStockList = {1, u"予定価格"_s, 0};
    MainForm->DispLatestInfo(false, false);
    EXPECT_EQ(Order(), QStringList({u"B"_s, u"C"_s, u"D"_s, u"A"_s}));
    GridSortStockList.Vect = -1;
    MainForm->DispLatestInfo(false, false);
    EXPECT_EQ(Order(), QStringList({u"A"_s, u"D"_s, u"C"_s, u"B"_s}));
}

// StockGridSort is called here directly, row against row, after the refresh has finished. The
// values within each sorted column are all different, with one empty cell, so a result of 0 for a
// shown field could not be explained by equal keys.
TEST_F(MainFrmList, ComparisonsOutsideASortAgreeWithTheSortedRows)
{
    AddStock(u"A"_s, u"予定価格, 保管場所"_s, u"1200, 'b'"_s);
    AddStock(u"B"_s, u"保管場所"_s, u"'c'"_s);
    AddStock(u"C"_s, u"予定価格, 保管場所"_s, u"-5, 'a'"_s);
    AddStock(u"D"_s, u"予定価格"_s, u"30"_s);
    const struct {
        const char16_t* field;
        int direction;
        bool shown;
        QStringList order;
    } cases[] = {
        {u"予定価格", 1, true, {u"B"_s, u"C"_s, u"D"_s, u"A"_s}},
        {u"予定価格", -1, true, {u"A"_s, u"D"_s, u"C"_s, u"B"_s}},
        {u"保管場所", 1, true, {u"D"_s, u"C"_s, u"A"_s, u"B"_s}},
        {u"保管場所", -1, true, {u"B"_s, u"A"_s, u"C"_s, u"D"_s}},
        // A field the grid does not show leaves the rows in the order the query gave.
        {u"予定価格", 1, false, {u"B"_s, u"C"_s, u"D"_s, u"A"_s}},
    };
    for (const auto& c : cases) {
        // The columns are chosen before each opening. In the last case only the goods number is
        // shown, while the sort still names the price.
        ShowColumns(c.shown ? std::vector<int>{dfGoodsTurn, dfStockPlace, dfPlannedPrice} : std::vector<int>{dfGoodsTurn});
        ShowMainWindow();
        GridSortStockList = {c.direction, QString::fromUtf16(c.field), 0};
        MainForm->DispLatestInfo(false, false);
        ASSERT_EQ(Order(), c.order) << QString::fromUtf16(c.field).toStdString() << " " << c.direction;
        // Read without a sort around them, the rows' keys give the order the sort gave.
        for (int row = 2; row + 1 < MainForm->StockGrid->RowCount(); ++row) {
            // 7 is no valid result, so a call that leaves its argument untouched fails the check.
            int forward = 7;
            int backward = 7;
            MainForm->StockGridSort(row, row + 1, forward);
            MainForm->StockGridSort(row + 1, row, backward);
            // The result follows the shown order, not the size of the values. With the price
            // descending the rows are A, D, C, B, and comparing A (1200) with D (30) still gives
            // -1 because A stands above. When the field is not shown both calls give 0.
            EXPECT_EQ(forward, c.shown ? -1 : 0) << row;
            EXPECT_EQ(backward, c.shown ? 1 : 0) << row;
        }
    }
}

// The dates cross a year's end, so the year must weigh most: by month alone the December row B
// would come last, while the right ascending order starts with it.
TEST_F(MainFrmList, SortsByAPurchaseDateColumnFarDownTheSettings)
{
    AddStock(u"A"_s, u"仕入日"_s, u"'2026/03/01'"_s);
    AddStock(u"B"_s, u"仕入日"_s, u"'2025/12/31'"_s);
    AddStock(u"C"_s, u"仕入日"_s, u"'2026/01/15'"_s);
    ShowColumns({dfGoodsTurn, dfPurchaseDate});
    ShowMainWindow();
    ClickCell(ColOf(dfPurchaseDate), 0);
    EXPECT_EQ(Order(), QStringList({u"B"_s, u"C"_s, u"A"_s}));
    ClickCell(ColOf(dfPurchaseDate), 0);
    EXPECT_EQ(Order(), QStringList({u"A"_s, u"C"_s, u"B"_s}));
}

TEST_F(MainFrmList, RefreshKeepsTheSelectedGoodsSelected)
{
    for (const auto& goods : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
        AddStock(goods);
    ShowColumns({dfGoodsTurn, dfTradeName});
    ShowMainWindow();
    // Two adjacent rows are selected. Descending by goods number gives D, C, B, A in rows 2 to 5,
    // so the pair stays together but turns round: C is now on top and is the one
    // GetSelStockGoodsTurn names.
    SelectRows(RowOf(u"B"_s), RowOf(u"C"_s));
    GridSortStockList = {-1, u"品番"_s, 0};
    MainForm->DispLatestInfo(false, false);
    const TGridRect kept = MainForm->StockGrid->Selection();
    EXPECT_EQ(kept.Top, RowOf(u"C"_s));
    EXPECT_EQ(kept.Bottom, RowOf(u"B"_s));
    EXPECT_EQ(MainForm->GetSelStockGoodsTurn(), u"C"_s);
}

// A selection is one block of rows, and after this sort a block holding A and B would take in C,
// which the user never chose. The selection therefore shrinks to A, and the current row goes with
// it.
TEST_F(MainFrmList, RefreshAfterWhichTheSelectionIsSplitSelectsOnlyTheFirst)
{
    AddStock(u"A"_s, u"予定価格"_s, u"1"_s);
    AddStock(u"B"_s, u"予定価格"_s, u"3"_s);
    AddStock(u"C"_s, u"予定価格"_s, u"2"_s);
    ShowColumns({dfGoodsTurn, dfPlannedPrice});
    ShowMainWindow();
    SelectRows(RowOf(u"A"_s), RowOf(u"B"_s));
    GridSortStockList = {1, u"予定価格"_s, 0};   // A, C, B: the two are apart
    MainForm->DispLatestInfo(false, false);
    const TGridRect selection = MainForm->StockGrid->Selection();
    EXPECT_EQ(selection.Top, RowOf(u"A"_s));
    EXPECT_EQ(selection.Bottom, RowOf(u"A"_s));
    EXPECT_EQ(MainForm->StockGrid->Row(), RowOf(u"A"_s));
}

TEST_F(MainFrmList, EmptyResultsSayWhy)
{
    ShowMainWindow();
    EXPECT_TRUE(MainForm->StockGrid->isHidden());
    EXPECT_EQ(MainForm->NothingDispLbl->Caption(), u"表示対象となる在庫情報は存在しません。"_s);
    EXPECT_FALSE(MainForm->AddStockBtn->isEnabled());
    EXPECT_FALSE(MainForm->ShipmentBtn->isEnabled());

    SelectNewFolder(8, u"{VIRTUAL-TEST}"_s);
    // An empty condition is what the virtual folder's own text is about. It must be in place
    // before the refresh, which picks the text and sets the buttons.
    Srchs = ClsSrchCond();
    MainForm->DispLatestInfo(false, false);
    EXPECT_EQ(MainForm->NothingDispLbl->Caption(),
              u"仮想フォルダには検索条件が１つ以上必要です、「詳細検索」で検索条件を設定して「検索」ボタンをクリックしてください。"_s);
    EXPECT_FALSE(MainForm->AllSrchBtn->isEnabled());
    EXPECT_FALSE(MainForm->QuickSrchBtn->isEnabled());
    EXPECT_TRUE(MainForm->VirtualFolderCondBtn->isEnabled());
    EXPECT_EQ(MainForm->GoodsTurnEdit->Color(), 0xD9D9D9);
}

TEST_F(MainFrmList, EmptyListTextsGiveWayToTheRowsAfterARefreshAndAReopening)
{
    ShowMainWindow();
    ASSERT_TRUE(MainForm->NothingDispLbl->isVisible());
    ASSERT_TRUE(MainForm->DispSrchLbl->isVisible());
    // A point of the first data row that the link covers while it is shown.
    const auto firstRowPoint = [] {
        // The point is worked out anew at each call, since the layout may differ after reopening.
        // A hidden label keeps its geometry, so the overlap of cell and link can still be found;
        // without an overlap the middle of the cell serves.
        XnsGrid* grid = MainForm->StockGrid;
        const TRect cell = grid->CellRect(1, 2);
        const QRect onPanel(grid->viewport()->mapTo(MainForm->Panel2, QPoint(cell.Left, cell.Top)),
                            QSize(cell.Right - cell.Left, cell.Bottom - cell.Top));
        const QRect shared = onPanel & MainForm->DispSrchLbl->geometry();
        return shared.isEmpty() ? onPanel.center() : shared.center();
    };
    // Clicks wherever the window puts that point: on the grid when nothing lies over it.
    const auto clickFirstRow = [&firstRowPoint] {
        const QPoint at = firstRowPoint();
        // mouseClick delivers to the widget it is given, whatever lies above it. childAt passes
        // over hidden children and finds the widget a real click would meet, so a label left
        // visible over the row would take the click.
        QWidget* target = MainForm->Panel2->childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(MainForm->Panel2, at));
    };

    AddStock(u"A"_s);
    AddStock(u"B"_s);
    MainForm->DispNewInfoMenu->trigger();   // F5
    ASSERT_FALSE(MainForm->StockGrid->isHidden());
    EXPECT_FALSE(MainForm->NothingDispLbl->isVisible());
    EXPECT_FALSE(MainForm->DispSrchLbl->isVisible());
    // Row 3 is selected first, so that the current row changing to 2 can only come from the click.
    SelectRows(3, 3);
    clickFirstRow();
    EXPECT_EQ(MainForm->StockGrid->Row(), 2) << "the click reached the grid";

    // Emptied, the texts come back; at the next opening with rows they go again.
    Exec(u"DELETE FROM 在庫データ"_s);
    MainForm->DispNewInfoMenu->trigger();
    EXPECT_TRUE(MainForm->NothingDispLbl->isVisible());
    EXPECT_TRUE(MainForm->DispSrchLbl->isVisible());
    MainForm->EndBtn->click();
    ASSERT_FALSE(MainForm->isVisible());
    // The same window object is shown again after this, with the texts still visible from the
    // emptied list. The project and folder lists are read again first.
    ReopenDataBase();
    AddStock(u"C"_s);
    AddStock(u"D"_s);
    ASSERT_TRUE(Tavrel::GetAnkenList(AnkenList));
    // This points at an element of the list, so it is taken only after the list has been read.
    SelectAnken = &AnkenList[0];
    ASSERT_TRUE(Tavrel::GetFolderSetList());
    MainForm->show();
    Settle();
    ASSERT_GE(RowOf(u"C"_s), 2);
    EXPECT_FALSE(MainForm->NothingDispLbl->isVisible());
    EXPECT_FALSE(MainForm->DispSrchLbl->isVisible());
    SelectRows(3, 3);
    clickFirstRow();
    EXPECT_EQ(MainForm->StockGrid->Row(), 2);
}

TEST_F(MainFrmList, VirtualFolderTextShowsOnlyWhileThatFolderIsSelected)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    SelectNewFolder(8, u"{VIRTUAL-TEST}"_s);
    // The table does hold a row. What hides the grid here is the missing condition, not a lack of
    // stock.
    Srchs = ClsSrchCond();
    MainForm->DispNewInfoMenu->trigger();
    EXPECT_TRUE(MainForm->StockGrid->isHidden());
    EXPECT_TRUE(MainForm->NothingDispLbl->isVisible());
    EXPECT_EQ(MainForm->NothingDispLbl->Caption(),
              u"仮想フォルダには検索条件が１つ以上必要です、「詳細検索」で検索条件を設定して「検索」ボタンをクリックしてください。"_s);

    SelectStockFolder.Set(&StockFolderList[0]);   // the root again
    MainForm->DispNewInfoMenu->trigger();
    ASSERT_GE(RowOf(u"A"_s), 2);
    EXPECT_FALSE(MainForm->NothingDispLbl->isVisible());
    EXPECT_FALSE(MainForm->DispSrchLbl->isVisible());
}

TEST_F(MainFrmList, AppendedRowsBecomeTheSelection)
{
    const struct {
        const char* name;
        bool rowsBefore;
    } cases[] = {{"onto a shown list", true}, {"into an empty list", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one database, so each starts by clearing the rows the one before left.
        Exec(u"DELETE FROM 在庫データ"_s);
        if (c.rowsBefore) {
            AddStock(u"A"_s);
            AddStock(u"B"_s);
        }
        ShowMainWindow();
        if (c.rowsBefore)
            SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
        AddStock(u"N1"_s);
        AddStock(u"N2"_s);
        // AddStock writes only to the table. The records have to be loaded into Stock before they
        // can be looked up there, and the lookups below are dereferenced, so a failed load must
        // stop the test.
        ASSERT_TRUE(Stock.LoadFromGoodTurn(u"N1"_s, true));
        ASSERT_TRUE(Stock.LoadFromGoodTurn(u"N2"_s, true));
        std::vector<ClsStockData> written{*Stock.GetStockDataFromGoodsTurn(u"N1"_s),
                                          *Stock.GetStockDataFromGoodsTurn(u"N2"_s)};
        MainForm->UpdateGridWarehousing(written);
        Settle();
        // With A and B in rows 2 and 3 the new rows land in 4 and 5; in an empty list they land in
        // 2 and 3.
        const int first = c.rowsBefore ? 4 : 2;
        EXPECT_EQ(RowOf(u"N1"_s), first);
        EXPECT_EQ(RowOf(u"N2"_s), first + 1);
        EXPECT_EQ(MainForm->StockGrid->Row(), first);
        EXPECT_EQ(MainForm->GetSelStockGoodsTurn(), u"N1"_s);
        // Two rows were appended, but only the first is selected: the whole selection is N1 and
        // not the pair.
        std::vector<UnicodeString> selected;
        MainForm->GetAllSelStockGoodsTurn(selected);
        EXPECT_EQ(selected, std::vector<UnicodeString>{u"N1"_s});
        EXPECT_FALSE(MainForm->NothingDispLbl->isVisible());
    }
}

TEST_F(MainFrmList, AWarehousedItemIsTheRowTheNextShipmentTakes)
{
    AddStock(u"A0001"_s);
    AddStock(u"A0002"_s);
    ShowMainWindow();
    SelectRows(RowOf(u"A0001"_s), RowOf(u"A0001"_s));
    ScriptedBoxes boxes;
    MainForm->WarehousingBtn->click();
    TWarehousingForm& form = *WarehousingForm;
    // Types key by key, so that the control's key handling runs as it does for a user. The window
    // is activated first because a control gets the focus only in the active window.
    const auto type = [](QWidget* control, const QString& text) {
        QApplication::setActiveWindow(control->window());
        control->setFocus();
        QTest::keyClicks(control, text);
    };
    // Typed keys add to the text already in the edit, so it is emptied first.
    form.GoodsTurnEdit->SetText({});
    type(form.GoodsTurnEdit, u"B0001"_s);
    form.TradeNameEdit->SetText(u"新しい品"_s);
    form.NStockEdit->Clear();
    type(form.NStockEdit, u"5"_s);
    boxes.Answer(vcl::IDYES);
    form.WarehousingManagementBtn->click();
    ASSERT_EQ(boxes.Last().text, u"品番[B0001] 商品名[新しい品]を入庫してもよろしいですか"_s);
    Settle();
    ASSERT_GE(RowOf(u"B0001"_s), 2);
    EXPECT_EQ(MainForm->StockGrid->Row(), RowOf(u"B0001"_s));
    EXPECT_EQ(MainForm->GetSelStockGoodsTurn(), u"B0001"_s);
    EXPECT_EQ(form.GoodsTurnEdit->Text(), u"B0001"_s) << "the docked form shows the new item";

    // A refresh afterwards keeps the user's row as before.
    SelectRows(RowOf(u"A0002"_s), RowOf(u"A0002"_s));
    // The new item takes the selection once, when it is warehoused. Later refreshes go by the row
    // the user has chosen since.
    MainForm->DispNewInfoMenu->trigger();
    EXPECT_EQ(MainForm->GetSelStockGoodsTurn(), u"A0002"_s);
}

TEST_F(MainFrmList, QuickSearchShowsTheMatchingGoods)
{
    AddStock(u"AB1"_s);
    AddStock(u"XY2"_s);
    ShowMainWindow();
    // The blanks around the text must be dropped and the asterisk taken as a wildcard, or XY2
    // would not be found. RowOf gives -1 for goods that are not in the list.
    MainForm->GoodsTurnEdit->SetText(u" XY* "_s);
    MainForm->DispLatestInfo(false, true);
    EXPECT_EQ(RowOf(u"AB1"_s), -1);
    EXPECT_GE(RowOf(u"XY2"_s), 2);
}

TEST_F(MainFrmList, LowerFoldersReachTheListThroughTheirLinks)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    // B is added behind the open window, so finding it in the grid shows that the call through
    // Tavrel reached this window's refresh.
    AddStock(u"B"_s);
    Tavrel::DispLatestInfo(false, false);
    ASSERT_GE(RowOf(u"B"_s), 2);
    SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
    // The comparison is of pointers: the link must hand out the records held in Stock themselves,
    // not copies of them.
    EXPECT_EQ(Tavrel::ShownStock().Records(true),
              std::vector<ClsStockData*>{Stock.GetStockDataFromGoodsTurn(u"B"_s)});
    const Tavrel::MovementsLinks& links = Tavrel::GetMovementsLinks();
    ASSERT_TRUE(links.GetSelStockInfo);
    EXPECT_EQ(links.GetSelStockInfo(), Stock.GetStockDataFromGoodsTurn(u"B"_s));
    links.SetButtonAndMenuEnabled(3);
    EXPECT_FALSE(MainForm->AddStockBtn->isEnabled());
}

TEST_F(MainFrmList, ContextMenuOpensAtTheSelectionFromTheKeyboardAndNeverOnTheFixedRows)
{
    for (const auto& goods : {u"A"_s, u"B"_s, u"C"_s})
        AddStock(goods);
    ShowMainWindow();
    XnsGrid* grid = MainForm->StockGrid;
    SelectRows(3, 3);
    // The keyboard event carries the position (5, 5), which must be ignored: the menu opens at the
    // top left corner of the selected row's cell.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(grid, &keyboard);
    ASSERT_TRUE(MainForm->PopupMenu->isVisible());
    const TRect cell = grid->CellRect(1, 3);
    EXPECT_EQ(MainForm->PopupMenu->pos(), grid->viewport()->mapToGlobal(QPoint(cell.Left, cell.Top)));
    // The menu is closed before the next event, since the following check takes a visible menu to
    // mean that the header opened it.
    MainForm->PopupMenu->close();

    const TRect header = grid->CellRect(1, 0);
    const QPoint onHeader = grid->viewport()->mapToGlobal(QPoint(header.Left + 2, header.Top + 2));
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, grid->viewport()->mapFromGlobal(onHeader), onHeader);
    QApplication::sendEvent(grid->viewport(), &mouse);
    EXPECT_FALSE(MainForm->PopupMenu->isVisible());

    // Row 4 lies outside the selection, which is still row 3. A right click there must move the
    // current row before the menu opens, so that its commands act on the row under the mouse.
    const TRect other = grid->CellRect(1, 4);
    const QPoint onRow = grid->viewport()->mapToGlobal(QPoint(other.Left + 2, other.Top + 2));
    QContextMenuEvent rowMouse(QContextMenuEvent::Mouse, grid->viewport()->mapFromGlobal(onRow), onRow);
    QApplication::sendEvent(grid->viewport(), &rowMouse);
    EXPECT_TRUE(MainForm->PopupMenu->isVisible());
    EXPECT_EQ(grid->Row(), 4) << "the row outside the selection became the current one";
    MainForm->PopupMenu->close();
}

TEST_F(MainFrmList, SizedColumnsAreStoredInTheColumnSettings)
{
    AddStock(u"A"_s);
    ShowColumns({dfGoodsTurn, dfTradeName});
    ShowMainWindow();
    MainForm->StockGrid->SetColWidths(ColOf(dfTradeName), 123);   // as the column sizing does
    EXPECT_EQ(DSets[dfTradeName].Width, 123);
    // The settings are read again from the store, so the second check is about the saved width and
    // not the one just set in memory.
    Tavrel::ReadDSets(false);
    EXPECT_EQ(DSets[dfTradeName].Width, 123);
}

TEST_F(MainFrmList, AFailedRefreshEmptiesTheListAndSaysSo)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    ASSERT_GE(RowOf(u"A"_s), 2);
    // Renaming the table makes the list's query fail while the window is open. The name is put
    // back at the end.
    Exec(u"ALTER TABLE 在庫データ RENAME TO 在庫データ退避"_s);
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    MainForm->DispLatestInfo(false, false);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Last().text, u"在庫一覧を読み込めませんでした。"_s);
    EXPECT_TRUE(MainForm->StockGrid->isHidden());
    // The records go together with the rows, so nothing can still act on stock from before the
    // failure.
    EXPECT_TRUE(Stock.empty());
    EXPECT_TRUE(Tavrel::ShownStock().Records(false).empty());
    Exec(u"ALTER TABLE 在庫データ退避 RENAME TO 在庫データ"_s);
}

TEST_F(MainFrmList, AConditionThatCannotBeReadIsToldBeforeTheWholeFolderShows)
{
    AddStock(u"A"_s);
    AddStock(u"B"_s);
    ShowMainWindow();
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    {
        // The refusal lasts as long as this object lives. The block ends it before the second
        // refresh, which can then read the condition again.
        const testing_support::EngineRefusals refused({false, u"検索条件マスタ"_s});
        MainForm->DispLatestInfo(false, false);
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_TRUE(boxes.Last().text.startsWith(u"検索条件を読み込めませんでした。\n"_s)) << boxes.Last().text.toStdString();
    EXPECT_GT(boxes.Last().text.size(), u"検索条件を読み込めませんでした。\n"_s.size()) << "the engine's reason follows";
    EXPECT_GE(RowOf(u"A"_s), 2);
    EXPECT_GE(RowOf(u"B"_s), 2);

    // Read again: no box.
    MainForm->DispLatestInfo(false, false);
    // The count stays at the one box from before, so the successful read added none.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}


// The resident memory of the process, in KiB.
long ResidentKiB()
{
    // Linux provides this file. Where it cannot be opened, or has no such line, the result is 0.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   5120 kB" loses its first six characters and the blanks around it,
    // and the part before the next blank gives 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

TEST_F(MainFrmList, ASmallListAfterALargeOneGivesTheLargeOnesMemoryBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory in its quarantine";
#endif
    // 20,000 rows with a description of 2,000 characters each: some 80 MB of records.
    Exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<19999) "
         u"INSERT INTO 在庫データ (品番, 商品名, 商品説明, フォルダＩＤ) "
         u"SELECT printf('G%05d', i), '品', replace(hex(zeroblob(1000)), '0', 'x') || i, 0 FROM n"_s);
    // Taken after the insert and before the window opens, so the memory used for filling the table
    // is not counted as the list's.
    const long before = ResidentKiB();
    ShowMainWindow();
    ASSERT_EQ(Stock.size(), 20000u);
    const long large = ResidentKiB();
    // This makes the last check meaningful: unless the large list really took more than 40 MiB,
    // about half of the estimate, there would be little to give back.
    ASSERT_GT(large - before, 40 * 1024) << "the records are resident";

    // The goods numbers run from G00000 to G19999, so this text matches exactly one row.
    MainForm->GoodsTurnEdit->SetText(u"G00001"_s);
    MainForm->QuickSrchBtn->click();
    ASSERT_EQ(Stock.size(), 1u);
    // The limit is relative, as an allocator may keep part of what is freed: if the large list
    // added 80 MiB, less than 40 MiB of it may remain.
    EXPECT_LT(ResidentKiB() - before, (large - before) / 2) << "resident: " << before << ", " << large << ", " << ResidentKiB();
}

} // namespace
