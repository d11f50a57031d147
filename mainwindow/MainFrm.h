#pragma once
// The stock list window of the open project: shown modally by the project window's open
// command for each opened project. Its grid shows the rows of Stock, the folder panel is
// docked on its left and the warehousing form below it.
#include "controls/XnsGridTypes.h"
#include "mainwindow/StockSortKeys.h"
#include "model/FldDef.h"
#include "model/StockData.h"
#include "model/StockRowModel.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/StdCtrls.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QContextMenuEvent;
class QMenu;
class QMenuBar;
class TSpeedButton;
class TMainStatusBar;
class TDockSplitHost;
class TDockGrabber;
class TDockFloatWindow;
class QRubberBand;
class XnsGrid;

namespace shell {
class TrayIcon;
}

// The command state of the window: 0 idle (reference), 1 warehousing of new stock, 2 stock
// add, 3 stock change.
using typUserCommands = int;

class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    XnsGrid* StockGrid = nullptr;

    // The four saved searches and the all search: one exclusive group of down-buttons,
    // named so that the project option SRCHBUTTON can name the pressed one.
    TSpeedButton* OrgSrchBtn00 = nullptr;
    TSpeedButton* OrgSrchBtn01 = nullptr;
    TSpeedButton* OrgSrchBtn02 = nullptr;
    TSpeedButton* OrgSrchBtn03 = nullptr;
    TSpeedButton* AllSrchBtn = nullptr;

    // The stocktaking check pictures of the list: 0 checked, 1 not checked; and their IDs
    // in the grid, set when a project loads.
    TImageList ChkImgList;
    int CheckOffImageId = -1;
    int CheckOnImageId = -1;

    // ---- controls, top to bottom
    QMenuBar* MainMenu = nullptr;
    QWidget* ControlBar = nullptr;
    TSpeedButton* WarehousingBtn = nullptr;
    TSpeedButton* AddStockBtn = nullptr;
    TSpeedButton* DeleteStockBtn = nullptr;
    TSpeedButton* StockChangeBtn = nullptr;
    TSpeedButton* WarehousingRefBtn = nullptr;
    TSpeedButton* ShipmentReferenceBtn = nullptr;
    TSpeedButton* ShipmentBtn = nullptr;
    TSpeedButton* ShipmentReturnBtn = nullptr;
    TSpeedButton* WareHousingReturnBtn = nullptr;
    TSpeedButton* InventoryBtn = nullptr;
    TSpeedButton* DivideBtn = nullptr;
    TSpeedButton* SummaryBtn = nullptr;
    TSpeedButton* SortStockBtn = nullptr;
    TSpeedButton* EndBtn = nullptr;
    TGroupBox* QuickSrchGroup = nullptr;
    TLabel* GoodsTurnLbl = nullptr;
    TLabel* TradeNameLbl = nullptr;
    TEdit* GoodsTurnEdit = nullptr;
    TEdit* TradeNameEdit = nullptr;
    TButton* QuickSrchBtn = nullptr;
    TSpeedButton* DispUpBtn = nullptr;
    TSpeedButton* DispDownBtn = nullptr;

    QWidget* ToolBar1 = nullptr;
    TSpeedButton* StockRefBtn = nullptr;
    TSpeedButton* ContinuousCaptureBtn = nullptr;
    TSpeedButton* FolderDispBtn = nullptr;
    TSpeedButton* BarWarehousingBtn = nullptr;
    TSpeedButton* BarShipmentBtn = nullptr;
    TSpeedButton* BarShipmentReturnBtn = nullptr;
    TSpeedButton* BarInventoryBtn = nullptr;
    TSpeedButton* BarWareHousingReturnBtn = nullptr;
    TSpeedButton* BarGoodsTurnBtn = nullptr;
    TSpeedButton* BarGoodsIDBtn = nullptr;
    TSpeedButton* VirtualFolderCondBtn = nullptr;
    TSpeedButton* ScreenKeyboardBtn = nullptr;
    TSpeedButton* PasswordBtn = nullptr;
    TEdit* BarCodeEdit = nullptr;

    // The client area: the folder area left of the list and the detail area below it.
    TDockSplitHost* Panel3 = nullptr;
    TDockSplitHost* MainPanel = nullptr;
    TPanel* LeftPanel = nullptr;
    QWidget* Panel2 = nullptr;
    TLabel* NothingDispLbl = nullptr;
    TLabel* DispSrchLbl = nullptr;
    TPanel* BottomPanel = nullptr;
    TMainStatusBar* StatusBar = nullptr;

    TTimer* StockRefTimer = nullptr;
    TTimer* ShowAfterTimer = nullptr;
    TTimer* BarEditTimer = nullptr;

    // ---- menus
    QMenu* FileMenu = nullptr;
    QAction* EndMenu = nullptr;
    QMenu* StockMenu = nullptr;
    QAction* WarehousingMainMenu = nullptr;
    QAction* PasteFromExcelMenu = nullptr;
    QMenu* DispMenu = nullptr;
    QAction* DispNewInfoMenu = nullptr;
    QAction* StockRefMenu = nullptr;
    QAction* StatusBarDispMenu = nullptr;
    QAction* ShowBigMenu = nullptr;
    QAction* ShowSmallMenu = nullptr;
    QAction* SummaryMenu = nullptr;
    QAction* ScreenKeyBoardMenu = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* WarehousingMenu = nullptr;
    QAction* StockGridCopyMenu = nullptr;
    QAction* SelectAllMenu = nullptr;
    QMenu* TrayPopupMenu = nullptr;
    // The context menu's commands.
    QAction* StockAddMenu = nullptr;
    QAction* DeleteStockMenu = nullptr;
    QAction* StockChangeMenu = nullptr;
    QAction* InventoryMenu = nullptr;
    QAction* DivideMenu = nullptr;
    QAction* ShipmentRefMenu = nullptr;
    QAction* ShipmentMenu = nullptr;
    QMenu* MoveStockMenu = nullptr;
    QAction* CheckOnMenu = nullptr;
    QAction* CheckOffMenu = nullptr;
    QAction* MakeGoodsPageMenu = nullptr;
    // 在庫管理 of the main menu.
    QAction* AddStockMenu = nullptr;
    QAction* DeleteStockMainMenu = nullptr;
    QAction* StockChangeMainMenu = nullptr;
    QAction* WarehousingRefMenu = nullptr;
    QAction* InventoryMainMenu = nullptr;
    QAction* DivideMainMenu = nullptr;
    QAction* ShipmentRefMainMenu = nullptr;
    QAction* ShipmentMainMenu = nullptr;
    // ファイル.
    QAction* InputStockDataMenu = nullptr;
    QAction* InputDelivDataMenu = nullptr;
    QAction* OutputStockDataMenu = nullptr;
    QAction* OutputDelivDataMenu = nullptr;
    QAction* StockListPrintMenu = nullptr;
    QAction* InventoryListPrintMenu = nullptr;
    QAction* ItemDisplayMenu = nullptr;
    QAction* MakeGoodsPageMainMenu = nullptr;
    QAction* DocumentMenu = nullptr;
    QAction* NowUserPasswordChangeMenu = nullptr;
    // 設定.
    QMenu* SettingMenu = nullptr;
    QAction* StockListSettingMenu = nullptr;
    QAction* ShipmentListSettingMenu = nullptr;
    QAction* GoodsMasterMenu = nullptr;
    QAction* StockPlaceMasterMenu = nullptr;
    QAction* ChargePersonMasterMenu = nullptr;
    QAction* DelivChargePersonMasterMenu = nullptr;
    QAction* SupplierMasterMenu = nullptr;
    QAction* UnitMasterMenu = nullptr;
    QAction* SortStockMenu = nullptr;
    QMenu* StockFolderRootMenu = nullptr;
    QAction* AddStockFolderMenu = nullptr;
    QAction* DeleteStockFolderMenu = nullptr;
    QAction* ChangeStockFolderNameMenu = nullptr;
    QAction* VoidTrushBoxMenu = nullptr;
    QAction* CompanyInfoMenu = nullptr;
    QAction* OptionMenu = nullptr;
    // ヘルプ.
    QMenu* HelpMenuGroup = nullptr;
    QAction* HelpMenu = nullptr;
    QAction* OrvaneMenu = nullptr;
    QAction* TVProfessionalEditionMenu = nullptr;
    QAction* AskMenu = nullptr;
    QAction* SupportMailMenu = nullptr;
    QAction* VersionMenu = nullptr;

    // ---- members of the window
    // What grid column k shows; rebuilt by SetTitlePart.
    std::vector<DFldStru> GridColumns;
    // The window state the tray icon brings back.
    Qt::WindowStates SavedWindowState = Qt::WindowNoState;
    // The sizes of the detail and folder areas before their last docked form left.
    int BottomDockHeight = 220;
    int LeftDockWidth = 150;
    // Tick count of the last change of the barcode field, 0 when none.
    std::uint32_t BarCodeChangeTick = 0;

    // ---- creation, showing, layout
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void AfterFormShow(QObject* Sender);
    // Rebuilds the grid's header texts, column types and widths from the column settings.
    void SetTitlePart();
    void SetButtonAndMenuEnabled(typUserCommands state);
    void SetSpeedButtonDisp(TSpeedButton* button);
    void UpdateDockPanelSizeOnShow(QWidget* form);
    // The least size at which the bars' controls and the docked detail form are all in view.
    QSize LeastWindowSize() const;
    void FolderDispBtnClick(QObject* Sender);
    void StockRefBtnClick(QObject* Sender);
    void StatusBarDispMenuClick(QObject* Sender);
    void DispMenuClick(QObject* Sender);

    // ---- dock areas: a form leaves (closed, dragged out or floated) or is docked again.
    // newTarget is the control the form is dropped on, null when it floats or closes;
    // allow false keeps the form where it is.
    void BottomPanelUnDock(QWidget* client, QWidget* newTarget, bool& allow);
    void BottomPanelDockDrop(QWidget* client);
    // While a form is dragged over an area: whether it may land there and, in screen
    // coordinates, where it would. point is in the area's client coordinates.
    void BottomPanelDockOver(QWidget* client, const QPoint& point, bool& accept, QRect& dockRect);
    void LeftPanelUnDock(QWidget* client, QWidget* newTarget, bool& allow);
    void LeftPanelDockDrop(QWidget* client);
    void LeftPanelDockOver(QWidget* client, const QPoint& point, bool& accept, QRect& dockRect);
    // Docks the form into one of the two areas.
    void ManualDock(QWidget* form, QWidget* panel);
    // Takes the form out of its area as a window of its own.
    void UndockForm(QWidget* form);
    // The grip strip a docked or floating form is dragged by, null before it was first docked.
    TDockGrabber* DockGrabberOf(const QWidget* form) const;
    // The rectangle that shows where a dragged form would land, null before the first drag.
    QWidget* DockPreview() const;

    // ---- minimise and tray
    void AppMinimize();
    void TrayLeftClick();

    // ---- the stock list
    // Searches the list again and refills the grid, keeping the selected goods numbers.
    void DispLatestInfo(bool reloadSums, bool quickSearch);
    // Fills the grid from the rows of the current list.
    void SetGridFromStockDataList();
    // Lets go of the list's records: the grid's rows show no record until the next fill.
    void DetachGridRows();
    // Drops the goods number's row, which another copy deleted or moved into the trash since
    // the list showed it, and refills the grid: its totals follow, and the docked form shows
    // the row then selected, or nothing.
    void DropGoneRecord(const UnicodeString& goodsTurn);
    void DispSelRowStockInf();
    void UpdateSelRowStockData();
    void UpdateGridWarehousing(std::vector<ClsStockData>& records);
    void UpdateGridWarehousing(ClsStockData* record);
    ClsStockData* GetSelStockInfo() const;
    UnicodeString GetSelStockGoodsTurn() const;
    void GetAllSelStockGoodsTurn(std::vector<UnicodeString>& out) const;
    int GetRowFromGoodsTurn(const UnicodeString& goodsTurn) const;
    UnicodeString GetGoodsTrunWithRefMove(int offset);
    void UpdateSrchCondDisp();
    // The quick-search edits show the goods number and trade name of the condition the list
    // was last filtered by.
    void ShowSrchCondInQuickSrch();
    // The pressed numbered search button's name, "" when none is down.
    UnicodeString GetActiveSrchBtnName() const;
    void SetFontSize(int size);
    void DispUpBtnClick(QObject* Sender);
    void DispDownBtnClick(QObject* Sender);
    void StockGridCopyMenuClick(QObject* Sender);
    void SelectAllMenuClick(QObject* Sender);
    // The text the clipboard copy puts: every row but the totals, TAB and LF separated.
    UnicodeString StockGridCopyText();

    // ---- grid events
    void StockGridDispCellStr(int row, int col, UnicodeString& text);
    void StockGridCellAttr(int row, int col, TColor& back, int& font, StrPosX& posX, StrPosY& posY,
                           std::int16_t& imgView, int& imgId);
    void StockGridSort(int row1, int row2, int& result);
    // A sort reads every row's key once at its start and drops them when its comparisons end.
    void StockGridSortStart(QObject* Sender);
    void StockGridSortEnd(QObject* Sender);
    void StockGridImageFree(int imgId, bool& isFree);
    void StockGridColWidthsChanged(QObject* Sender);
    void StockGridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StockGridClick(QObject* Sender);
    void StockGridKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    // The context menu: from the keyboard at the selection's first cell in view; with the
    // mouse not on the two fixed rows, the current row moving to a row outside the selection.
    void StockGridContextPopup(const QContextMenuEvent& event);
    void StockRefTimerTimer(QObject* Sender);
    // The totals of the row below the headers, computed once per fill and after a change.
    void UpdateTotals();

    // ---- commands
    void WarehousingBtnClick(QObject* Sender);
    void AddStockBtnClick(QObject* Sender);
    void DeleteStockBtnClick(QObject* Sender);
    void StockChangeBtnClick(QObject* Sender);
    void WarehousingRefBtnClick(QObject* Sender);
    void ShipmentReferenceBtnClick(QObject* Sender);
    void ShipmentBtnClick(QObject* Sender);
    void ShipmentReturnBtnClick(QObject* Sender);
    void WareHousingReturnBtnClick(QObject* Sender);
    void InventoryBtnClick(QObject* Sender);
    void DivideBtnClick(QObject* Sender);
    void SummaryBtnClick(QObject* Sender);
    void SortStockBtnClick(QObject* Sender);
    void CheckOnMenuClick(QObject* Sender);
    void ShipmentRefMenuClick(QObject* Sender) { ShipmentReferenceBtnClick(Sender); }
    void MakeGoodsPageMenuClick(QObject* Sender);
    void OutputStockDataMenuClick(QObject* Sender);
    void OutputDelivDataMenuClick(QObject* Sender);
    void StockListPrintMenuClick(QObject* Sender);
    void InventoryListPrintMenuClick(QObject* Sender);
    void ItemDisplayMenuClick(QObject* Sender);
    void DocumentMenuClick(QObject* Sender);
    void NewPasswordMenuClick(QObject* Sender);
    void StockListSettingMenuClick(QObject* Sender);
    void ShipmentListSettingMenuClick(QObject* Sender);
    void GoodsMasterMenuClick(QObject* Sender);
    void StockPlaceMasterMenuClick(QObject* Sender);
    void ChargePersonMasterMenuClick(QObject* Sender);
    void DelivChargePersonMasterMenuClick(QObject* Sender);
    void SupplierMasterMenuClick(QObject* Sender);
    void UnitMasterMenuClick(QObject* Sender);
    void CompanyInfoMenuClick(QObject* Sender);
    void OptionMenuClick(QObject* Sender);
    void VirtualFolderCondBtnClick(QObject* Sender);
    void ScreenKeyboardBtnClick(QObject* Sender);
    void HelpMenuClick(QObject* Sender);
    // Lets 在庫参照 up again when the docked form closed itself.
    void ReleaseStockRefBtn();

    // ---- menus on opening
    void PopupMenuPopup();
    void StockManageMenuClick(QObject* Sender);
    void FileMenuClick(QObject* Sender);
    void SettingMenuClick(QObject* Sender);
    // An item of 在庫を移動: moves the selected rows into the folder of the list entry.
    void MoveStockMenuClick(int folderIndex);

    // ---- search buttons and quick search
    QMenu* SrchBtnPopupMenu = nullptr;
    QAction* SrchCondChangeMenu = nullptr;
    QAction* SrchCondNameChangeMenu = nullptr;
    QMenu* SearchMenu = nullptr;
    QAction* AllSearchMenu = nullptr;
    QAction* OrgSrchBtn00_Menu = nullptr;
    QAction* OrgSrchBtn01_Menu = nullptr;
    QAction* OrgSrchBtn02_Menu = nullptr;
    QAction* OrgSrchBtn03_Menu = nullptr;
    // The numbered button whose menu was opened last; the menu's items act on it.
    TSpeedButton* SrchBtnPopupComponent() const { return srchBtnPopupComponent_; }
    // The search ID of the pressed button, "NULL_SRCH" when none of the four is down.
    UnicodeString GetActiveSrchID() const;
    void SrchNowSelectSrchBtn();
    void UpdateSrchCondBtnCaption();
    void OrgSrchBtnClick(QObject* Sender);
    void OrgSrchBtnLongMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Opens the numbered button's menu at a point of the screen.
    void PopupSrchBtnMenu(TSpeedButton* button, const QPoint& globalPos);
    void AllSearchMenuClick(QObject* Sender);
    void OrgSrchBtnMenuClick(QObject* Sender);
    void SearchMenuClick(QObject* Sender);
    void SrchCondChangeMenuClick(QObject* Sender);
    void SrchCondNameChangeMenuClick(QObject* Sender);
    void QuickSrchBtnClick(QObject* Sender);
    void GoodsTurnEditKeyPress(QObject* Sender, char16_t& Key);

    // ---- the barcode field and its commands
    void BarWarehousingBtnClick(QObject* Sender);
    void BarGoodsTurnBtnClick(QObject* Sender);
    void BarCodeEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void BarCodeEditChange(QObject* Sender);
    void BarCodeEditExit(QObject* Sender);
    void BarEditTimerTimer(QObject* Sender);
    // The window-wide key routing into the barcode field while the docked form shows a row.
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyPress(QObject* Sender, char16_t& Key);
    // The control keys go to.
    QWidget* KeyFocus() const;
    // Runs the pressed barcode mode on the field's code.
    void DoBarCodeEdit();
    bool BarWarehousing(const UnicodeString& code, bool inVirtualFolder);
    bool BarCodeShipment(const UnicodeString& code);
    bool BarCodeInventry(const UnicodeString& code);
    bool ShipmentReturn(const UnicodeString& code);
    bool BarCodeWareHousingReturn(const UnicodeString& code);

    // ---- CSV files and the clipboard into the import dialogs
    void InputStockDataMenuClick(QObject* Sender);
    void InputDelivDataMenuClick(QObject* Sender);
    void PasteFromExcelMenuClick(QObject* Sender);

    // ---- help
    void SupportMailMenuClick(QObject* Sender);
    void VersionMenuClick(QObject* Sender);

    // ---- closing
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void EndSysBtnClick(QObject* Sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The stock grid's two header rows come before the first stock row.
    static constexpr int kFirstDataRow = 2;
    // The background of a box the person cannot type into.
    static constexpr TColor kReadOnlyColor = 0xD9D9D9;

    void BuildControls();
    void BuildMenus();
    void BuildMainMenuCommands();
    void BuildPopupMenuCommands();
    void BuildSettingAndHelpMenus();
    // Gives the items of 在庫管理 their keys, which first run the menu's enabling, as opening it would.
    void EnableStockManageKeys();
    // Runs the enabling of 在庫管理 before one of its keys is looked up while the window has the
    // keyboard: the main window, and each window a form floats in, whose keys Qt gives to the
    // main window's items too.
    void RefreshStockManageKeysIn(QWidget* window);
    // The docked form's mode: 0 when it is not made.
    int ManageMode() const;
    // Shows the refusal of the command while a warehousing (mode 2) or a stock change
    // (mode 3) is under way in the docked form; true when refused.
    bool RefusedByInput(const UnicodeString& command, bool inWarehousing, bool inChange);
    // Reads the record again; when another copy deleted it or changed its goods number,
    // the error box ends with the command's stop line.
    bool RereadRecord(ClsStockData* record, const UnicodeString& stopLine);
    // The box of a row another copy deleted or renamed, ending with the command's stop line.
    void SayRecordGone(const UnicodeString& goodsTurn, const UnicodeString& stopLine);
    // The scanned row of a barcode command, made current in the grid and read again; null
    // after the command's message (or silently when the pick was cancelled).
    struct BarCodeCommand;
    ClsStockData* FindBarCodeRow(const UnicodeString& code, const BarCodeCommand& command, bool& notFound);
    // The same, saying so when the goods number is not found.
    ClsStockData* FindBarCodeRowOrSay(const UnicodeString& code, const BarCodeCommand& command);
    // Shows the record of the goods number again in its grid row, when the list holds it.
    void RedrawGridRow(const UnicodeString& goodsTurn);
    // Cancels an input under way in the docked form as its cancel button would.
    void CancelRunningInput();
    // True when the list shows rows; else the warning naming the command.
    bool ListShownFor(const UnicodeString& command);
    // Sets or clears a row's stocktaking flag in the record, the cell and the database; a
    // write that fails puts the previous flag back and says so; a row another copy deleted, or
    // moved into the trash, is told and dropped from the list (the record is freed then).
    bool StoreInventoryFlag(int row, ClsStockData& record, bool on);
    void BuildCommandBar();
    void BuildToolBar();
    void BuildClientArea();
    void SetCommandButtonsEnabled(bool enabled);
    // Shows the grid with its rows, or in its place the texts that say why there are none.
    void ShowGrid(bool shown);
    void SetSearchControlsForFolder(bool virtualFolder);
    // Makes the grid show the stock row model: its rows, its order under a sort, its selection.
    void ShowStockRows();
    // The record the grid row shows; null for the title and totals rows, or none.
    ClsStockData* RecordOf(int row) const;
    // Shows the record (read again in its place) in the grid row.
    void SetRecordOf(int row, ClsStockData* record);
    // The grid's selection as rows of the row model.
    std::vector<int> SelectedRows() const;
    // The stock column shown in the grid column, null for the marker column or none.
    const DFldStru* ColumnAt(int col) const;
    void DrawMarker(const ClsStockData& record, TColor& back) const;
    void DrawPhoto(int row, const DFldStru& column, StrPosX& posX, std::int16_t& imgView, int& imgId);
    void FlipInventory(int row, int col);
    void HeaderClick(int col);
    void HideTrayIcon();
    void WatchDockedForm(QWidget* form);
    // A docked form's grip strip and, once it floated, its float window.
    struct DockClient {
        TDockGrabber* Grabber = nullptr;
        TDockFloatWindow* Window = nullptr;
    };
    DockClient& DockClientOf(QWidget* form);
    void ConnectDockGrabber(TDockGrabber& grabber, QWidget* form);
    // The area holding the form, null when it floats or was never docked.
    QWidget* DockAreaOf(const QWidget* form) const;
    // The area or bar under a screen point that a dragged form could be dropped on.
    QWidget* DockTargetAt(const QPoint& globalPos) const;
    // Puts the form in its float window with the window's frame at `frame`.
    void FloatForm(QWidget* form, const QRect& frame);
    // The frame a floating form's window would take with its top left corner at `at`.
    QRect FloatFrame(QWidget* form, const QPoint& at);
    void DockDragMove(QWidget* form, const TDockGrabber& grabber, const QPoint& globalPos);
    void DockDragDrop(QWidget* form, const TDockGrabber& grabber, const QPoint& globalPos);
    void ShowDockPreview(const QRect& rect);
    // The current row's record, which the menus' 分解 items go by.
    ClsStockData* CurrentRowStockInfo() const;
    // Keeps the bottom area at least as high as the controls of the form shown in it.
    void FitBottomDockArea();
    // Grows a normal window that is smaller than its controls need.
    void FitWindowToControls();

    // The totals row's texts by grid column, valid until the rows or a record change.
    std::map<int, UnicodeString> totals_;
    // ClsStockData::ShownItemOptions as the totals were worked out.
    std::uint32_t totalsOptions_ = 0;
    // The rows' sort keys while a sort of the grid compares them.
    stocklist::SortKeys sortKeys_;
    std::unique_ptr<shell::TrayIcon> trayIcon_;
    std::map<const QWidget*, DockClient> dockClients_;
    std::unique_ptr<QRubberBand> dockPreview_;
    void BuildSearchControls();
    void BuildSearchMenu();
    QPointer<TSpeedButton> srchBtnPopupComponent_;
    // Tick count of the last press of each numbered search button.
    std::map<const QObject*, std::uint32_t> srchBtnPressTick_;
    // Drops the totals before the rows' records go; made once the grid is.
    std::unique_ptr<Tavrel::StockRowModel::Listener> rowsListener_;
};

extern TMainForm* MainForm;
// The search IDs of the four numbered search buttons, by the button's name; filled when
// the window is created.
extern std::map<UnicodeString, UnicodeString> SrchGUID;
