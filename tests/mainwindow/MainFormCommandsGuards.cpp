// The commands' refusals while the docked form has an input under way, the second press
// that commits, and the menus' enabling on opening.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "mainwindow/StockFolderFrmControls.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include <QAction>

#include <QMenu>
#include <QTest>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainFormCommands;

// Adds no state of its own. GoogleTest builds a new fixture object for each test, so boxes_ and
// modal_ start afresh, and the tests below that compare absolute counts of boxes and windows
// depend on that.
class MainFormCommandsGuards : public MainFormCommands {};

// Each table row opens an input, presses one other command and expects an error box, with the
// input still open afterwards.
TEST_F(MainFormCommandsGuards, EachCommandIsRefusedWhileAnInputIsUnderWay)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    const struct {
        int mode;
        // A pointer to member, looked up on MainForm when the row is run, so the table names
        // buttons without holding widget addresses.
        TSpeedButton* TMainForm::*button;
        const char16_t* message; // null: the command is not refused
    } cases[] = {
        {2, &TMainForm::AddStockBtn, u"入庫中は在庫追加は行えません。"},
        {3, &TMainForm::AddStockBtn, u"在庫変更中は在庫追加は行えません。"},
        {2, &TMainForm::DeleteStockBtn, u"入庫中は在庫削除は行えません。"},
        {3, &TMainForm::DeleteStockBtn, u"在庫変更中は在庫削除は行えません。"},
        {2, &TMainForm::StockChangeBtn, u"入庫中は在庫変更は行えません。"},
        {2, &TMainForm::WarehousingRefBtn, u"入庫中は入庫参照は行えません。"},
        {3, &TMainForm::WarehousingRefBtn, u"在庫変更中は入庫参照は行えません。"},
        {3, &TMainForm::ShipmentReferenceBtn, u"在庫変更中は出庫参照は行えません。"},
        {2, &TMainForm::ShipmentBtn, u"入庫中は出庫は行えません。"},
        {3, &TMainForm::ShipmentBtn, u"在庫変更中は出庫は行えません。"},
        {2, &TMainForm::WareHousingReturnBtn, u"入庫中は返品処理は行えません。"},
        {3, &TMainForm::WareHousingReturnBtn, u"在庫変更中は返品処理は行えません。"},
    };
    for (const auto& c : cases) {
        EnterMode(c.mode);
        TSpeedButton* const button = MainForm->*c.button;
        // Qt ignores click() on a disabled button. Enabling it by hand makes sure the press
        // reaches the command's own refusal, whatever state EnterMode left the button in.
        button->setEnabled(true);
        // The answer has to be queued before the press, because click() runs the handler at once
        // and the box is answered inside that call.
        boxes_.Answer(vcl::IDOK);
        button->click();
        EXPECT_EQ(boxes_.Last().text, QString::fromUtf16(c.message)) << button->objectName().toStdString();
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(WarehousingForm->ManageMode, c.mode) << "the input stays";
        // Ends the open input, so that the next row's EnterMode starts from an idle docked form
        // and not from the mode under test here.
        WarehousingForm->CancelBtn->click();
    }
    // Twelve refused commands later, the stored count is still the 5 it started with.
    EXPECT_EQ(StoredCount(u"A"_s), 5);
}

// The counterpart of the refusals: pairs of mode and command that must get through. A refusal
// added for one of them would show up here as an extra box or a missing window.
TEST_F(MainFormCommandsGuards, WhatTheGuardsLetRun)
{
    AddStockWithCount(u"A"_s, 5);
    AddShipment(u"A"_s, 1);
    ShowMainWindow();
    // While adding, delete asks its question and shipment opens its window.
    EnterMode(4);
    // Answering No keeps A stored and listed, which the later steps need, since EnterMode selects
    // its row again.
    boxes_.Answer(vcl::IDNO);
    MainForm->DeleteStockBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"選択されている在庫を削除してもよろしいですか"_s);
    // Registered before the press, as the window is opened and closed again within click().
    modal_.Cancels<TDeliveryForm>();
    MainForm->ShipmentBtn->click();
    EXPECT_EQ(modal_.Shown().size(), 1u);
    WarehousingForm->CancelBtn->click();
    // While warehousing, the shipment reference opens.
    EnterMode(2);
    MainForm->ShipmentReferenceBtn->setEnabled(true);
    MainForm->ShipmentReferenceBtn->click();
    EXPECT_EQ(modal_.Shown().size(), 2u);
    // The one box is still the delete question from above, so the shipment reference opened
    // without any refusal being shown.
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    WarehousingForm->CancelBtn->click();
}

TEST_F(MainFormCommandsGuards, TheDockedFormClosingItselfLetsStockReferenceUp)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectRows(2, 2);
    if (!MainForm->StockRefBtn->Down())
        MainForm->StockRefBtn->click();
    // Fixes the starting state: with the button known to be down, finding it up after Close() can
    // be put down to the form closing.
    ASSERT_TRUE(MainForm->StockRefBtn->Down());
    WarehousingForm->Close();
    EXPECT_FALSE(MainForm->StockRefBtn->Down());
}

TEST_F(MainFormCommandsGuards, AddWithTwoRowsIsRefusedAlsoWhileAdding)
{
    AddStockWithCount(u"A"_s, 5);
    AddStockWithCount(u"B"_s, 5);
    ShowMainWindow();
    // Data rows start at grid row 2, so rows 2 to 3 are the two stock rows.
    SelectRows(2, 3);
    boxes_.Answer(vcl::IDOK);
    MainForm->AddStockBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"複数行を選択した状態で在庫追加は行えません。"_s);
    EXPECT_NE(WarehousingForm->ManageMode, 4);

    // With an add already open, a press on a single row would go to the commit. Two selected rows
    // must be refused before that point. EnterMode selects one row itself, so the pair has to be
    // selected after it.
    EnterMode(4);
    SelectRows(2, 3);
    boxes_.Answer(vcl::IDOK);
    MainForm->AddStockBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"複数行を選択した状態で在庫追加は行えません。"_s);
    EXPECT_EQ(WarehousingForm->ManageMode, 4) << "not committed";
}

// Runs change and add through the same steps: the key opens the input, then key, button and menu
// item are pressed in turn while it is open.
TEST_F(MainFormCommandsGuards, ASecondChangeOrAddGoesToTheOpenInputsCommit)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    const struct {
        TSpeedButton* TMainForm::*button;
        QAction* TMainForm::*item;
        Qt::Key key;
        int mode;
    } cases[] = {{&TMainForm::StockChangeBtn, &TMainForm::StockChangeMainMenu, Qt::Key_F2, 3},
                 {&TMainForm::AddStockBtn, &TMainForm::AddStockMenu, Qt::Key_F4, 4}};
    for (const auto& c : cases) {
        SelectRows(2, 2);
        QTest::keyClick(MainForm->StockGrid, c.key);
        ASSERT_EQ(WarehousingForm->ManageMode, c.mode);
        WarehousingForm->NStockEdit->SetText(u"1"_s);
        // The second press is no refusal and no new input: it is the docked form's commit,
        // by key, button and the opened menu alike; its question, answered No, keeps the input.
        const std::size_t before = boxes_.Shown().size();
        // One No for each of the three presses below. Since No keeps the input open, the next
        // press meets the same commit question again.
        boxes_.Answer(vcl::IDNO).Answer(vcl::IDNO).Answer(vcl::IDNO);
        QTest::keyClick(MainForm->StockGrid, c.key);
        (MainForm->*c.button)->click();
        // Emitting the signal by hand runs the menu's enabling without opening a popup. It must
        // come before trigger(), which does nothing on a disabled action.
        MainForm->StockMenu->aboutToShow();
        ASSERT_TRUE((MainForm->*c.item)->isEnabled());
        (MainForm->*c.item)->trigger();
        // Counted from `before`, because boxes_ keeps the boxes of the previous case as well.
        ASSERT_EQ(boxes_.Shown().size(), before + 3);
        for (std::size_t i = before; i < boxes_.Shown().size(); ++i)
            EXPECT_TRUE(boxes_.Shown()[i].text.startsWith(u"品番[A]の在庫"_s)) << boxes_.Shown()[i].text.toStdString();
        EXPECT_EQ(WarehousingForm->ManageMode, c.mode);
        WarehousingForm->CancelBtn->click();
    }
}

TEST_F(MainFormCommandsGuards, StockKeysRunTheMenusEnablingFirst)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectRows(2, 2);
    QTest::keyClick(MainForm->StockGrid, Qt::Key_F4);
    EXPECT_EQ(WarehousingForm->ManageMode, 4);
    // While adding, F7 (出庫) is disabled by the menu's enabling: nothing happens.
    QTest::keyClick(MainForm->StockGrid, Qt::Key_F7);
    // A direct click on the shipment button does open its window while adding, as
    // WhatTheGuardsLetRun shows. An empty list here therefore means the key obeys the menu item's
    // state and not the button's handler.
    EXPECT_TRUE(modal_.Shown().empty());
    EXPECT_TRUE(boxes_.Shown().empty());
    WarehousingForm->CancelBtn->click();
    modal_.Cancels<TDeliveryForm>();
    QTest::keyClick(MainForm->StockGrid, Qt::Key_F7);
    // Exactly one window in the list: the F7 pressed after the cancel opened it, and the earlier
    // one left no trace.
    EXPECT_EQ(modal_.Shown(), std::vector<QString>{u"TDeliveryForm"_s});
}

TEST_F(MainFormCommandsGuards, TheReReadMessageStopsAChangeOfARowAnotherCopyDeleted)
{
    const struct {
        TSpeedButton* TMainForm::*button;
        const char16_t* stop;
    } cases[] = {{&TMainForm::StockChangeBtn, u"在庫変更を中止します。"},
                 {&TMainForm::AddStockBtn, u"在庫追加を中止します。"},
                 {&TMainForm::ShipmentBtn, u"出庫処理を中止します。"},
                 {&TMainForm::WareHousingReturnBtn, u"返品処理を中止します。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.stop).toStdString());
        // Each pass stores A anew and shows the window again, so that the list has read the row
        // before it is deleted below.
        Exec(u"DELETE FROM 在庫データ"_s);
        AddStockWithCount(u"A"_s, 5);
        ShowMainWindow();
        SelectRows(2, 2);
        // Deletes the row behind the list's back. The list still holds A, so the command can start
        // and finds the loss when it reads the row again.
        Exec(u"DELETE FROM 在庫データ WHERE 品番='A'"_s);
        boxes_.Answer(vcl::IDOK);
        (MainForm->*c.button)->click();
        EXPECT_EQ(boxes_.Last().text,
                  u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n"_s +
                      QString::fromUtf16(c.stop));
        // After the message the list no longer shows the row.
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_s), nullptr);
    }
    // Checked after all four commands: the stopped change has not left the docked form in change
    // mode.
    EXPECT_NE(WarehousingForm->ManageMode, 3);
}

TEST_F(MainFormCommandsGuards, StocktakingWithACtrlClickedSecondRowIsRefused)
{
    AddStockWithCount(u"A"_s, 5);
    AddStockWithCount(u"B"_s, 5);
    ShowMainWindow();
    ClickCell(2, 2);
    // The click is aimed at the middle of the cell in viewport coordinates: edges at 10 and 50
    // would give 30. The plain click on row 2 comes first, so that the Ctrl click adds a row to
    // it.
    const TRect cell = MainForm->StockGrid->CellRect(2, 3);
    QTest::mouseClick(MainForm->StockGrid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    // Selection() still spans a single row here, so a check of its top and bottom alone would miss
    // the second row. The refusal has to come from the rows marked by the Ctrl click.
    EXPECT_EQ(MainForm->StockGrid->Selection().Top, MainForm->StockGrid->Selection().Bottom);
    boxes_.Answer(vcl::IDOK);
    MainForm->InventoryBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"棚卸では複数件の在庫情報は選択できません。"_s);
}

TEST_F(MainFormCommandsGuards, DivideOnlyOffersSetGoods)
{
    AddStockWithCount(u"A"_s, 5);
    // The third argument stores 群体 as 1, which makes S a set; A is stored with 0.
    AddStockWithCount(u"S"_s, 3, true);
    ShowMainWindow();
    SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
    MainForm->DivideBtn->setEnabled(true);
    boxes_.Answer(vcl::IDOK);
    MainForm->DivideBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"分解はセット商品以外行う事は出来ません。"_s);

    SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
    // No stops at the warning, so the count of 3 checked at the end must be unchanged.
    boxes_.Answer(vcl::IDNO);
    MainForm->DivideBtn->click();
    EXPECT_EQ(boxes_.Last().text,
              u"分解を行うと元に戻す事(分解取消)が出来ない可能性があります。\n処理を続行しますか？"_s);
    EXPECT_EQ(StoredCount(u"S"_s), 3);
}

// ---- menus on opening

struct Enabled {
    // Filled by position, both in PopupState and in the expected table. As all fields are bool, a
    // change of order compiles silently and compares the wrong items, so keep the three places in
    // step.
    bool warehousing, add, del, change, shipRef, ship, move, inventory, divide;
};

// Runs the popup handler first and reads the items afterwards; read the other way round, they
// would show the state left by the previous opening.
Enabled PopupState()
{
    MainForm->PopupMenuPopup();
    return {MainForm->WarehousingMenu->isEnabled(), MainForm->StockAddMenu->isEnabled(),
            MainForm->DeleteStockMenu->isEnabled(), MainForm->StockChangeMenu->isEnabled(),
            MainForm->ShipmentRefMenu->isEnabled(), MainForm->ShipmentMenu->isEnabled(),
            MainForm->MoveStockMenu->isEnabled(), MainForm->InventoryMenu->isEnabled(),
            MainForm->DivideMenu->isEnabled()};
}

// Compares field by field with EXPECT, so one run reports every item that differs, together with
// the mode it differs in.
void ExpectEnabled(const Enabled& got, const Enabled& want, int mode)
{
    EXPECT_EQ(got.warehousing, want.warehousing) << mode;
    EXPECT_EQ(got.add, want.add) << mode;
    EXPECT_EQ(got.del, want.del) << mode;
    EXPECT_EQ(got.change, want.change) << mode;
    EXPECT_EQ(got.shipRef, want.shipRef) << mode;
    EXPECT_EQ(got.ship, want.ship) << mode;
    EXPECT_EQ(got.move, want.move) << mode;
    EXPECT_EQ(got.inventory, want.inventory) << mode;
    EXPECT_EQ(got.divide, want.divide) << mode;
}

TEST_F(MainFormCommandsGuards, TheContextMenuEnablesByTheDockedFormsMode)
{
    // A set with stock, because the idle case expects divide to be enabled and a plain or empty
    // row would not offer it.
    AddStockWithCount(u"S"_s, 3, true);
    ShowMainWindow();
    // While an input is open, the one enabled item is the command that opened it: add for 4,
    // change for 3, warehousing for 2. In the idle mode 1 all nine are enabled.
    const struct {
        int mode;
        Enabled want;
    } cases[] = {
        {4, {false, true, false, false, false, false, false, false, false}},
        {3, {false, false, false, true, false, false, false, false, false}},
        {2, {true, false, false, false, false, false, false, false, false}},
        {1, {true, true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        // Mode 1 has no input to open or cancel; the selected row is simply shown in the docked
        // form.
        if (c.mode == 1) {
            SelectRows(2, 2);
            MainForm->DispSelRowStockInf();
        } else {
            EnterMode(c.mode);
        }
        ExpectEnabled(PopupState(), c.want, c.mode);
        if (c.mode != 1)
            WarehousingForm->CancelBtn->click();
    }
}

TEST_F(MainFormCommandsGuards, TheStockMenuEnablesByModeAndByRowsShown)
{
    AddStockWithCount(u"S"_s, 3, true);
    ShowMainWindow();
    // The order of this list is the order of the columns in the table below. The fifth is the
    // warehousing reference and the eighth the paste from Excel, neither of which the context menu
    // check covers.
    const auto state = [] {
        MainForm->StockMenu->aboutToShow();
        return std::vector<bool>{MainForm->WarehousingMainMenu->isEnabled(), MainForm->AddStockMenu->isEnabled(),
                                 MainForm->DeleteStockMainMenu->isEnabled(), MainForm->StockChangeMainMenu->isEnabled(),
                                 MainForm->WarehousingRefMenu->isEnabled(), MainForm->ShipmentRefMainMenu->isEnabled(),
                                 MainForm->ShipmentMainMenu->isEnabled(), MainForm->PasteFromExcelMenu->isEnabled(),
                                 MainForm->InventoryMainMenu->isEnabled(), MainForm->DivideMainMenu->isEnabled()};
    };
    using V = std::vector<bool>;
    const struct {
        int mode;
        V want;
    } cases[] = {
        {4, V{false, true, false, false, false, false, false, false, false, false}},
        {3, V{false, false, false, true, false, false, false, false, false, false}},
        {2, V{true, false, false, false, false, false, false, true, false, false}},
        {1, V{true, true, true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        if (c.mode == 1) {
            SelectRows(2, 2);
            MainForm->DispSelRowStockInf();
        } else {
            EnterMode(c.mode);
        }
        EXPECT_EQ(state(), c.want) << c.mode;
        if (c.mode != 1)
            WarehousingForm->CancelBtn->click();
    }
    // No rows shown counts as warehousing.
    Exec(u"DELETE FROM 在庫データ"_s);
    MainForm->DispLatestInfo(false, false);
    // The hidden grid is the sign that no rows are shown; without it the next check would not test
    // the empty list.
    ASSERT_TRUE(MainForm->StockGrid->isHidden());
    // The parentheses keep the commas inside the braces from being taken as further macro
    // arguments.
    EXPECT_EQ(state(), (V{true, false, false, false, false, false, false, true, false, false}));
}

TEST_F(MainFormCommandsGuards, DivideIsOfferedForSetGoodsInStockOnly)
{
    // Z and T are both sets and differ in their count, 0 against 3, so the count alone decides the
    // result.
    AddStockWithCount(u"Z"_s, 0, true);
    AddStockWithCount(u"T"_s, 3, true);
    ShowMainWindow();
    const struct {
        const char16_t* goods;
        bool divide;
    } cases[] = {{u"Z", false}, {u"T", true}};
    for (const auto& c : cases) {
        const int row = RowOf(QString::fromUtf16(c.goods));
        SelectRows(row, row);
        EXPECT_EQ(PopupState().divide, c.divide);
        MainForm->StockMenu->aboutToShow();
        EXPECT_EQ(MainForm->DivideMainMenu->isEnabled(), c.divide);
    }
}

TEST_F(MainFormCommandsGuards, AVirtualFolderHasNoMoveAndNoWarehousing)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectNewFolder(7, u"{VIRTUAL}"_s);
    MainForm->PopupMenuPopup();
    // Visibility is read from the submenu's action, the entry in the parent menu. The submenu's
    // own isVisible() would tell whether its popup is open.
    EXPECT_FALSE(MainForm->MoveStockMenu->menuAction()->isVisible());
    EXPECT_FALSE(MainForm->WarehousingMenu->isEnabled());
    MainForm->StockMenu->aboutToShow();
    EXPECT_FALSE(MainForm->WarehousingMainMenu->isEnabled());
    EXPECT_FALSE(MainForm->PasteFromExcelMenu->isEnabled());
}

TEST_F(MainFormCommandsGuards, F3WhileChangingDoesNothingThoughTheMenuNeverOpened)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    EnterMode(3);
    QTest::keyClick(MainForm, Qt::Key_F3);
    EXPECT_EQ(WarehousingForm->ManageMode, 3);
    EXPECT_TRUE(boxes_.Shown().empty());
    WarehousingForm->CancelBtn->click();
    // Idle, F3 starts a warehousing.
    QTest::keyClick(MainForm, Qt::Key_F3);
    // Shows that the key does work when idle, so the silence above comes from the change under way
    // and not from an unbound key.
    EXPECT_EQ(WarehousingForm->ManageMode, 2);
}

TEST_F(MainFormCommandsGuards, TheSettingsMenuFollowsTheFolderNode)
{
    ShowMainWindow();
    TStockTreeView* const tree = StockFolderForm->StockTreeView;
    // Order of the results: add folder, delete folder, rename folder, VoidTrushBoxMenu.
    const auto items = [] {
        MainForm->SettingMenu->aboutToShow();
        return std::vector<bool>{MainForm->AddStockFolderMenu->isEnabled(), MainForm->DeleteStockFolderMenu->isEnabled(),
                                 MainForm->ChangeStockFolderNameMenu->isEnabled(),
                                 MainForm->VoidTrushBoxMenu->isEnabled()};
    };
    using V = std::vector<bool>;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    tree->SetSelected(root);
    // The root takes new folders but can be neither deleted nor renamed.
    EXPECT_EQ(items(), (V{true, false, false, false}));
    EXPECT_TRUE(MainForm->StockFolderRootMenu->isEnabled());
    for (QTreeWidgetItem* node : tree->AllNodes())
        if (TStockTreeView::FolderID(node) == kTrashFolderID) {
            tree->SetSelected(node);
            EXPECT_EQ(items(), (V{false, false, false, true}));
        }
    // Hiding the folder form switches off the folder submenu as a whole, while the options item in
    // the same menu stays enabled.
    StockFolderForm->hide();
    MainForm->SettingMenu->aboutToShow();
    EXPECT_FALSE(MainForm->StockFolderRootMenu->isEnabled());
    EXPECT_TRUE(MainForm->OptionMenu->isEnabled());
}

TEST_F(MainFormCommandsGuards, TheMenusDivideGoByTheCurrentRowNotTheTopOfTheSelection)
{
    AddStockWithCount(u"Z"_s, 0, true);
    AddStockWithCount(u"T"_s, 3, true);
    ShowMainWindow();
    const int z = RowOf(u"Z"_s);
    const int t = RowOf(u"T"_s);
    // RowOf gives -1 for goods not in the list, which must not reach SelectRows.
    ASSERT_GE(z, 0);
    ASSERT_GE(t, 0);
    // The selection runs from the top row to the current one, which ends it.
    for (const bool currentIsDivisible : {true, false}) {
        const int current = currentIsDivisible ? t : z;
        const int other = currentIsDivisible ? z : t;
        // Both passes name the same two rows and swap which one is current, so a rule that looked
        // at the top row would give the same answer twice and fail one pass.
        SelectRows(other, current);
        ASSERT_EQ(MainForm->StockGrid->Row(), current);
        EXPECT_EQ(PopupState().divide, currentIsDivisible);
        MainForm->StockMenu->aboutToShow();
        EXPECT_EQ(MainForm->DivideMainMenu->isEnabled(), currentIsDivisible);
    }
}

TEST_F(MainFormCommandsGuards, SummarySortAndKeyboardItemsAreEnabledAsTheirButtons)
{
    ShowMainWindow();
    struct Case {
        QMenu* menu;
        QAction* item;
        // A plain QWidget is enough, as the test uses nothing of the button but its enabled state.
        QWidget* button;
        QString caption;
    };
    const Case cases[] = {{MainForm->DispMenu, MainForm->SummaryMenu, MainForm->SummaryBtn, u"集計表(&A)"_s},
                          {MainForm->SettingMenu, MainForm->SortStockMenu, MainForm->SortStockBtn, u"ソート設定(&T)"_s},
                          {MainForm->DispMenu, MainForm->ScreenKeyBoardMenu, MainForm->ScreenKeyboardBtn,
                           u"スクリーンキーボード(&K)"_s}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.menu->actions().contains(c.item)) << c.caption.toStdString();
        EXPECT_EQ(c.item->text(), c.caption);
        // Both states are tried, so an item that ignored its button and stayed fixed would fail
        // one of them. The menu copies the state when it opens, hence aboutToShow() after each
        // change.
        for (const bool enabled : {false, true}) {
            c.button->setEnabled(enabled);
            c.menu->aboutToShow();
            EXPECT_EQ(c.item->isEnabled(), enabled) << c.caption.toStdString();
        }
    }
}

} // namespace
