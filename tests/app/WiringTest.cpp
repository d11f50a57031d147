// The program's own wiring, run as start-up runs it: every link of every links struct is
// set once the forms exist, or is named here as waiting for a form still to come; and the
// links reach the real forms (the history grids, the wheel option, the password dialog).
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "app/PassChangeFrm.h"
#include "app/Wiring.h"
#include "analysis/AnalysisLinks.h"
#include "controls/HistoryListView.h"
#include "controls/WindowPos.h"
#include "controls/WindowPosLinks.h"
#include "controls/XnsGrid.h"
#include "exchange/ExportLinks.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MainWindowLinks.h"
#include "masters/MastersLinks.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/StockRowModel.h"
#include "model/GridColorLinks.h"
#include "model/HistoryColumnLinks.h"
#include "model/MainListLinks.h"
#include "movements/DeliveryFrm.h"
#include "movements/MovementsLinks.h"
#include "movements/ShipDispItemEditFrm.h"
#include "movements/ShipmentListSettingFrm.h"
#include "movements/WarehousingFrm.h"
#include "tests/app/ProjectOpenFixture.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedModal.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScriptedModal;

// A member is set when it holds a function or points somewhere.
template <class Member>
bool IsSet(const Member& member)
{
    // The explicit cast also admits types whose conversion to bool is explicit, such as
    // std::function, which an implicit conversion on return would reject; a pointer gives false
    // when null.
    return static_cast<bool>(member);
}

// Every member by name. The bindings name each struct's members in full, so a member added
// later stops this file compiling until it is checked here.
#define EXPECT_LINK(member) EXPECT_TRUE(IsSet(member)) << #member " is never set"

// Start-up order: the links first, then the forms, each linked as it is made.
class Wiring : public testing_support::ProjectWindowFixture {
protected:
    void SetUp() override
    {
        Tavrel::WireLinks();
        ProjectWindowFixture::SetUp();
    }
    void TearDown() override
    {
        // The forms go first and the services are emptied last, so a later test in the same
        // process does not inherit what this set-up left behind.
        ProjectWindowFixture::TearDown();
        Tavrel::SetSchemaUpgradeServices({});
    }
};

TEST_F(Wiring, EveryLinkIsSetOnceTheFormsExist)
{
    {
        // The bindings go by position, not by name. They must follow the order of the members in
        // the struct, since a swap of two would still compile and only make the failure message
        // name the wrong link. Each struct has its own block so that names can recur.
        const auto& [CreateSrchTableSQL, GetFolderSetList] = Tavrel::GetSchemaUpgradeServices();
        EXPECT_LINK(CreateSrchTableSQL);
        EXPECT_LINK(GetFolderSetList);
    }
    {
        const auto& [DispLatestInfo, ShowStoredFolders] = Tavrel::GetMainListLinks();
        EXPECT_LINK(DispLatestInfo);
        EXPECT_LINK(ShowStoredFolders);
    }
    {
        const auto& [StockGrid, WarehousingShipmentGrid, DeliveryShipmentGrid] = Tavrel::GetGridColorLinks();
        EXPECT_LINK(StockGrid);
        EXPECT_LINK(WarehousingShipmentGrid);
        EXPECT_LINK(DeliveryShipmentGrid);
    }
    {
        const auto& [SetShipmentGridColCount, SetTitlePart, SetGridFromStockDataList, CheckImage] =
            Tavrel::GetHistoryColumnLinks();
        EXPECT_LINK(SetShipmentGridColCount);
        EXPECT_LINK(SetTitlePart);
        EXPECT_LINK(SetGridFromStockDataList);
        EXPECT_LINK(CheckImage);
    }
    {
        const auto& [GoodsMasterGrid] = Tavrel::GetExportLinks();
        EXPECT_LINK(GoodsMasterGrid);
    }
    {
        // The members differ in kind: some refer to windows, StockFolderForm and WarehousingForm
        // point to place records, and ManualDock is a function. IsSet takes them all. Within this
        // block WarehousingForm means the bound link and hides the global form of that name.
        const auto& [ManageFormPlace, MainFormPlace, LeftPanel, BottomPanel, StatusBar, GoodsMasterForm,
                     StockFolderForm, WarehousingForm, BottomDockHeight, LeftDockWidth, ManualDock] =
            Tavrel::GetWindowPosLinks();
        EXPECT_LINK(ManageFormPlace);
        EXPECT_LINK(MainFormPlace);
        EXPECT_LINK(LeftPanel);
        EXPECT_LINK(BottomPanel);
        EXPECT_LINK(StatusBar);
        EXPECT_LINK(GoodsMasterForm);
        EXPECT_LINK(StockFolderForm);
        EXPECT_LINK(WarehousingForm);
        EXPECT_LINK(BottomDockHeight);
        EXPECT_LINK(LeftDockWidth);
        EXPECT_LINK(ManualDock);
    }
    {
        // The checks are EXPECT and not ASSERT, so one run reports every link that was left out
        // rather than stopping at the first.
        const auto& [DispSelRowStockInf, SetButtonAndMenuEnabled, UpdateDockPanelSizeOnShow, GetSelStockInfo,
                     GetGoodsTrunWithRefMove, ReleaseStockRefBtn, SetHistoryButtonsEnabled, HelpMenuClick,
                     PickGoodsMaster, UpdateSelRowStockData, DropStockRow, FocusStockList, UpdateGridWarehousing,
                     ShipmentBtnClick, ShipmentReferenceBtnClick, WareHousingReturnBtnClick,
                     ShipmentReturnBtnClick] = Tavrel::GetMovementsLinks();
        EXPECT_LINK(DispSelRowStockInf);
        EXPECT_LINK(SetButtonAndMenuEnabled);
        EXPECT_LINK(UpdateDockPanelSizeOnShow);
        EXPECT_LINK(GetSelStockInfo);
        EXPECT_LINK(GetGoodsTrunWithRefMove);
        EXPECT_LINK(ReleaseStockRefBtn);
        EXPECT_LINK(SetHistoryButtonsEnabled);
        EXPECT_LINK(HelpMenuClick);
        EXPECT_LINK(PickGoodsMaster);
        EXPECT_LINK(UpdateSelRowStockData);
        EXPECT_LINK(DropStockRow);
        EXPECT_LINK(FocusStockList);
        EXPECT_LINK(UpdateGridWarehousing);
        EXPECT_LINK(ShipmentBtnClick);
        EXPECT_LINK(ShipmentReferenceBtnClick);
        EXPECT_LINK(WareHousingReturnBtnClick);
        EXPECT_LINK(ShipmentReturnBtnClick);
    }
    {
        const auto& [ShowPassChangeForm, SetGridScroll] = Tavrel::GetMainWindowLinks();
        EXPECT_LINK(ShowPassChangeForm);
        EXPECT_LINK(SetGridScroll);
    }
    {
        const auto& [PickDate, ShowSummaryPrint] = Tavrel::GetAnalysisLinks();
        EXPECT_LINK(PickDate);
        EXPECT_LINK(ShowSummaryPrint);
    }
    {
        const auto& [WarehousingManageMode, ShowGoodsMasterImport, ShowGoodsMasterExport, ShowReflectSetting,
                     RefreshStockPlaceLists, RefreshMasterLists] = Tavrel::GetMastersLinks();
        EXPECT_LINK(WarehousingManageMode);
        EXPECT_LINK(ShowGoodsMasterImport);
        EXPECT_LINK(ShowGoodsMasterExport);
        EXPECT_LINK(ShowReflectSetting);
        EXPECT_LINK(RefreshStockPlaceLists);
        EXPECT_LINK(RefreshMasterLists);
    }
}

TEST_F(Wiring, TheLinksThatNameFormsAreClearedWhenTheFormsGo)
{
    Tavrel::FreeForms();
    // The getters are called anew after the forms are freed, so these checks see the links now in
    // force, unlike the copies in the next test.
    EXPECT_FALSE(Tavrel::GetGridColorLinks().WarehousingShipmentGrid);
    EXPECT_FALSE(Tavrel::GetGridColorLinks().DeliveryShipmentGrid);
    EXPECT_FALSE(Tavrel::GetHistoryColumnLinks().SetTitlePart);
    EXPECT_FALSE(Tavrel::GetHistoryColumnLinks().SetShipmentGridColCount);
    EXPECT_FALSE(Tavrel::GetMovementsLinks().DispSelRowStockInf);
    Tavrel::CreateForms(); // the fixture frees them again
}

// Links copied while the forms lived (as a scoped seam keeps the ones it replaced) and called
// after the form list freed them: each does nothing or gives the empty answer, and the
// window places see no window. The sanitizer build proves no freed form is touched.
TEST_F(Wiring, LinksKeptPastTheirFormsDoNothing)
{
    // Taken by value on purpose: references would show the links as FreeForms leaves them, and
    // calling a cleared function would fail instead of trying the old one.
    const Tavrel::MainListLinks list = Tavrel::GetMainListLinks();
    const Tavrel::GridColorLinks colors = Tavrel::GetGridColorLinks();
    const Tavrel::HistoryColumnLinks history = Tavrel::GetHistoryColumnLinks();
    const Tavrel::MovementsLinks movements = Tavrel::GetMovementsLinks();
    const Tavrel::WindowPosLinks places = Tavrel::GetWindowPosLinks();
    // Shows that the copy did refer to a living window, without which the null checks further down
    // would prove nothing.
    ASSERT_NE(places.MainForm.data(), nullptr);

    Tavrel::FreeForms();
    // The global form pointers are reset as well, so code that tests them sees that the forms are
    // gone.
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(WarehousingForm, nullptr);

    // From here on the kept functions are called with no form alive. The first ones return
    // nothing, so running through without a crash is the result.
    list.DispLatestInfo(true, false);
    list.ShowStoredFolders();
    // The rows went with the window that showed them.
    EXPECT_EQ(Tavrel::ShownStock().Count(), 0);
    colors.StockGrid(0x00EEDDCC, 0x0000AAFF, 0x0000AAFF);
    colors.WarehousingShipmentGrid(0x00EEDDCC);
    colors.DeliveryShipmentGrid(0x00EEDDCC, 0x0000AAFF, 0x0000AAFF);
    history.SetShipmentGridColCount(3);
    history.SetTitlePart();
    history.SetGridFromStockDataList();
    // Links that return something must give an empty value their caller can test: a null image
    // here, a null pointer and an empty result below.
    EXPECT_TRUE(history.CheckImage(true).isNull());
    movements.DispSelRowStockInf();
    movements.SetButtonAndMenuEnabled(1);
    movements.UpdateDockPanelSizeOnShow(nullptr);
    movements.FocusStockList();
    EXPECT_EQ(movements.GetSelStockInfo(), nullptr);
    EXPECT_TRUE(movements.GetGoodsTrunWithRefMove(1).isEmpty());
    movements.ReleaseStockRefBtn();
    movements.SetHistoryButtonsEnabled(true, true, false, false);
    movements.HelpMenuClick();

    // The copies were filled while the windows lived and were not touched since, so null here
    // means that they follow a window's destruction instead of keeping a bare address.
    for (QWidget* const window : {places.ManageForm.data(), places.MainForm.data(), places.LeftPanel.data(),
                                  places.BottomPanel.data(), places.StatusBar.data()})
        EXPECT_EQ(window, nullptr);
    // The place records themselves outlive the forms, so the pointers to them stay valid; only the
    // Form inside each record turns null.
    ASSERT_NE(places.StockFolderForm, nullptr);
    ASSERT_NE(places.WarehousingForm, nullptr);
    EXPECT_TRUE(places.StockFolderForm->Form.isNull());
    EXPECT_TRUE(places.WarehousingForm->Form.isNull());
    places.ManualDock(nullptr, nullptr);
    {
        // The places written and read through the kept links touch no window that is gone.
        const testing_support::ScopedSeam kept(Tavrel::SetWindowPosLinks, places);
        Tavrel::SaveWinPos();
        Tavrel::LoadWinPos();
    }

    Tavrel::CreateForms(); // the fixture frees them again
}

TEST_F(Wiring, TheProjectsColoursReachBothHistoryGrids)
{
    // Two different colours, so that a background and a selection colour passed in each other's
    // place would show.
    const TColor back = 0x00EEDDCC;
    const TColor select = 0x0000AAFF;
    const auto& colors = Tavrel::GetGridColorLinks();
    // This link takes the background alone, while the delivery grid's also takes the colours of
    // the active and the selected cell.
    colors.WarehousingShipmentGrid(back);
    colors.DeliveryShipmentGrid(back, select, select);
    EXPECT_EQ(WarehousingForm->ShipmentGrid->DefaultCellBackColor(), back);
    EXPECT_EQ(DeliveryForm->ShipmentGrid->DefaultCellBackColor(), back);
    EXPECT_EQ(DeliveryForm->ShipmentGrid->ActiveCellColor(), select);
    EXPECT_EQ(DeliveryForm->ShipmentGrid->SelectCellColor(), select);
}

TEST_F(Wiring, TheWheelOptionReachesTheStockGridAndTheDockedHistoryGrid)
{
    const struct {
        bool scrolls;
        // The option maps to the wheel type as true to whNormal and false to whBorland. The third
        // case goes back to true, which shows that the change works both ways and that no earlier
        // setting sticks.
        TWheelType wheel;
    } cases[] = {{true, whNormal}, {false, whBorland}, {true, whNormal}};
    for (const auto& c : cases) {
        // Setting the option alone does not alter a grid; the link called next carries it to both
        // of them.
        RateInf.MOUSEWHEEL = c.scrolls;
        Tavrel::GetMainWindowLinks().SetGridScroll(); // as the main window does after its options
        EXPECT_EQ(MainForm->StockGrid->WheelType(), c.wheel) << c.scrolls;
        EXPECT_EQ(WarehousingForm->ShipmentGrid->WheelType(), c.wheel) << c.scrolls;
    }
    // RateInf is shared by the whole program, so the option is switched off again rather than left
    // on for later tests.
    RateInf.MOUSEWHEEL = false;
}

TEST_F(Wiring, ThePasswordCommandShowsTheProgramsOwnDialog)
{
    ASSERT_NE(PassChangeForm, nullptr);
    // Records which dialog object came up, so the last check can tell the program's own instance
    // from another of the same class. It stays null if no dialog was shown at all.
    TPassChangeForm* shown = nullptr;
    ScriptedModal modal;
    modal.On<TPassChangeForm>([&shown](TPassChangeForm& form) {
        shown = &form;
        // Ends the modal showing; until the dialog closes, the command below does not return.
        form.CloseBtn->click();
    });
    Tavrel::GetMainWindowLinks().ShowPassChangeForm();
    EXPECT_EQ(shown, PassChangeForm);
}

// The history column dialog on an open project, with the program's forms and links.
class HistoryColumnsWiring : public testing_support::ProjectOpenFixture {
protected:
    void SetUp() override
    {
        // Links before forms, as in the fixture above, but on a base that also has a project open.
        Tavrel::WireLinks();
        ProjectOpenFixture::SetUp();
    }
    void TearDown() override
    {
        ProjectOpenFixture::TearDown();
        Tavrel::SetSchemaUpgradeServices({});
    }
    static QStringList Titles(XnsGrid& grid)
    {
        QStringList titles;
        // Row 0 holds the titles and column 0 is the fixed one, so the list has one entry fewer
        // than the grid has columns.
        for (int column = 1; column < grid.ColCount(); ++column)
            titles << grid.ReadCell(0, column);
        return titles;
    }
};

TEST_F(HistoryColumnsWiring, AfterOkTheDockedHistoryShowsTheNewTitles)
{
    Tavrel::ReadOSets(false);
    // Puts the current titles into the docked grid, so that the list read next is a true starting
    // point.
    WarehousingForm->SetTitlePart();
    XnsGrid& grid = *WarehousingForm->ShipmentGrid;
    const QStringList before = Titles(grid);
    // Both titles must be there beforehand, or the checks at the end that they are gone would pass
    // without the dialog having done anything.
    ASSERT_TRUE(before.contains(u"仕入先"_s)) << before.join(u'|').toStdString();
    ASSERT_TRUE(before.contains(u"出庫先"_s)) << before.join(u'|').toStdString();

    ScriptedModal modal;
    // Registered before the edit button is clicked, because that click opens this second dialog
    // and waits until it closes.
    modal.On<TShipDispItemEditForm>([](TShipDispItemEditForm& edit) {
        edit.DispItemNameEdit->SetText(u"取引先"_s);
        edit.OkBtn->click();
    });
    // Shown with show() and not modally, so the test can go on to press its buttons directly; OK
    // still sets the modal result.
    ShipmentListSettingForm->show();
    // Looks a row up by the exact text in its column 1. A missing row gives null, which the ASSERT
    // below catches before the pointer is used.
    const auto item = [](const QString& standard) {
        const auto found = ShipmentListSettingForm->StockListView->findItems(standard, Qt::MatchExactly, 1);
        return found.isEmpty() ? nullptr : found.first();
    };
    QTreeWidgetItem* supplier = item(u"仕入先"_s);
    QTreeWidgetItem* customer = item(u"出庫先"_s);
    ASSERT_TRUE(supplier && customer);
    // The edit button works on the current row, so the row has to be chosen first. This one is
    // renamed, the other is hidden.
    ShipmentListSettingForm->StockListView->setCurrentItem(supplier);
    ShipmentListSettingForm->EditBtn->click();
    // Hides the column by changing the entry behind the row directly, without going through a
    // control of the dialog.
    TShipmentListSettingForm::EntryOf(customer)->IsDisp = false;
    ShipmentListSettingForm->OkBtn->click();
    EXPECT_EQ(ShipmentListSettingForm->ModalResult(), mrOk);

    // The test itself does not call SetTitlePart again after OK, so new titles in this grid show
    // that the dialog's OK reached the docked form.
    const QStringList after = Titles(grid);
    EXPECT_TRUE(after.contains(u"取引先"_s)) << after.join(u'|').toStdString();
    EXPECT_FALSE(after.contains(u"仕入先"_s)) << after.join(u'|').toStdString();
    EXPECT_FALSE(after.contains(u"出庫先"_s)) << after.join(u'|').toStdString();
    // With 10 columns at first, the list before has 9 titles; hiding one leaves a column count of
    // 9, equal to that size.
    EXPECT_EQ(grid.ColCount(), before.size()); // one column fewer, the fixed column aside
}

} // namespace
