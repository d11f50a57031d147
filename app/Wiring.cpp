#include "app/Wiring.h"

#include "app/ManageFrm.h"
#include "app/PassChangeFrm.h"
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/MainWindowLinks.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/GridColorLinks.h"
#include "model/HistoryColumnLinks.h"
#include "model/MainListLinks.h"
#include "movements/DeliveryFrm.h"
#include "movements/MovementsLinks.h"
#include "movements/WarehousingFrm.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "model/FolderSetData.h"
#include "model/SrchCondTable.h"
#include "model/WindowPosLinks.h"

#include <utility>

namespace Tavrel {

namespace {

// One function per folder whose links are set here, in the folders' order.

void WireFoundationLinks()
{
    SchemaUpgradeServices upgrade;
    // The search code's table statement and the folder-set loader.
    upgrade.CreateSrchTableSQL = CreateSrchTableSQL;
    upgrade.GetFolderSetList = GetFolderSetList;
    SetSchemaUpgradeServices(std::move(upgrade));
}

} // namespace

void WireLinks()
{
    WireFoundationLinks();
}

namespace {

// What the lower folders reach of the main window; every link is empty while it is not made.
// What the movement forms reach of the main window. The goods-master pick list stays unset
// until its window exists: the pick does nothing.
MovementsLinks MainWindowMovementsLinks(TMainForm* main)
{
    MovementsLinks links;
    links.DispSelRowStockInf = [main] { main->DispSelRowStockInf(); };
    links.SetButtonAndMenuEnabled = [main](int state) {
        main->SetButtonAndMenuEnabled(state);
    };
    links.UpdateDockPanelSizeOnShow = [main](QWidget* form) { main->UpdateDockPanelSizeOnShow(form); };
    links.GetSelStockInfo = [main] { return main->GetSelStockInfo(); };
    links.GetGoodsTrunWithRefMove = [main](int step) { return main->GetGoodsTrunWithRefMove(step); };
    links.ReleaseStockRefBtn = [main] { main->ReleaseStockRefBtn(); };
    links.HelpMenuClick = [main] { main->HelpMenuClick(main); };
    links.SetHistoryButtonsEnabled = [main](std::optional<bool> reference, std::optional<bool> shipment,
                                            std::optional<bool> wareHousingReturn,
                                            std::optional<bool> shipmentReturn) {
        const auto apply = [](QWidget* button, std::optional<bool> enabled) {
            if (enabled)
                button->setEnabled(*enabled);
        };
        apply(main->ShipmentReferenceBtn, reference);
        apply(main->ShipmentBtn, shipment);
        apply(main->WareHousingReturnBtn, wareHousingReturn);
        apply(main->ShipmentReturnBtn, shipmentReturn);
    };
    return links;
}

void WireMainWindowLinks(WindowPosLinks& places)
{
    static DockedForm folderPanel;
    static DockedForm detailForm;
    folderPanel.Form = StockFolderForm;
    detailForm.Form = WarehousingForm;
    TMainForm* const main = MainForm;
    places.MainForm = main;
    places.LeftPanel = main ? main->LeftPanel : nullptr;
    places.BottomPanel = main ? main->BottomPanel : nullptr;
    places.StatusBar = main ? main->StatusBar : nullptr;
    places.StockFolderForm = main && StockFolderForm ? &folderPanel : nullptr;
    places.WarehousingForm = main && WarehousingForm ? &detailForm : nullptr;
    places.BottomDockHeight = main ? &main->BottomDockHeight : nullptr;
    places.LeftDockWidth = main ? &main->LeftDockWidth : nullptr;
    places.ManualDock = nullptr;
    if (!main) {
        SetMainWindowLinks({});
        SetMainListLinks({});
        SetMovementsLinks({});
        GridColorLinks colors = GetGridColorLinks();
        colors.StockGrid = nullptr;
        SetGridColorLinks(std::move(colors));
        HistoryColumnLinks history = GetHistoryColumnLinks();
        history.SetGridFromStockDataList = nullptr;
        history.CheckImage = nullptr;
        SetHistoryColumnLinks(std::move(history));
        return;
    }
    places.ManualDock = [main](QWidget* form, QWidget* panel) { main->ManualDock(form, panel); };
    SetMainListLinks({[main](bool sums, bool quick) { main->DispLatestInfo(sums, quick); },
                      [main] { return main->StockGrid; }});
    SetMovementsLinks(MainWindowMovementsLinks(main));
    MainWindowLinks mainWindow;
    mainWindow.ShowPassChangeForm = [] {
        if (PassChangeForm)
            PassChangeForm->ShowModal();
    };
    mainWindow.SetGridScroll = [] {
        if (ManageForm)
            ManageForm->SetGridScroll();
    };
    SetMainWindowLinks(std::move(mainWindow));
    GridColorLinks colors = GetGridColorLinks();
    colors.StockGrid = [main](TColor back, TColor active, TColor select) {
        main->StockGrid->SetDefaultCellBackColor(back);
        main->StockGrid->SetActiveCellColor(active);
        main->StockGrid->SetSelectCellColor(select);
    };
    SetGridColorLinks(std::move(colors));
    HistoryColumnLinks history = GetHistoryColumnLinks();
    history.SetGridFromStockDataList = [main] { main->SetGridFromStockDataList(); };
    history.CheckImage = [main](bool checked) {
        TBitmap picture;
        main->ChkImgList.GetBitmap(checked ? 0 : 1, picture);
        return QPixmap::fromImage(picture.Image());
    };
    SetHistoryColumnLinks(std::move(history));
}

// The history grids of the docked stock detail form and of the shipment form: their
// columns follow the history column dialog, their colours the project's options.
void WireMovementFormLinks()
{
    HistoryColumnLinks history = GetHistoryColumnLinks();
    GridColorLinks colors = GetGridColorLinks();
    history.SetShipmentGridColCount = nullptr;
    history.SetTitlePart = nullptr;
    colors.WarehousingShipmentGrid = nullptr;
    colors.DeliveryShipmentGrid = nullptr;
    if (TWarehousingForm* const detail = WarehousingForm) {
        history.SetShipmentGridColCount = [detail](int colCount) { detail->ShipmentGrid->SetColCount(colCount); };
        history.SetTitlePart = [detail] { detail->SetTitlePart(); };
        colors.WarehousingShipmentGrid = [detail](TColor back) { detail->ShipmentGrid->SetDefaultCellBackColor(back); };
    }
    if (TDeliveryForm* const delivery = DeliveryForm) {
        colors.DeliveryShipmentGrid = [delivery](TColor back, TColor active, TColor select) {
            delivery->ShipmentGrid->SetDefaultCellBackColor(back);
            delivery->ShipmentGrid->SetActiveCellColor(active);
            delivery->ShipmentGrid->SetSelectCellColor(select);
        };
    }
    SetHistoryColumnLinks(std::move(history));
    SetGridColorLinks(std::move(colors));
}

} // namespace

void WireFormLinks()
{
    WindowPosLinks places = GetWindowPosLinks();
    places.ManageForm = ManageForm;
    WireMainWindowLinks(places);
    SetWindowPosLinks(std::move(places));
    WireMovementFormLinks();
}

} // namespace Tavrel
