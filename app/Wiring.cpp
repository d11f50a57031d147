/*
 * Connects the lower folders to the program's forms by filling structs of callbacks and pointers
 * and handing them to their setters. WireLinks needs no form; WireFormLinks reads the global form
 * pointers as they stand, so it has to run again after forms are made or destroyed for the links
 * to follow. Callbacks bound to one form go through a guarded pointer, while others look the form
 * up when called. Structs filled by more than one function are read, changed and stored back, so
 * that one function does not wipe out what another has set.
 */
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
#include "controls/WindowPosLinks.h"
#include "app/MessageFrm.h"
#include "imaging/ImagingLinks.h"
#include "analysis/AnalysisLinks.h"
#include "movements/CalendarFrm.h"
#include "printing/ABCPrintFrm.h"
#include "platform/vcl/StdCtrls.h"
#include "exchange/ExportFrm.h"
#include "exchange/ExportLinks.h"
#include "masters/GoodsMasterFrm.h"
#include "masters/MastersLinks.h"
#include "mainwindow/ReflectSettingFrm.h"
#include "mainwindow/SearchFrm.h"
#include "exchange/ImportForms.h"

#include <QPointer>

#include <optional>
#include <type_traits>
#include <utility>

namespace Tavrel {

namespace {

// One function per folder whose links are set here, in the folders' order.

void WireFoundationLinks()
{
    // Both members are plain functions that need no window, so the schema upgrade can use them
    // before a form exists.
    SchemaUpgradeServices upgrade;
    // The search code's table statement and the folder-set loader.
    upgrade.CreateSrchTableSQL = CreateSrchTableSQL;
    upgrade.GetFolderSetList = GetFolderSetList;
    SetSchemaUpgradeServices(std::move(upgrade));
}

} // namespace

// Independent of the forms, unlike WireFormLinks, and so not tied to when they are created.
void WireLinks()
{
    WireFoundationLinks();
}

namespace {

// A link to a form held through a guarded pointer: called after the form is gone it does
// nothing and answers the empty value (no record, no grid, an empty text), so a copy of a
// links struct kept past the form never reaches freed memory.
template <class Form, class Call>
auto OnForm(Form* form, Call call)
{
    // The guard and the callable are captured by value, so the link owns all it needs. A null form
    // is accepted too and gives a link that does nothing from the start. The answer type is worked
    // out from the call itself and must be default-constructible: a link answering bool gives
    // false once the form is gone, one answering a pointer gives null.
    return [form = QPointer<Form>(form), call](auto&&... args) {
        using Answer = std::invoke_result_t<const Call&, Form&, decltype(args)...>;
        if (!form) {
            if constexpr (!std::is_void_v<Answer>)
                return Answer{};
            else
                return;
        }
        return call(*form, std::forward<decltype(args)>(args)...);
    };
}

// What the movement forms reach of the main window, and the goods master window's pick.
MovementsLinks MainWindowMovementsLinks(TMainForm* main)
{
    // The goods master link is set only when that window exists and otherwise stays empty, so it
    // has to be tested before a call; the links to the main window are set in every case.
    MovementsLinks links;
    if (TGoodsMasterForm* const goods = GoodsMasterForm)
        links.PickGoodsMaster = OnForm(goods, [](TGoodsMasterForm& form, const UnicodeString& selectID, UnicodeString& picked) {
            // The current ID goes in before the modal call so that the window can start from it.
            // `picked` is written only on mrOk; after a cancel it keeps the caller's value and the
            // answer is false.
            form.CurGoodsID = selectID;
            if (form.ShowModalMasterRefMode() != mrOk)
                return false;
            picked = form.SelectGoodsID;
            return true;
        });
    links.DispSelRowStockInf = OnForm(main, [](TMainForm& form) { form.DispSelRowStockInf(); });
    links.SetButtonAndMenuEnabled =
        OnForm(main, [](TMainForm& form, int state) { form.SetButtonAndMenuEnabled(state); });
    links.UpdateDockPanelSizeOnShow =
        OnForm(main, [](TMainForm& form, QWidget* docked) { form.UpdateDockPanelSizeOnShow(docked); });
    links.GetSelStockInfo = OnForm(main, [](TMainForm& form) { return form.GetSelStockInfo(); });
    links.GetGoodsTrunWithRefMove =
        OnForm(main, [](TMainForm& form, int step) { return form.GetGoodsTrunWithRefMove(step); });
    links.ReleaseStockRefBtn = OnForm(main, [](TMainForm& form) { form.ReleaseStockRefBtn(); });
    // The form passes itself as the sender, as the click handlers below also do, since no button
    // or menu item raised the event.
    links.HelpMenuClick = OnForm(main, [](TMainForm& form) { form.HelpMenuClick(&form); });
    links.SetHistoryButtonsEnabled = OnForm(main, [](TMainForm& form, std::optional<bool> reference,
                                                     std::optional<bool> shipment, std::optional<bool> wareHousingReturn,
                                                     std::optional<bool> shipmentReturn) {
        // An empty optional leaves its button as it is, which lets a caller change some of the
        // four and not the rest. For example (true, nullopt, false, nullopt) enables the reference
        // button, disables the warehousing return button and does not touch the two others.
        const auto apply = [](QWidget* button, std::optional<bool> enabled) {
            if (enabled)
                button->setEnabled(*enabled);
        };
        apply(form.ShipmentReferenceBtn, reference);
        apply(form.ShipmentBtn, shipment);
        apply(form.WareHousingReturnBtn, wareHousingReturn);
        apply(form.ShipmentReturnBtn, shipmentReturn);
    });
    links.UpdateSelRowStockData = OnForm(main, [](TMainForm& form) { form.UpdateSelRowStockData(); });
    links.DropStockRow =
        OnForm(main, [](TMainForm& form, const UnicodeString& goodsTurn) { form.DropGoneRecord(goodsTurn); });
    links.FocusStockList = OnForm(main, [](TMainForm& form) { form.StockGrid->setFocus(); });
    // The vector comes by reference, so the main window works on the caller's own records and not
    // on a copy.
    links.UpdateGridWarehousing = OnForm(
        main, [](TMainForm& form, std::vector<ClsStockData>& records) { form.UpdateGridWarehousing(records); });
    links.ShipmentBtnClick = OnForm(main, [](TMainForm& form) { form.ShipmentBtnClick(&form); });
    links.ShipmentReferenceBtnClick = OnForm(main, [](TMainForm& form) { form.ShipmentReferenceBtnClick(&form); });
    links.WareHousingReturnBtnClick = OnForm(main, [](TMainForm& form) { form.WareHousingReturnBtnClick(&form); });
    links.ShipmentReturnBtnClick = OnForm(main, [](TMainForm& form) { form.ShipmentReturnBtnClick(&form); });
    return links;
}

// What the lower folders reach of the main window; every link is empty while it is not made.
void WireMainWindowLinks(WindowPosLinks& places)
{
    // The docked forms keep their floating sizes between wirings; their forms are guarded.
    static DockedForm folderPanel;
    static DockedForm detailForm;
    // The static structs outlive this call because `places` keeps their addresses. Their form
    // pointers are renewed at every wiring, also to null, but the addresses are handed out further
    // down only when both the main window and the docked form exist.
    folderPanel.Form = StockFolderForm;
    detailForm.Form = WarehousingForm;
    TMainForm* const main = MainForm;
    places.MainForm = main;
    places.LeftPanel = main ? main->LeftPanel : nullptr;
    places.BottomPanel = main ? main->BottomPanel : nullptr;
    places.StatusBar = main ? main->StatusBar : nullptr;
    places.GoodsMasterForm = main ? static_cast<QWidget*>(GoodsMasterForm) : nullptr;
    places.StockFolderForm = main && StockFolderForm ? &folderPanel : nullptr;
    places.WarehousingForm = main && WarehousingForm ? &detailForm : nullptr;
    // These two point at members of the main window itself, so code using the links reads and
    // writes the window's own dock sizes. A wiring without the main window sets them back to null.
    places.BottomDockHeight = main ? &main->BottomDockHeight : nullptr;
    places.LeftDockWidth = main ? &main->LeftDockWidth : nullptr;
    // Cleared before the early return below, so that no docking callback from an earlier wiring
    // survives when there is no main window.
    places.ManualDock = nullptr;
    if (!main) {
        // Three structs are replaced whole, but the colour and history links lose just the members
        // that belong to the main window, as WireMovementFormLinks fills the others.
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
    places.ManualDock =
        OnForm(main, [](TMainForm& form, QWidget* docked, QWidget* panel) { form.ManualDock(docked, panel); });
    // The two callbacks are given by position: the list refresh first, then the stored folders.
    // The folder form may be null here, in which case the second does nothing.
    SetMainListLinks({OnForm(main, [](TMainForm& form, bool sums, bool quick) { form.DispLatestInfo(sums, quick); }),
                      OnForm(StockFolderForm, [](TStockFolderForm& form) { form.ShowStoredFolders(); })});
    SetMovementsLinks(MainWindowMovementsLinks(main));
    MainWindowLinks mainWindow;
    // The form is looked up at each call and not captured, so one made after this wiring is still
    // reached, and a null pointer makes the call do nothing.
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
    colors.StockGrid = OnForm(main, [](TMainForm& form, TColor back, TColor active, TColor select) {
        form.StockGrid->SetDefaultCellBackColor(back);
        form.StockGrid->SetActiveCellColor(active);
        form.StockGrid->SetSelectCellColor(select);
    });
    SetGridColorLinks(std::move(colors));
    HistoryColumnLinks history = GetHistoryColumnLinks();
    history.SetGridFromStockDataList = OnForm(main, [](TMainForm& form) { form.SetGridFromStockDataList(); });
    history.CheckImage = OnForm(main, [](TMainForm& form, bool checked) {
        TBitmap picture;
        // The image list holds the checked picture at index 0 and the unchecked one at index 1,
        // the reverse of what the bool would give as a number.
        form.ChkImgList.GetBitmap(checked ? 0 : 1, picture);
        return QPixmap::fromImage(picture.Image());
    });
    SetHistoryColumnLinks(std::move(history));
}

// The history grids of the docked stock detail form and of the shipment form: their
// columns follow the history column dialog, their colours the project's options.
void WireMovementFormLinks()
{
    HistoryColumnLinks history = GetHistoryColumnLinks();
    GridColorLinks colors = GetGridColorLinks();
    // All four are emptied first and set again only for forms that exist, so a form gone since the
    // last wiring leaves no link behind. The main window's members in the same two structs are
    // left alone.
    history.SetShipmentGridColCount = nullptr;
    history.SetTitlePart = nullptr;
    colors.WarehousingShipmentGrid = nullptr;
    colors.DeliveryShipmentGrid = nullptr;
    if (TWarehousingForm* const detail = WarehousingForm) {
        history.SetShipmentGridColCount =
            OnForm(detail, [](TWarehousingForm& form, int colCount) { form.ShipmentGrid->SetColCount(colCount); });
        history.SetTitlePart = OnForm(detail, [](TWarehousingForm& form) { form.SetTitlePart(); });
        // The detail form's grid takes the back colour alone, whereas the shipment form's grid
        // below also takes the active and selected cell colours.
        colors.WarehousingShipmentGrid =
            OnForm(detail, [](TWarehousingForm& form, TColor back) { form.ShipmentGrid->SetDefaultCellBackColor(back); });
    }
    if (TDeliveryForm* const delivery = DeliveryForm) {
        colors.DeliveryShipmentGrid = OnForm(delivery, [](TDeliveryForm& form, TColor back, TColor active, TColor select) {
            form.ShipmentGrid->SetDefaultCellBackColor(back);
            form.ShipmentGrid->SetActiveCellColor(active);
            form.ShipmentGrid->SetSelectCellColor(select);
        });
    }
    SetHistoryColumnLinks(std::move(history));
    SetGridColorLinks(std::move(colors));
}

// The image windows' wait panel, centred over the form that waits.
void WireImagingLinks()
{
    ImagingLinks links;
    if (TMessageForm* const wait = MessageForm) {
        links.ShowWaitPanel = [wait = QPointer<TMessageForm>(wait)](QWidget* over) {
            if (!wait || !over)
                return;
            // Half the difference in size is added to the waiting form's corner: at x 100 and
            // width 800, a panel 300 wide goes to 100 + 250 = 350. A panel larger than the form
            // gets a negative offset and sticks out evenly on both sides.
            wait->move(over->x() + (over->width() - wait->width()) / 2, over->y() + (over->height() - wait->height()) / 2);
            wait->show();
            // Paints at once, because show() alone leaves the painting to the event loop, which
            // does not run while the caller is busy with the work being waited for.
            wait->repaint();
        };
        links.HideWaitPanel = [wait = QPointer<TMessageForm>(wait)] {
            if (wait)
                wait->hide();
        };
    }
    SetImagingLinks(std::move(links));
}

// The summary window's date edits take their dates from the program's one date picker, and
// its print button opens the summary table print.
void WireAnalysisLinks()
{
    AnalysisLinks links;
    // The picker is fetched at each call. The target edit has to be set before the modal call, and
    // the answer is true only when the dialog closes with mrOk.
    links.PickDate = [](TEdit* target) {
        TCalendarForm* const calendar = GetCalendarForm();
        if (!calendar || !target)
            return false;
        calendar->TargetEdit = target;
        return calendar->ShowModal() == mrOk;
    };
    links.ShowSummaryPrint = ShowSummaryPrint;
    SetAnalysisLinks(std::move(links));
}

// The goods master export writes the goods master window's grid as that window shows it.
void WireExportLinks()
{
    ExportLinks links;
    // The link hands out the grid itself, not a copy of its contents, and answers null once the
    // window is gone.
    if (TGoodsMasterForm* const master = GoodsMasterForm)
        links.GoodsMasterGrid = OnForm(master, [](TGoodsMasterForm& form) { return form.StockGrid; });
    SetExportLinks(std::move(links));
}

// The master windows reach the warehousing form's mode, the import and settings dialogs, and
// the candidate lists that follow the small masters.
void WireMastersLinks()
{
    MastersLinks links;
    if (TWarehousingForm* const detail = WarehousingForm) {
        links.WarehousingManageMode = OnForm(detail, [](TWarehousingForm& form) { return form.ManageMode; });
    }
    if (TGoodsMasterInportForm* const import = GoodsMasterInportForm) {
        links.ShowGoodsMasterImport = OnForm(import, [](TGoodsMasterInportForm& form, const UnicodeString& path,
                                                        ImportTable table) {
            // Path and table are put into the form before it is shown, since ShowModal returns
            // only after the dialog has closed. The table is moved, so the form becomes its owner.
            form.ImportFilePath = path;
            form.ReadTable = std::move(table);
            form.ShowModal();
        });
    }
    if (TGoodsMasterExportForm* const exporter = GoodsMasterExportForm)
        links.ShowGoodsMasterExport = OnForm(exporter, [](TGoodsMasterExportForm& form) { form.ShowModal(); });
    if (TReflectSettingForm* const reflect = ReflectSettingForm)
        links.ShowReflectSetting = OnForm(reflect, [](TReflectSettingForm& form) { form.ShowModal(); });
    // Both refresh links find their forms when called and skip those that do not exist, so they
    // also work when just some of the windows are open.
    links.RefreshStockPlaceLists = [] {
        if (WarehousingForm)
            WarehousingForm->SetStockPlaceList();
        if (SearchForm)
            SearchForm->SetStockPlaceList();
    };
    links.RefreshMasterLists = [] {
        if (WarehousingForm)
            WarehousingForm->SetMasterData();
        if (SearchForm)
            SearchForm->SetMasterData();
        if (DeliveryForm)
            DeliveryForm->SetMasterData();
    };
    SetMastersLinks(std::move(links));
}

} // namespace

void WireFormLinks()
{
    // Starts from the stored links so that members not set here keep their values. The struct goes
    // back only after WireMainWindowLinks has filled it, so users of the window positions do not
    // see it half done.
    WindowPosLinks places = GetWindowPosLinks();
    places.ManageForm = ManageForm;
    WireMainWindowLinks(places);
    SetWindowPosLinks(std::move(places));
    WireMovementFormLinks();
    WireImagingLinks();
    WireAnalysisLinks();
    WireExportLinks();
    WireMastersLinks();
}

} // namespace Tavrel
