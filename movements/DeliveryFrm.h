#pragma once
// The shipment window: ships one goods number (mode 2) and shows its history read-only
// (mode 1), from which later commands change, cancel or return rows (modes 3 and 4).
// Shown modally; created once and kept for the whole run.
#include "controls/FigureField.h"
#include "controls/XnsGridTypes.h"
#include "model/FldDef.h"
#include "model/HeldHistory.h"
#include "model/RowDeletion.h"
#include "model/SalesData.h"
#include "model/ShipmentMoney.h"
#include "model/StockData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"
#include "movements/InputControlState.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class ClsStockData;
class QAction;
class QMenu;
class XnsGrid;
class XnsSrchItemEdit;

class TDeliveryForm : public TForm {
    Q_OBJECT
public:
    explicit TDeliveryForm(QWidget* parent = nullptr);

    // Inputs of one row of 販売データ, with their labels.
    XnsSrchItemEdit* ShipmentNameEdit = nullptr;
    XnsSrchItemEdit* ChargePersonEdit = nullptr;
    TMemo* SalesNumberEdit = nullptr;
    TMemo* ShipmentMoneyEdit = nullptr;
    TMemo* SellingPriceEdit = nullptr;
    TMemo* FeeEdit = nullptr;
    TMemo* PaymentMoneyEdit = nullptr;
    TMemo* ProcessCostEdit = nullptr;
    TEdit* SalesDayEdit = nullptr;
    TMemo* GrossProfitEdit = nullptr;
    TPanel* EPanel = nullptr;
    TMemo* ProductsMemo = nullptr;
    TEdit* ZipNumberEdit = nullptr;
    TEdit* AddressEdit = nullptr;
    TEdit* Address2Edit = nullptr;
    TEdit* TELEdit = nullptr;
    TEdit* FAXEdit = nullptr;
    TEdit* MailEdit = nullptr;
    TEdit* NoteEdit = nullptr;
    TEdit* ExStr1Edit = nullptr;
    TEdit* ExStr2Edit = nullptr;
    TLabel* ShipmentNameLbl = nullptr;
    TLabel* ChargePersonLbl = nullptr;
    TLabel* NumberDeliveryLbl = nullptr;
    TLabel* ShipmentMoneyLbl = nullptr;
    TLabel* SellingPriceLbl = nullptr;
    TLabel* FeeLbl = nullptr;
    TLabel* PaymentPriceLbl = nullptr;
    TLabel* ShipmentCost = nullptr;
    TLabel* SalesDayLbl = nullptr;
    TLabel* GrossProfitLbl = nullptr;
    TLabel* ShipmentInfoLbl = nullptr;
    TLabel* ZipNumberLbl = nullptr;
    TLabel* AddressLbl = nullptr;
    TLabel* Address2Lbl = nullptr;
    TLabel* TELLbl = nullptr;
    TLabel* FAXLbl = nullptr;
    TLabel* MailLbl = nullptr;
    TLabel* NoteLbl = nullptr;
    TLabel* ExStr1Lbl = nullptr;
    TLabel* ExStr2Lbl = nullptr;
    TSpeedButton* SalesDayRefBtn = nullptr;
    TButton* ZipToAddressBtn = nullptr;
    TButton* MapBtn = nullptr;
    TButton* MailBtn = nullptr;
    TButton* NextSalesDayBtn = nullptr;
    TButton* PrevSalesDayBtn = nullptr;

    // The commands of the bottom panel.
    TButton* ShipmentManagementBtn = nullptr;
    TButton* ShipmentChangeBtn = nullptr;
    TButton* ShipmentCancelBtn = nullptr;
    TButton* ReturnCancelBtn = nullptr;
    TButton* cancelDivideBtn = nullptr;
    TButton* WarehousingReturnBtn = nullptr;
    TButton* MakeBillBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // The history of the goods number; the red label under it shows when it is empty.
    XnsGrid* ShipmentGrid = nullptr;
    TLabel* NoShipmentLabel = nullptr;

    // The edit menu of the inputs and ProductsMemo's own menu.
    QMenu* EditPopupMenu = nullptr;
    QAction* UndoMenuItem = nullptr;
    QAction* CutMenuItem = nullptr;
    QAction* CopyMenuItem = nullptr;
    QAction* PasteMenuItem = nullptr;
    QAction* SelectAllMenuItem = nullptr;
    QAction* InputTargetMenu = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* UndoMenu1 = nullptr;
    QAction* CutMenu1 = nullptr;
    QAction* CopyMenu1 = nullptr;
    QAction* PasteMenu1 = nullptr;
    QAction* SelectAllMenu1 = nullptr;
    QAction* InputTarget1Menu = nullptr;

    // Commits a continuous shipment 100 ms after the window shows.
    TTimer* DeliveryTimer = nullptr;

    // 1 reference, 2 shipment input, 3 change input, 4 return input; 0 before the first opening.
    int ManageMode = 0;
    bool ContinuousShip = false;
    UnicodeString GoodsTurn;
    std::vector<DFldStru> HistoryColumns;
    ClsSalesDataList SalesList;
    ClsWarehousingHistoryList WareHistList;
    std::vector<ClsWSHistory> WSHistoryList;
    // What the lists were read from, and the rows this window's commits wrote since.
    Tavrel::HeldHistory HeldHistory;
    ClsSalesData* CurrentSales = nullptr;

    // Refills the candidate lists of the person and destination inputs.
    void SetMasterData();

    // Opens the window modally to ship one goods number; true when a shipment was written.
    bool ShipmentManagement(const UnicodeString& goodsTurn, bool continuous);
    // Shows the goods number's history read-only; always true.
    bool ShipmentReference(const UnicodeString& goodsTurn);
    // Before the transaction of a run that ships each goods number once: asks, from each
    // stock count read now, whether to ship goods with no stock or whose stock would go below
    // zero, and keeps the counts answered; false when the person stops the run. No question
    // is asked once the run's transaction has begun.
    bool ConfirmAutomaticShipments(const std::vector<UnicodeString>& goodsTurns);
    // Shows each goods number's window once, shipping one piece at its planned price, with
    // no transaction open: each window keeps the row it ships, and WriteRunShipments writes
    // them all afterwards. True when every window shipped; a window that cannot ship stops
    // the run instead of waiting for input. Virtual: the main window's road is tried with
    // runs of other kinds.
    virtual bool AutomaticShipmentManagements(const std::vector<UnicodeString>& goodsTurns);
    // Whether the last run stopped at a window that could not ship.
    bool RunStoppedByFailure() const { return runFailed_; }
    // Inside the caller's transaction, after the run's windows: writes the rows they kept,
    // each only while its stored 在庫数 is still the count answered before the run, with its
    // profit at the 原価 stored now. False at the first row that moved or could not be
    // written, no box shown (the caller tells it after the rollback). Virtual as above.
    virtual bool WriteRunShipments();
    // The goods number of the run's row that could not be written; empty when none, or when
    // the row was refused because another copy moved its count or its row went.
    const UnicodeString& RunFailedGoods() const { return runFailedGoods_; }
    // The goods number of the run's row that another copy deleted, or moved into the trash,
    // since its window opened; empty when none.
    const UnicodeString& RunGoneGoods() const { return runGoneGoods_; }
    // Whether the run's window already told that its row went (its reading again before the
    // write found it deleted): the caller then only drops the row.
    bool RunGoneTold() const { return runGoneTold_; }
    // Returns warehoused goods of the goods number; true when a return was written.
    bool WareHousingReturn(const UnicodeString& goodsTurn);
    // The shipment commit; true when the row was written.
    bool Shipment();
    // Checks the goods number, empties the money inputs and reloads the lists and grid.
    bool SetControlDataFromDesignatedGoodsTurn(const UnicodeString& goodsTurn);
    // Shows one history row (sales null: a warehousing row) and enables the row commands.
    bool DispShipmentData(ClsSalesData* sales, int row);
    // Rebuilds the grid's columns and the labels' captions.
    void SetTitlePart();

    // Events.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void ShipmentManagementBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void DeliveryTimerTimer(QObject* Sender);

    // History grid.
    void ShipmentGridClick(QObject* Sender);
    void ShipmentGridCellAttr(QObject* Sender, int ARow, int ACol, TColor& BackColor, int& FontNumber, StrPosX& PosX,
                              StrPosY& PosY);
    void ShipmentGridSort(QObject* Sender, int Row1, int Row2, int& iSort);
    void ShipmentGridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Money fields: the first three follow what the person types (the figures made of the
    // typed one follow it); the profit's colour follows every text it shows.
    void SalesNumberEditChange(QObject* Sender);
    void SellingPriceEditChange(QObject* Sender);
    void MoneyRelatedShipmentEditChange(QObject* Sender);
    void GrossProfitEditChange(QObject* Sender);

    // Input mechanics.
    void InputRelatedMoneyKeyPress(QObject* Sender, char16_t& Key);
    void SalesNumberEditKeyPress(QObject* Sender, char16_t& Key);
    void InputRelatedDateKeyPress(QObject* Sender, char16_t& Key);
    void ShipmentNameEditKeyPress(QObject* Sender, char16_t& Key);
    void TradeNameEditKeyPress(QObject* Sender, char16_t& Key);
    void DecimalPointModificationMoneyExit(QObject* Sender);
    void IntegerEditExit(QObject* Sender);
    void AmendmentDateFormEditExit(QObject* Sender);
    void GoodsTurnEditEnter(QObject* Sender);
    void GoodsTurnEditExit(QObject* Sender);
    void GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    // The destination's details: Up on the first line and Enter at the very start or on an
    // empty last line move the focus; any other Enter breaks the line.
    void ShipmentDitailEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    // The Enter whose key moved the focus on adds no line.
    void ShipmentDitailEditKeyPress(QObject* Sender, char16_t& Key);
    void EPanelEnter(QObject* Sender);
    void InputImpossibleControl(QWidget* control);
    void MakeImpossibleAllNoInputTargetControl();
    void MakePossibleInputControl(QWidget* control, bool clear);
    // Opens the row's inputs for a change or a return; the buttons of the reference view rest.
    void OpenRowInputs(std::initializer_list<QWidget*> controls);
    Tavrel::MemoInputLook MemoLook(const QWidget* control) const;
    void SetFirstFocus(QWidget* control);
    // Opens the edit menu for an input at a point of the screen.
    void EditPopupMenuPopup(QWidget* control, const QPoint& at);
    void ProductsMemoMouseDown(const QPoint& at);
    void InputTargetMenuClick(QObject* Sender);
    void InputTarget1MenuClick(QObject* Sender);

    // Changing and cancelling the rows of the reference view.
    void ShipmentChangeBtnClick(QObject* Sender);
    void ShipmentCancelBtnClick(QObject* Sender);
    void cancelDivideBtnClick(QObject* Sender);
    // Returning the warehoused goods of the current row.
    void WarehousingReturnBtnClick(QObject* Sender);

    // Look-ups and hand-offs around the destination inputs.
    void BillMenuClick(QObject* Sender);
    void SalesDayRefBtnClick(QObject* Sender);
    void ZipToAddressBtnClick(QObject* Sender);
    void ZipNumberEditExit(QObject* Sender);
    // Seven digits in ZipNumberEdit gain the hyphen after the third.
    void ModifyInputZipStr();
    void MapBtnClick(QObject* Sender);
    void MailBtnClick(QObject* Sender);
    void NextSalesDayBtnClick(QObject* Sender);
    void PrevSalesDayBtnClick(QObject* Sender);

private:
    // The longest 明細 the shipment, change and take-back inputs accept, in UTF-16 units.
    static constexpr int kMaxDetailUnits = 4096;
    // The stock counts the run's questions were answered on, by goods number.
    std::vector<std::pair<UnicodeString, nsDouble>> runCounts_;
    bool runFailed_ = false;
    bool inRun_ = false;
    // The rows the run's windows shipped, written after them by WriteRunShipments.
    struct RunShipment {
        ClsSalesData row;
        nsDouble answered;
        std::optional<Tavrel::ShipmentMoney> valued; // its profit proposed at the cost stored
        UnicodeString shipmentNameKey; // the remembered destination's key
    };
    std::vector<RunShipment> runShipments_;
    UnicodeString runFailedGoods_;
    UnicodeString runGoneGoods_;
    bool runGoneTold_ = false;
    // The commit found that row gone: the window closed, and the list drops it after.
    bool rowGone_ = false;

    void BuildControls();
    void ConnectEditMenus();
    // Reloads SalesList, WareHistList and WSHistoryList (taking in only what this window's own
    // commits wrote since, when nothing else changed) and refills the grid.
    void ReloadHistory(const UnicodeString& goodsTurn);
    // The stock row of GoodsTurn in Stock; null when none.
    ClsStockData* GoodsTurnStock() const;
    // The inputs of the row shown, in the order DispShipmentData fills them.
    std::vector<QWidget*> RowInputs() const;
    // Every input, label and button that the reset after closing makes usable again.
    std::vector<QWidget*> AllControls() const;
    // The sales row the inputs describe, its money as the person gave it, stamped with the
    // current time (no ID, kind or running number).
    ClsSalesData SalesRowFromInputs() const;
    // The texts SalesRowFromInputs stores, checked before the commit asks: true (told) when
    // one holds a character the store cannot hold.
    bool RefusesUnstorableInputs();
    // How a write that answered for a stock count ended: stored, failed (told), rolled back
    // unasked because another copy moved the count the person's answer stood on, or rolled
    // back because another copy deleted the row (told with the re-read message: the history
    // row's, or the stock row's when the item went with it).
    enum class CountedWrite { Stored, Failed, CountMoved, RowGone };
    // Adds a shipment or return row with its running number, the sums and the stock row's
    // summary columns, all or nothing, when the stored 在庫数 is still `answered`; failed
    // after rolling back and showing failedText (one %s: the goods number). With `valued`,
    // the row's profit is that money's at the 原価 stored when the row is written. RowGone,
    // untold, when another copy deleted the stock row, or moved it into the trash since this
    // copy read it.
    CountedWrite WriteSalesRow(ClsSalesData& row, ClsStockData& stock, const nsDouble& answered,
                               const char16_t* failedText, const Tavrel::ShipmentMoney* valued = nullptr);
    // Runs a change or removal of a history row of goodsTurn with the sums and the stock
    // row's summary columns after it, all or nothing, when the stored 在庫数 is still
    // `answered` (not looked at when null). Failed after rolling back and showing
    // missingText when the stock row is not in Stock, failedText otherwise (each with one
    // %s: the goods number). A write that answers false may name why in its argument
    // (CountMoved, RowGone): then that is the answer, after the rollback. wrote names every
    // history row the write changed, when known (none: the history is read whole after it).
    CountedWrite WriteHistoryChange(const UnicodeString& goodsTurn, const std::function<bool(CountedWrite& why)>& write,
                                    const char16_t* missingText, const char16_t* failedText,
                                    const nsDouble* answered = nullptr,
                                    const std::vector<Tavrel::HeldHistory::Written>& wrote = {});
    // A history row's deletion as a write of WriteHistoryChange: whether it went; a row another
    // copy deleted first names RowGone.
    static bool DeletionWritten(Tavrel::RowDeletion deletion, CountedWrite& why);
    // After a cancel's write: the goods number's history as stored, when the row went or
    // another copy had deleted it first.
    void ShowHistoryAfterDeletion(CountedWrite written);
    // The inputs checked and the shipment confirmed; the negative-stock question comes after,
    // from the count read again.
    bool ConfirmShipment(ClsStockData& stock);
    // Reads the stock row of GoodsTurn again from the database; null after telling why not.
    ClsStockData* RereadStock();
    // The window opens on a row: nothing found gone yet.
    void NoteStockShown();
    // The commit found the row gone: tells it with the command's stop line, once the
    // transaction is over, and closes the window.
    void EndOnRowGone(const char16_t* stopLine);
    // After a movement stored while the window stays open on GoodsTurn: the main list is read
    // again, and the row stays held for the window when the list's folder does not hold it (a
    // scan read it in from the trash), as this copy read it.
    void ShowLatestListKeepingRow();
    // After the window closed: the list drops a row the commit found gone.
    void DropRowIfGone();
    // The inputs and buttons of shipment input, before the window shows for goodsTurn.
    void PrepareShipmentInput(const ClsStockData& stock);
    // The negative-stock question; true when the person goes on.
    bool AskBelowZero(const nsDouble& quantity, const char16_t* text);
    // The current row of the grid; null when none.
    ClsWSHistory* CurrentHistoryRow() const;
    void EnterChangeInput();
    void ChangeShipment();
    // The shown row as stored now with the person's change put on it: each text taken where
    // its input differs from what the change input showed, the money as the person's edits
    // make it of the stored figures. The stock row gives today's cost and planned price.
    ClsSalesData ChangedSalesRow(const ClsSalesData& stored, const ClsStockData& stock) const;
    // Back to the reference view of GoodsTurn after a change input, its lists read again.
    void EndChangeInput();
    void EnterReturnInput();
    void WriteReturn();
    // Shows the day before or after the one in SalesDayEdit.
    void StepSalesDay(int days);
    void ProcFocusCtrl(QWidget* control);
    void ProcDeFocusCtrl(QWidget* control);
    void PresetShipmentInputs(const ClsStockData& stock);
    // The money of the row: started from a new shipment, a stored row or a return, then fed
    // what the person changes.
    static Tavrel::ShipmentMoney::Rules MoneyRules();
    TMemo* MoneyInput(Tavrel::ShipmentMoney::Figure figure) const;
    // A figure as the window proposes it (the fee and the transfer with their own decimals).
    static UnicodeString ProposedMoneyText(Tavrel::ShipmentMoney::Figure figure, const nsDouble& value);
    // One figure field a money input, feeding the money what the person changes.
    void ConnectMoneyFields();
    Tavrel::FigureField* MoneyField(const QObject* input) const;
    // Takes the money and shows every figure: as proposed, or as a stored row is shown.
    void StartMoney(const Tavrel::ShipmentMoney& money, bool proposed);
    // The person changed a figure: the figures made of it follow and are shown again.
    void MoneyEdited(Tavrel::ShipmentMoney::Figure changed);
    // A money input entered and left: written for editing, then cut to two decimals.
    void ShowMoneyForEditing(TMemo* memo);
    void CutOnLeaving(TMemo* memo);
    void ResetInputs();
    // Its saved place before the window opens, then centred over the main window once the
    // return view has been opened: that placing stays for every later opening.
    void PlaceForOpening();

    QWidget* popupControl_ = nullptr;
    Tavrel::ShipmentMoney money_;
    // The figures the person changed since the money was taken, the last changed last.
    std::vector<Tavrel::ShipmentMoney::Figure> editedFigures_;
    // What change input showed: the row, its inputs as SalesRowFromInputs reads them, and its money.
    ClsSalesData changeShown_;
    ClsSalesData changeInputs_;
    Tavrel::ShipmentMoney changeMoney_;
    std::array<std::unique_ptr<Tavrel::FigureField>, Tavrel::ShipmentMoney::kFigureCount> moneyFields_;
    bool centredOverOwner_ = false;
};

extern TDeliveryForm* DeliveryForm;
