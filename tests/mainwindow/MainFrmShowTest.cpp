// The main window's showing, its commands by the command state, the dock areas, the font
// size and the tray.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/StockFolderFrm.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/TavrelSettings.h"
#include "controls/WindowPos.h"
#include "model/StartSettings.h"
#include "movements/WarehousingFrm.h"
#include "platform/shell/TrayIcon.h"
#include "platform/vcl/Buttons.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;

// Drives the real main window over a test project and reads the outcome back from its widgets,
// from the shared globals such as RateInf, AllSSList, Sales and SelectStockFolder, and from the
// stored settings. A case puts its rows and options in place first and then shows the window,
// because showing is what loads them. After that it presses buttons or triggers menus, and calls
// Settle where the effect comes through the event loop. The command cases run one table of states
// through the same check. The tray cases swap the tray icon for a recording one before the window
// can ask for it.
class MainFrmShow : public MainWindowProject {};

TEST_F(MainFrmShow, FirstOpeningReadsEveryRowWithItsSumsOnceAndRemembersIt)
{
    // A is the ordinary case beside B.
    AddStock(u"A"_s);
    AddShipment(u"A"_s, 2);
    // B lies in a folder the list does not show: only the full read reaches it.
    Exec(u"INSERT INTO 在庫データ (品番, 商品名, フォルダＩＤ) VALUES ('B', 'Bの名', 5)"_s);
    AddShipment(u"B"_s, 1);
    // With the flag off, the next showing has to take the full read, whatever the fixture left in
    // it.
    RateInf.STOCKREMAINFIXED = false;
    MainForm->show();
    // The full read loaded the sums of every goods number.
    EXPECT_NE(AllSSList.GetShipSummary(u"B"_s), nullptr);
    EXPECT_TRUE(RateInf.STOCKREMAINFIXED);
    // The copy in memory is cleared, so the true that GetTVCondtion brings back can come only from
    // the stored setting.
    RateInf.STOCKREMAINFIXED = false;
    Tavrel::GetTVCondtion();
    EXPECT_TRUE(RateInf.STOCKREMAINFIXED) << "the option is stored";
    // Hidden first, so that the second show() is a real opening and not a call on a window already
    // up.
    MainForm->hide();

    // A later opening skips the full read.
    AllSSList.clear();
    // The list was emptied just before, so a null for B proves that this opening did not read it
    // in again.
    MainForm->show();
    EXPECT_EQ(AllSSList.GetShipSummary(u"B"_s), nullptr);
}

TEST_F(MainFrmShow, ShowingRestoresTogglesCaptionFontSizeAndLabels)
{
    // These settings are made before the window is shown and differ from one another on purpose:
    // one toggle off, the other on, so that each button is seen to follow its own flag.
    RateInf.MODE_ISFOLDERDISP = false;
    RateInf.MODE_CONTINUOUSCAPTURE = true;
    Tavrel::SetINIValue(u"FONTSIZE", u"12");
    DSets[dfGoodsTurn].SetDispName(u"品番号");
    ShowMainWindow();
    EXPECT_EQ(MainForm->Caption(), u"Tavrel Zodazoruzivi Revarir"_s);
    EXPECT_FALSE(MainForm->FolderDispBtn->Down());
    EXPECT_TRUE(MainForm->LeftPanel->isHidden());
    EXPECT_TRUE(MainForm->ContinuousCaptureBtn->Down());
    // The caption colour goes with the button's state: blue while it is down, black while it is
    // up.
    EXPECT_EQ(MainForm->ContinuousCaptureBtn->Font().Color, clBlue);
    EXPECT_EQ(MainForm->FolderDispBtn->Font().Color, clBlack);
    EXPECT_EQ(MainForm->StockGrid->Font().Qt.pointSize(), 12);
    EXPECT_EQ(MainForm->GoodsTurnLbl->Caption(), u"品番号"_s);

    // The button came up released, so one click presses it; the panel and the flag in RateInf have
    // to follow together.
    MainForm->FolderDispBtn->click();
    EXPECT_FALSE(MainForm->LeftPanel->isHidden());
    EXPECT_TRUE(RateInf.MODE_ISFOLDERDISP);
}

TEST_F(MainFrmShow, AfterShowingTheRunOptionMinimisesTheWindow)
{
    AddStock(u"A"_s);
    Tavrel::SaveMinimizeRun(true);
    ShowMainWindow();
    // Minimising comes from ShowAfterTimer, not from show(), so the event loop needs time to let
    // it fire.
    Settle(60);
    // The timer switches itself off after its one run; left on, it would act on the window again
    // later.
    EXPECT_FALSE(MainForm->ShowAfterTimer->Enabled());
    EXPECT_TRUE(MainForm->isMinimized());
    // A minimised window still counts as visible in Qt, so this tells minimising apart from hiding
    // or closing.
    EXPECT_TRUE(MainForm->isVisible());
}

TEST_F(MainFrmShow, WithoutAnOpenProjectTheWindowClosesItselfWithoutTheCloseSequence)
{
    MainForm->show();
    // Taken away only after show(), so the showing itself still had its project and the later
    // check is what finds none.
    SelectAnken = nullptr;
    // The check runs from a timer just after showing; a loaded machine may take a while.
    for (int waited = 0; MainForm->isVisible() && waited < 2000; waited += 20)
        Settle(20);
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_TRUE(DB.getIsDBOpen()) << "nothing of the close sequence ran";
}

// The saved folder is selected through the folder panel, which picks the root when the
// saved folder is gone.
TEST_F(MainFrmShow, AVanishedSavedFolderSelectsTheRoot)
{
    // The folder is remembered as a pair, the set's name and the number in it. No folder 77 is
    // made here, so the number leads nowhere.
    SelectAnken->SELECT_FOLDERSET = u"STANDARD"_s;
    SelectAnken->SELECT_FOLDER = 77;
    // Emptied so that a selection found afterwards must have been made by the showing.
    SelectStockFolder.Clear();
    MainForm->show();
    EXPECT_TRUE(SelectStockFolder.IsSelected());
    // 0 is the root's number.
    EXPECT_EQ(SelectStockFolder.ID(), 0);
}

// One row of the command table. Each character of the enabled string stands for one button, 1 for
// on and 0 for off, in the order of the array in the test. For example "11111010101" for plain
// goods in state 0 has 0 at places six, eight and ten: 出庫参照 and 取戻 need sales rows, 分解 needs set
// goods.
struct CommandCase {
    // Handed to SetButtonAndMenuEnabled as it is. State 0 goes by the row and the folder; 1, 2 and
    // 3 leave at most one command on: 入庫, 在庫追加 or 在庫変更.
    int state;
    bool virtualFolder;
    const char* goods;   // the selected row: S has sales rows, G is set goods, P is plain
    // Expected enabled: 入庫 在庫追加 在庫削除 在庫変更 入庫参照 出庫参照 出庫 取戻 棚卸 分解 バーコード入庫
    const char* enabled;
    // Covers two things checked together, the edit's read-only flag and its background.
    bool barCodeEditable;
};

// Joins the window's fixture with the parameter interface, so that TEST_P has both the project
// helpers and GetParam.
class MainFrmCommands : public MainFrmShow, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MainFrmCommands, EnablesTheCommandsOfTheState)
{
    const CommandCase& c = GetParam();
    AddStock(u"S"_s);
    AddShipment(u"S"_s, 1);
    // 群体 set to 1 is what makes G set goods, and so what turns 分解 on in its case.
    AddStock(u"G"_s, u"群体"_s, u"1"_s);
    AddStock(u"P"_s);
    ShowMainWindow();
    const int row = RowOf(QString::fromLatin1(c.goods));
    // Goods start at row 2, below the heading and the totals row.
    ASSERT_GE(row, 2);
    SelectRows(row, row);
    if (c.virtualFolder)
        SelectNewFolder(5, u"{VF}"_s);
    // A known start: without it the states that leave this button alone would show whatever the
    // showing had set.
    MainForm->BarWarehousingBtn->setEnabled(false);
    // Called after the row and the folder are chosen, since the result in state 0 depends on both.
    MainForm->SetButtonAndMenuEnabled(c.state);

    // The order must stay that of the characters in CommandCase::enabled; a button added here
    // needs a character in every case.
    const TSpeedButton* buttons[] = {MainForm->WarehousingBtn,       MainForm->AddStockBtn,
                                     MainForm->DeleteStockBtn,       MainForm->StockChangeBtn,
                                     MainForm->WarehousingRefBtn,    MainForm->ShipmentReferenceBtn,
                                     MainForm->ShipmentBtn,          MainForm->ShipmentReturnBtn,
                                     MainForm->InventoryBtn,         MainForm->DivideBtn,
                                     MainForm->BarWarehousingBtn};
    // Gathered into one string so that a failure prints the whole pattern and not just the first
    // wrong button.
    QString shown;
    for (const TSpeedButton* button : buttons)
        shown += button->isEnabled() ? u'1' : u'0';
    EXPECT_EQ(shown, QString::fromLatin1(c.enabled));
    EXPECT_EQ(!MainForm->BarCodeEdit->ReadOnly(), c.barCodeEditable);
    EXPECT_EQ(MainForm->BarCodeEdit->Color(), c.barCodeEditable ? clWindow : 0xD9D9D9);
}

// The bar-code 入庫 button is set in state 0 only; in the other states it keeps what it was (off here).
INSTANTIATE_TEST_SUITE_P(States, MainFrmCommands,
                         ::testing::Values(CommandCase{0, false, "P", "11111010101", true},
                                           CommandCase{0, false, "S", "11111111101", true},
                                           CommandCase{0, false, "G", "11111010111", true},
                                           CommandCase{0, true, "P", "01111010100", true},
                                           CommandCase{1, false, "S", "10000000000", false},
                                           CommandCase{1, true, "S", "00000000000", false},
                                           CommandCase{2, false, "G", "01000000000", false},
                                           CommandCase{3, false, "S", "00010000000", false}));

TEST_F(MainFrmShow, ARowChangeAsksForShipmentsAndLeavesTheSalesListAsItWas)
{
    AddStock(u"S"_s);
    AddShipment(u"S"_s, 1);
    AddStock(u"P"_s);
    ShowMainWindow();
    // What a movement form left in the shared list.
    ClsSalesData kept;
    kept.GoodsTurn = u"X"_s;
    kept.ID = u"{KEPT}"_s;
    // One row that belongs to none of the goods below, so any load into the shared list would
    // replace it or add to it.
    Sales.assign(1, kept);
    const struct {
        const char16_t* goods;
        bool hasSales;
    } cases[] = {{u"P", false}, {u"S", true}, {u"P", false}};
    // P, then S, then P again: the two buttons have to go on with S and off again when it is left.
    for (const auto& c : cases) {
        const QString goods = QString::fromUtf16(c.goods);
        SCOPED_TRACE(goods.toStdString());
        const int row = RowOf(goods);
        ASSERT_GE(row, 2);
        ClickCell(ColOf(dfGoodsTurn), row);
        Settle();
        // Makes sure the click really moved the selection; otherwise the buttons would be judged
        // for the wrong goods.
        ASSERT_EQ(MainForm->GetSelStockGoodsTurn(), goods);
        EXPECT_EQ(MainForm->ShipmentReferenceBtn->isEnabled(), c.hasSales);
        EXPECT_EQ(MainForm->ShipmentReturnBtn->isEnabled(), c.hasSales);
        // The buttons learn whether there are shipments without loading them into Sales.
        ASSERT_EQ(Sales.size(), 1u);
        EXPECT_EQ(Sales[0].GoodsTurn, u"X"_s);
        EXPECT_EQ(Sales[0].ID, u"{KEPT}"_s);
    }
}

TEST_F(MainFrmShow, WarehousingCommandSetsTheWarehousingStateFromTheButtonAndBothMenus)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    const auto pressAndCheck = [](const std::function<void()>& press) {
        // Back to the idle state, so that each press starts from the same buttons.
        MainForm->SetButtonAndMenuEnabled(0);
        // A failed ASSERT leaves only this lambda; the presses after it still run.
        ASSERT_TRUE(MainForm->AddStockBtn->isEnabled());
        press();
        EXPECT_FALSE(MainForm->AddStockBtn->isEnabled());
        EXPECT_FALSE(MainForm->DeleteStockBtn->isEnabled());
        EXPECT_TRUE(MainForm->WarehousingBtn->isEnabled()) << "a second press commits";
        EXPECT_TRUE(MainForm->BarCodeEdit->ReadOnly());
        // Cancelled, so that the next press starts a warehousing instead of committing it.
        WarehousingForm->CancelBtn->click();
    };
    pressAndCheck([] { MainForm->WarehousingBtn->click(); });
    pressAndCheck([] { MainForm->WarehousingMainMenu->trigger(); });
    pressAndCheck([] { MainForm->WarehousingMenu->trigger(); });
    EXPECT_EQ(MainForm->WarehousingMainMenu->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(MainFrmShow, FontSizeStepsBetweenFiveAndEighteenAndIsStored)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    // One step below the upper limit: the first click gives 18, the second has to stay there.
    MainForm->SetFontSize(17);
    MainForm->DispUpBtn->click();
    EXPECT_EQ(MainForm->StockGrid->Font().Qt.pointSize(), 18);
    MainForm->DispUpBtn->click();
    EXPECT_EQ(MainForm->StockGrid->Font().Qt.pointSize(), 18);
    // The grid's custom fonts follow its main font, at the upper limit here and at the lower one
    // below.
    EXPECT_EQ(MainForm->StockGrid->CustomFont2().Qt.pointSize(), 18);
    EXPECT_EQ(Tavrel::GetINIValue(u"FONTSIZE", u""), u"18"_s);

    MainForm->SetFontSize(6);
    MainForm->DispDownBtn->click();
    EXPECT_EQ(MainForm->StockGrid->Font().Qt.pointSize(), 5);
    // The menu keeps the same lower limit as the button: 6 goes to 5 by the button and stays 5 by
    // the menu.
    MainForm->ShowSmallMenu->trigger();
    EXPECT_EQ(MainForm->StockGrid->Font().Qt.pointSize(), 5);
    EXPECT_EQ(MainForm->StockGrid->CustomFont1().Qt.pointSize(), 5);
    EXPECT_EQ(Tavrel::GetINIValue(u"FONTSIZE", u""), u"5"_s);
}

TEST_F(MainFrmShow, BottomAreaShrinksWhenItsFormLeavesAndComesBackAtItsHeight)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    // Set down first, because the click flips the button and has to release it here.
    MainForm->StockRefBtn->SetDown(true);
    MainForm->StockRefBtn->click();   // up: the detail form is closed
    ASSERT_FALSE(MainForm->StockRefBtn->Down());
    const int remembered = MainForm->BottomDockHeight;
    // 4 is the height of the collapsed area. If that were remembered, the area would come back as
    // a bare strip.
    EXPECT_GT(remembered, 4);
    EXPECT_TRUE(WarehousingForm->isHidden());
    EXPECT_EQ(MainForm->BottomPanel->height(), 4);

    MainForm->StockRefBtn->click();   // down: shown again
    EXPECT_FALSE(WarehousingForm->isHidden());
    EXPECT_EQ(MainForm->BottomPanel->height(), remembered);
    EXPECT_EQ(MainForm->StockRefBtn->Font().Color, clBlue);

    // Floated out and docked again, the same.
    MainForm->UndockForm(WarehousingForm);
    // Floating the form out collapses the area just as closing it does, and must not overwrite the
    // remembered height.
    EXPECT_EQ(MainForm->BottomPanel->height(), 4);
    MainForm->ManualDock(WarehousingForm, MainForm->BottomPanel);
    EXPECT_EQ(WarehousingForm->parentWidget(), MainForm->BottomPanel);
    EXPECT_EQ(MainForm->BottomPanel->height(), remembered);
}

TEST_F(MainFrmShow, SavedLayoutDocksTheTwoFormsIntoTheirAreas)
{
    ShowMainWindow();
    EXPECT_EQ(StockFolderForm->parentWidget(), MainForm->LeftPanel);
    EXPECT_EQ(WarehousingForm->parentWidget(), MainForm->BottomPanel);
    MainForm->StatusBarDispMenu->trigger();
    EXPECT_TRUE(MainForm->StatusBar->isHidden());
    Tavrel::SaveWinPos();
    // Shown again after saving, so that only the loaded layout can hide it.
    MainForm->StatusBarDispMenu->trigger();
    Tavrel::LoadWinPos();
    EXPECT_TRUE(MainForm->StatusBar->isHidden()) << "the status bar's visibility is part of the layout";
}

// Stands in for a desktop with a tray: records the icon and lets the test click it.
struct RecordedTray : shell::TrayIcon {
    // Kept apart from the icon because the window owns the icon and may destroy it, while the test
    // still reads what happened.
    struct State {
        // Counted by the maker, not by Add, so an icon that is made but never added would show up
        // too.
        int made = 0;
        bool shown = false;
        QString tip;
        QMenu* menu = nullptr;
        std::function<void(shell::TrayClick)> click;
    };
    explicit RecordedTray(State& state) : state_(state) {}
    bool Add(const QIcon&, const QString& tip, QMenu* menu, std::function<void(shell::TrayClick)> onClick) override
    {
        state_.shown = true;
        state_.tip = tip;
        state_.menu = menu;
        // Kept so that the test can call it in place of a person's click.
        state_.click = std::move(onClick);
        return true;
    }
    // Only the shown flag changes; the tip, the menu and the callback stay for the test to read.
    void Delete() override { state_.shown = false; }
    bool Shown() const override { return state_.shown; }
    State& state_;
};

// The main window on a desktop whose tray the test watches.
class MainFrmTray : public MainFrmShow {
protected:
    // Declared before the seam, so it is destroyed after it: the maker writes into this state as
    // long as it is installed.
    RecordedTray::State tray;
    testing_support::ScopedSeam<shell::TrayIconMaker> seam{shell::SetTrayIconMaker, [this] {
                                                               ++tray.made;
                                                               return std::make_unique<RecordedTray>(tray);
                                                           }};
};

TEST_F(MainFrmTray, MinimisingWithoutTheTrayOptionMakesNoIcon)
{
    Tavrel::SaveMinimizeTrayIcon(false);
    ShowMainWindow();
    MainForm->showMinimized();
    Settle();
    // Without the option the maker is not even asked for an icon.
    EXPECT_EQ(tray.made, 0);
    EXPECT_TRUE(MainForm->isMinimized());
}

TEST_F(MainFrmTray, TrayIconBringsTheWindowBackAndRefreshesTheList)
{
    Tavrel::SaveMinimizeTrayIcon(true);
    AddStock(u"A"_s);
    ShowMainWindow();
    // Maximised before it is minimised, so there is a state worth remembering: SavedWindowState
    // must hold it while the window is in the tray, and the click must bring back maximised and
    // not normal size.
    MainForm->showMaximized();
    Settle();
    MainForm->showMinimized();
    Settle();
    ASSERT_EQ(tray.made, 1);
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.tip, u"Tavrel Zodazoruzivi Revarir"_s);
    ASSERT_TRUE(tray.menu);
    ASSERT_EQ(tray.menu->actions().size(), 2);
    EXPECT_EQ(tray.menu->actions()[0]->text(), u"在庫一覧画面を表示する(&D)"_s);
    EXPECT_EQ(tray.menu->actions()[1]->text(), u"終了(&X)"_s);
    EXPECT_TRUE(MainForm->SavedWindowState & Qt::WindowMaximized);

    // Added while the window is away, so B can reach the grid only if coming back reads the list
    // again.
    AddStock(u"B"_s);
    tray.click(shell::TrayClick::Left);
    Settle();
    EXPECT_FALSE(MainForm->isMinimized());
    EXPECT_TRUE(MainForm->isMaximized());
    // The icon goes as soon as the window is back.
    EXPECT_FALSE(tray.shown);
    EXPECT_GE(RowOf(u"B"_s), 2) << "the list was refreshed";
}

} // namespace
