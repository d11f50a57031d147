// The commands follow the folder chosen in the folder panel: a virtual folder takes no new
// stock, by the main window's buttons, the barcode 入庫 or the docked form's own buttons, and
// the commands on a row stay off while the list shows none. The docked form's 出庫参照 follows
// whether the shown item has shipments.
#include "controls/XnsGrid.h"
#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "mainwindow/StockFolderFrmControls.h"
#include "model/Globals.h"
#include "model/FolderSetData.h"
#include "model/StockFolderList.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

// The ids double as RANK in AddFolder, so each must be unique. 0 is not free for a stored folder,
// because ClickFolder and the tables below use it for the root.
constexpr int kRealFolder = 5;
constexpr int kVirtualWithRows = 7;
constexpr int kEmptyVirtual = 8;

// Stores folders and drives the folder panel with real mouse clicks, on top of the shared main
// window fixture. A test calls MakeFolders first, which stores everything before it shows the
// window, then ClickFolder to change the selection that the commands are checked against.
class MainFormFolderCommands : public testing_support::MainFormCommands {
protected:
    // Stores a folder directly under the root, in the standard folder set. A search id makes it
    // virtual: it goes into VIRTUAL in quotes, while an empty one writes a bare NULL.
    void AddFolder(int id, const QString& name, const QString& searchId = {}) const
    {
        // The first arg call fills both places of %1, so id 5 also gets RANK 5. The second call
        // fills %2 to %4 in one pass, so a percent sign inside a name is not taken for a
        // placeholder. %3 stands without quotes because its value brings its own or is NULL.
        Exec(u"INSERT INTO 在庫フォルダ (フォルダＩＤ, 名称, PARENT, RANK, OPEN, VIRTUAL, FSID) "
             u"VALUES (%1, '%2', 0, %1, 0, %3, '%4')"_s
                 .arg(id)
                 .arg(name, searchId.isEmpty() ? u"NULL"_s : u"'%1'"_s.arg(searchId),
                      QString::fromUtf16(Tavrel::kStandardFolderSet)));
    }

    // Two items in the root, a real folder without stock, a virtual folder whose condition
    // lists A and one whose condition lists nothing.
    void MakeFolders()
    {
        AddStockWithCount(u"A"_s, 5);
        AddStockWithCount(u"B"_s, 3);
        AddFolder(kRealFolder, u"棚Ａ"_s);
        AddFolder(kVirtualWithRows, u"Ａの仮想"_s, u"{V-ROWS}"_s);
        AddFolder(kEmptyVirtual, u"空の仮想"_s, u"{V-EMPTY}"_s);
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('{V-ROWS}', 'A')"_s);
        // No stored item has the number NONE, so this condition matches nothing and the folder
        // stays empty.
        Exec(u"INSERT INTO 検索条件マスタ (検索ID, 品番) VALUES ('{V-EMPTY}', 'NONE')"_s);
        ShowMainWindow();
    }

    // Clicks the folder's node in the panel as a person does (0 is the root).
    static void ClickFolder(int folderId)
    {
        // An ASSERT in this helper returns from the helper only, and the calling test goes on. The
        // failure is still recorded.
        TStockTreeView* const tree = StockFolderForm->StockTreeView;
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItem* each : tree->AllNodes())
            if (TStockTreeView::FolderID(each) == folderId)
                node = each;
        ASSERT_NE(node, nullptr) << folderId;
        // visualItemRect gives viewport coordinates, so the node has to be scrolled into view
        // before its centre can be clicked.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        // Checked without waiting: the selection has to follow the click at once, since callers
        // look at the commands straight away.
        ASSERT_EQ(SelectStockFolder.ID(), folderId);
    }
};

TEST_F(MainFormFolderCommands, NewStockFollowsTheChosenFolderAndRowCommandsTheShownRows)
{
    MakeFolders();
    ASSERT_FALSE(WarehousingForm->isHidden());
    // The steps share one window, and each starts from the state the step before left. The order
    // therefore covers rows to none, none to rows and rows to rows, where a command left over from
    // the previous folder would show.
    const struct {
        int folder;
        const char* what;
        bool newStock; // 入庫 of the window, of the barcode and of the docked form
        bool rows;     // the list shows rows
    } steps[] = {
        {kEmptyVirtual, "root with rows, then an empty virtual folder", false, false},
        {kVirtualWithRows, "a virtual folder with rows", false, true},
        {kRealFolder, "then an empty real folder", true, false},
        {0, "the root", true, true},
        {kVirtualWithRows, "then a virtual folder with rows", false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ClickFolder(step.folder);
        // A hidden grid is how the window shows a list without rows. The button checks below
        // depend on it, so the test stops here if it differs.
        ASSERT_EQ(MainForm->StockGrid->isHidden(), !step.rows);
        EXPECT_EQ(MainForm->WarehousingBtn->isEnabled(), step.newStock);
        EXPECT_EQ(MainForm->BarWarehousingBtn->isEnabled(), step.newStock);
        EXPECT_EQ(WarehousingForm->WarehousingManagementBtn->isEnabled(), step.newStock);
        for (const TSpeedButton* button : {MainForm->AddStockBtn, MainForm->DeleteStockBtn, MainForm->StockChangeBtn,
                                            MainForm->WarehousingRefBtn, MainForm->ShipmentBtn,
                                            MainForm->InventoryBtn, MainForm->WareHousingReturnBtn})
            EXPECT_EQ(button->isEnabled(), step.rows) << button->Caption().toStdString();
        // The docked form is stricter than the main window. In folder 7 rows is true and the main
        // window's row buttons are on, yet these two stay off; in the root both conditions hold
        // and they are on; in folder 5 there are no rows, so they are off.
        const bool formRowCommands = step.rows && step.folder != kVirtualWithRows;
        EXPECT_EQ(WarehousingForm->AddStockBtn->isEnabled(), formRowCommands);
        EXPECT_EQ(WarehousingForm->ChangeStockBtn->isEnabled(), formRowCommands);
        // The barcode field stays usable in every step, even where its 入庫 button is off.
        EXPECT_TRUE(MainForm->BarCodeEdit->isEnabled() && !MainForm->BarCodeEdit->ReadOnly());
    }
}

TEST_F(MainFormFolderCommands, AStockImportIsOfferedInRealFoldersOnly)
{
    MakeFolders();
    const struct {
        int folder;
        bool offered;
    } cases[] = {{kVirtualWithRows, false}, {kEmptyVirtual, false}, {kRealFolder, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ClickFolder(c.folder);
        // Runs what is connected to the menu's opening without putting a popup on the screen.
        emit MainForm->FileMenu->aboutToShow();
        EXPECT_EQ(MainForm->InputStockDataMenu->isEnabled(), c.offered);
        EXPECT_TRUE(MainForm->InputDelivDataMenu->isEnabled());
    }
}

TEST_F(MainFormFolderCommands, TheDockedFormsShipmentReferenceFollowsTheItemsShipments)
{
    AddStockWithCount(u"A"_s, 5);
    AddStockWithCount(u"B"_s, 3);
    AddShipment(u"A"_s, 1);
    ShowMainWindow();
    // B comes again after A to show that the buttons also go off again, not only on.
    const struct {
        const char16_t* goods;
        bool shipped;
    } cases[] = {{u"B", false}, {u"A", true}, {u"B", false}};
    for (const auto& c : cases) {
        const QString goods = QString::fromUtf16(c.goods);
        SCOPED_TRACE(goods.toStdString());
        ClickCell(1, RowOf(goods));
        // Waiting for the timer alone could succeed before the click had reached the form, so the
        // item number is awaited first.
        ASSERT_TRUE(QTest::qWaitFor([&goods] { return WarehousingForm->GoodsTurnEdit->Text() == goods; }));
        // The history grid comes half a second after the row and sets the buttons its rows allow.
        ASSERT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }));
        EXPECT_EQ(WarehousingForm->ShipmentReferenceBtn->isEnabled(), c.shipped);
        EXPECT_EQ(MainForm->ShipmentReferenceBtn->isEnabled(), c.shipped);
    }
}

TEST_F(MainFormFolderCommands, AFolderWithNoStockLeavesNoHistoryInTheDockedForm)
{
    // The third case leaves A before its history has arrived. It catches a delayed load that would
    // still fill the grid for an item no longer listed, where the first two check that rows
    // already shown are removed.
    const struct {
        const char* name;
        int folder;
        bool historyLoadedFirst;
    } cases[] = {
        {"real folder, history shown", kRealFolder, true},
        {"virtual folder listing nothing, history shown", kEmptyVirtual, true},
        {"real folder, before the history came", kRealFolder, false},
    };
    MakeFolders();
    XnsGrid* const history = WarehousingForm->ShipmentGrid;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the root, where A is listed, so that each case starts from a selected row.
        ClickFolder(0);
        ClickCell(1, RowOf(u"A"_s));
        if (c.historyLoadedFirst) {
            ASSERT_TRUE(QTest::qWaitFor([history] { return Tavrel::HistoryRowObject(*history, 2) != nullptr; }));
            ASSERT_TRUE(history->isVisibleTo(WarehousingForm));
        }
        ClickFolder(c.folder);
        // Past the time the history would come in.
        QTest::qWait(700);
        EXPECT_EQ(Tavrel::HistoryRowObject(*history, 2), nullptr);
        // isVisibleTo asks about the grid relative to the form, so the answer does not depend on
        // whether the form itself is on screen.
        EXPECT_FALSE(history->isVisibleTo(WarehousingForm)) << "no rows of A's history";
    }
}

TEST_F(MainFormFolderCommands, NewRealFoldersAreOfferedInTheStandardSetOnly)
{
    Exec(u"INSERT INTO フォルダセット (FSID, RANK, NAME, FOLDERID) VALUES ('{S1}', 1, '倉庫', 0)"_s);
    // Reads the sets again after the insert, before the window and its tabs are built from them.
    ASSERT_TRUE(Tavrel::GetFolderSetList());
    ShowMainWindow();
    StockFolderForm->MakeFolderSetTab();
    // The other set has to come first: the standard pass stores 棚Ｂ, and the count of 0 expected
    // for the other set would then fail.
    for (const bool standard : {false, true}) {
        SCOPED_TRACE(standard ? "standard set" : "another set");
        const QString set = standard ? QString::fromUtf16(Tavrel::kStandardFolderSet) : u"{S1}"_s;
        ASSERT_TRUE(StockFolderForm->SelectFolderSetTab(set));
        ClickFolder(0);
        emit MainForm->SettingMenu->aboutToShow();
        EXPECT_EQ(MainForm->AddStockFolderMenu->isEnabled(), standard);
        // The road the menu item takes, whether or not it is enabled.
        if (standard)
            modal_.On<TsetFolderNameForm>([](TsetFolderNameForm& form) {
                form.FolderNameEdit->SetText(u"棚Ｂ"_s);
                form.ShipmentChangeBtn->click();
            });
        // Called directly because a disabled action would not trigger. In the other set no answer
        // for the name form is registered, and the call must store nothing.
        StockFolderForm->NewFolderMenuClick(MainForm->AddStockFolderMenu);
        EXPECT_EQ(CountRows(u"SELECT * FROM 在庫フォルダ WHERE 名称='棚Ｂ'"_s), standard ? 1 : 0);
        // Holds in both passes, so the folder made in the standard pass must not land in the other
        // set either.
        EXPECT_EQ(CountRows(u"SELECT * FROM 在庫フォルダ WHERE FSID='{S1}'"_s), 0);
    }
}

} // namespace
