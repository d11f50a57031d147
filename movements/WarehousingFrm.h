#pragma once
// The stock detail and warehousing form, docked below the stock list. Its mode is the main
// window's edit state: 0 nothing shown, 1 reference, 2 warehousing of new stock, 3 stock
// change, 4 stock add. One set of inputs serves every mode; the mode decides which of them
// are open, which buttons work and what a commit writes.
#include "controls/XnsGridTypes.h"
#include "model/FldDef.h"
#include "model/PurchaseFigures.h"
#include "model/RowDeletion.h"
#include "model/SalesData.h"
#include "model/StockData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"
#include "model/masters/GoodsMaster.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Forms.h"

#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QAction;
class QTreeWidget;
class TButton;
class TDispPhotoThread;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
class TSpeedButton;
class XnsGrid;
class XnsSrchItemEdit;
namespace Tavrel {
class FigureField;
class TPhotoSlots;
}

class TWarehousingForm : public TForm {
    Q_OBJECT
public:
    explicit TWarehousingForm(QWidget* parent = nullptr);
    ~TWarehousingForm() override;

    // 0 nothing shown, 1 reference, 2 warehousing of new stock, 3 stock change, 4 stock add.
    int ManageMode = 0;
    // The shown record, an element of Stock (not owned); null when nothing is shown and
    // when the list let go of the record (read again, cleared, or the record erased).
    ClsStockData* CurrentStock = nullptr;
    UnicodeString CurrentGoodsTurn;
    // Set by a continuous stock add: the add commits without a question.
    bool ContinuousAdd = false;
    // The history grid's column definitions by grid column (column 0 stays empty).
    std::vector<DFldStru> HistoryColumns;
    // The records the last commit wrote.
    std::vector<ClsStockData> LastWarehousedList;
    // Every warehousing-history row the form writes is appended here; the history grid
    // loads it with the shown goods number's rows.
    ClsWarehousingHistoryList WarehousingHistory;
    // The shown goods number's shipment-side rows and both sides merged in date order with
    // the running stock count; each data row of the history grid stands for one merged row.
    ClsSalesDataList SalesHistory;
    std::vector<ClsWSHistory> MergedHistory;
    // The stored references of the three photo slots.
    std::array<UnicodeString, 3> PhotoPaths;

    // ---- panels
    TPanel* CPanel = nullptr;
    TPanel* LPanel = nullptr;
    TPanel* RPanel = nullptr;

    // ---- inputs (component names as the input-target table knows them)
    TEdit* GoodsTurnEdit = nullptr;
    XnsSrchItemEdit* GoodsIDEdit = nullptr;
    XnsSrchItemEdit* TradeNameEdit = nullptr;
    TMemo* ProductsMemo = nullptr;
    TEdit* NoteEdit = nullptr;
    TEdit* URLEdit = nullptr;
    TEdit* ExStr1Edit = nullptr;
    TEdit* ExStr2Edit = nullptr;
    TEdit* ExStr3Edit = nullptr;
    TEdit* ExStr4Edit = nullptr;
    XnsSrchItemEdit* ChargePersonEdit = nullptr;
    XnsSrchItemEdit* StockPlaceEdit = nullptr;
    XnsSrchItemEdit* SupplierEdit = nullptr;
    XnsSrchItemEdit* UnitEdit = nullptr;
    TMemo* StockingFeeEdit = nullptr;
    TMemo* StockingTaxEdit = nullptr;
    TMemo* ProcessCostEdit = nullptr;
    TMemo* DiscrimDocFeeEdit = nullptr;
    TMemo* CostEdit = nullptr;
    TMemo* PlannedPriceEdit = nullptr;
    TMemo* NStockEdit = nullptr;
    TMemo* StockNumEdit = nullptr;
    TMemo* StockMoneyEdit = nullptr;
    TMemo* OPEdit = nullptr;
    TMemo* OQEdit = nullptr;
    TEdit* StockingDayEdit = nullptr;
    TEdit* FirstStockingDayEdit = nullptr;
    // The components of a set goods: caption 子品番, then 商品名 and 個数.
    QTreeWidget* SetListView = nullptr;

    // ---- labels named after the stock-list columns
    TLabel* GoodsTurnLbl = nullptr;
    TLabel* GoodsIDLbl = nullptr;
    TLabel* TradeNameLbl = nullptr;
    TLabel* PrdExplanLbl = nullptr;
    TLabel* StockingNumLbl = nullptr;
    TLabel* SupplierLbl = nullptr;
    TLabel* OPLbl = nullptr;
    TLabel* OQLbl = nullptr;
    TLabel* NumberRemainLbl = nullptr;
    TLabel* StockingFeeLbl = nullptr;
    TLabel* StockingTaxLbl = nullptr;
    TLabel* ProcessCostLbl = nullptr;
    TLabel* DiscrimDocLbl = nullptr;
    TLabel* CostLbl = nullptr;
    TLabel* PlannedPriceLbl = nullptr;
    TLabel* StockingDayLbl = nullptr;
    TLabel* FirstStockingDayLbl = nullptr;
    TLabel* StockMoneyLbl = nullptr;
    TLabel* URLLabel = nullptr;
    TLabel* NoteLbl = nullptr;
    TLabel* ExStr1Lbl = nullptr;
    TLabel* ExStr2Lbl = nullptr;
    TLabel* ExStr3Lbl = nullptr;
    TLabel* ExStr4Lbl = nullptr;
    TLabel* StockPlaceLbl = nullptr;
    TLabel* ChargePersonLbl = nullptr;

    // ---- photo slots (movements/WarehousingFrmPhotos.cpp, the thread in WarehousingPhotoThread.cpp)
    Tavrel::TPhotoSlots* PhotoSlots = nullptr; // showing PhotoPaths
    QMenu* PhotoPopupMenu = nullptr;
    QAction* PhotoSettingMenu = nullptr;   // 商品画像/動画設定
    QAction* ImagePathCopyMenu = nullptr;  // 画像ファイルパスのコピー
    QAction* ReleaseImageMenu = nullptr;   // 画像の解除
    QAction* ViewActualSizeMenu = nullptr; // 写真を原寸大で見る
    QAction* View640Menu = nullptr;
    QAction* View800Menu = nullptr;
    QAction* View1024Menu = nullptr;
    QMenu* MoviePopupMenu = nullptr;
    QAction* MovieSettingMenu = nullptr;   // 商品画像/動画設定
    QAction* MoviePathCopyMenu = nullptr;  // 動画ファイルパスのコピー
    QAction* ReleaseMovieMenu = nullptr;   // 動画の解除
    QAction* ViewMovieMenu = nullptr;      // 動画を原寸大で見る
    // Runs from the form's show to its close.
    std::unique_ptr<TDispPhotoThread> pPhotoThread;

    // Puts a stored file (a reference under the image folders) into a slot, or empties it.
    void PhotographIntake(int slot, const UnicodeString& relativePath);
    void PhotographRelease(int slot);
    // Asks the thread to show the slots of the main list's selected row.
    void DispPhoto();
    // The thread's step for one slot, and its parts.
    void DispPhotoUnit(int slot, const UnicodeString& relativePath);
    void errMovie(int slot);
    void ShowUnshownPhoto(int slot, const UnicodeString& relativePath);
    // Opens the movie into the slot's player; the thread shows it, mutes it and plays it.
    void OpenMovie(int slot, const UnicodeString& fullPath);
    void CloseMovie(int slot);
    // Closes the movies of all three slots, so that no movie file stays open.
    void CloseMovies();
    void PhotoImageClick(int slot);
    void PhotoActualSizeDblClick(int slot);
    void PhotoImageMouseDown(int slot, const QPoint& globalPos);
    void PhotoPopupMenuPopup();
    void MoviePopupMenuPopup();
    void StockImageSettingMenuClick();
    void ImagePathCopyMenuClick();
    void ReleaseImageMenuClick();
    // Shows the slot's picture in the viewer, within `box` (an invalid size: as it is).
    void ViewImageMenuClick(const QSize& box);
    void ViewMovieMenuClick();
    // The size a picture is shown at within a box: unchanged when it fits, else scaled by
    // the one factor that brings both sides within the box.
    static QSize ViewBoxSize(const QSize& picture, const QSize& box);
    // The slot the last slot menu was opened on.
    int PopupSlot() const;

    // ---- buttons
    TButton* WarehousingManagementBtn = nullptr; // 入庫
    TButton* ChangeStockBtn = nullptr;           // 在庫変更
    TButton* AddStockBtn = nullptr;              // 在庫追加
    TButton* CancelBtn = nullptr;
    TButton* NextRefBtn = nullptr;
    TButton* PrevRefBtn = nullptr;
    TButton* NextGoodsTurnBtn = nullptr;
    TButton* PrevGoodsTurnBtn = nullptr;
    TButton* GoodsMasterRefBtn = nullptr;
    TButton* URLJumpBtn = nullptr;
    TButton* ShipmentBtn = nullptr;
    TButton* ShipmentReferenceBtn = nullptr;
    TButton* ShipmentReturnSubBtn = nullptr;
    TButton* ShipmentReturnBtn = nullptr;
    TButton* DiagramBtn = nullptr;
    TButton* AddSetBtn = nullptr;
    TButton* ModifySetBtn = nullptr;
    TButton* DeleteSetBtn = nullptr;
    TButton* StockingDayNextBtn = nullptr;
    TButton* StockingDayPrevBtn = nullptr;
    TSpeedButton* StockingDayRefBtn = nullptr;
    TButton* FirstStockingDayNextBtn = nullptr;
    TButton* FirstStockingDayPrevBtn = nullptr;
    TSpeedButton* FirstStockingDayRefBtn = nullptr;

    // ---- history grid and timers
    XnsGrid* ShipmentGrid = nullptr;
    TLabel* NoHistoryLabel = nullptr; // under the grid, uncovered while it is hidden
    QTimer BarTimer;        // goods-ID candidates, 500 ms after the last change
    QTimer HistoryRefTimer; // the history grid, 500 ms after a row is shown
    QTimer EditSelTimer;    // selects the text of an edit just entered, 100 ms later

    // ---- menus
    QMenu* EditPopupMenu = nullptr;
    QAction* UndoMenuItem = nullptr;
    QAction* CutMenuItem = nullptr;
    QAction* CopyMenuItem = nullptr;
    QAction* PasteMenuItem = nullptr;
    QAction* SelectAllMenuItem = nullptr;
    QAction* InputTargetMenu = nullptr;
    QMenu* UtiPopupMenu = nullptr;
    QAction* UDelMenu = nullptr;
    // The corrections of a history row, one item per kind in this order: 入庫取消, 取戻取消,
    // 棚卸取消, 合成取消, 還元取消 on a warehousing-side row; 出庫取消, 返品取消, 分解取消,
    // 部品取消 and the bill on a shipment-side row.
    QMenu* WHistPopupMenu = nullptr;
    std::array<QAction*, 5> WHistMenuItems{};
    QMenu* ShipmentHistPopupMenu = nullptr;
    std::array<QAction*, 4> ShipmentHistMenuItems{};
    QAction* BillMenu = nullptr;

    // ---- life
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);

    // ---- modes
    void StockReferenceManagement(const UnicodeString& goodsTurn);
    // Outside mode 2 enters warehousing of new stock; in mode 2 commits it.
    void CallWarehousingManage();
    void StockChangeManagement(const UnicodeString& goodsTurn);
    void StockAddManagement(const UnicodeString& goodsTurn, bool continuous);
    // In reference mode the dispatch of 在庫追加 and 在庫変更; in the input modes the commit
    // the sender names.
    void WarehousingBtnClick(QObject* Sender);
    void WarehousingManagementBtnClick(QObject* Sender);
    void SetTitlePart();
    void MakePossibleAllInputControl();

    // ---- showing a row
    bool SetControlDataFromDesignatedGoodsTurn(const UnicodeString& goodsTurn);
    bool SetControlDataFromDesignatedGoodsTurn(const ClsStockData& record);
    void UndispStockInf();
    void MoveRefBtnClick(QObject* Sender);
    void NextGoodsTurnBtnClick(QObject* Sender);
    void PrevGoodsTurnBtnClick(QObject* Sender);
    void GoodsMasterRefBtnClick(QObject* Sender);
    void URLBtnClick(QObject* Sender);
    // Ends a running input; the main window presses it before a command of its own.
    void CancelBtnClick(QObject* Sender);

    // ---- goods-ID look-up
    void GoodsIDEditChange(QObject* Sender);
    void BarTimerTimer();
    void GoodsIDEditKeyPress(QObject* Sender, char16_t& Key);
    void GoodsIDEditSetEditTextFromList(QObject* Sender, UnicodeString& SettingText);
    void GoodsIDEditAfterEditTextFromList(QObject* Sender, UnicodeString& SettingText, void* Object);
    void SetStockDataFromGoodsID();

    // ---- money fields: the person changed the value of a figure (the price, tax, expenses or
    // quantity bought; the cost)
    void StockingFeeEditChange(QObject* Sender);
    void CostEditChange(QObject* Sender);

    // ---- input mechanics
    void SetStockPlaceList();
    void SetMasterData();
    void SetFirstFocus(QWidget* control);
    void InputImpossibleControl(QWidget* control);
    void MakeImpossibleAllNoInputTargetControl();
    void MakePossibleInputControl(QWidget* control, bool clear);
    void InputRelatedMoneyKeyPress(QObject* Sender, char16_t& Key);
    void InputRelatedDateKeyPress(QObject* Sender, char16_t& Key);
    void GoodsTurnEditKeyPress(QObject* Sender, char16_t& Key);
    void TradeNameEditKeyPress(QObject* Sender, char16_t& Key);
    void DecimalPointModificationMoneyExit(QObject* Sender);
    void IntegerEditExit(QObject* Sender);
    // False when the date did not convert (the box was shown and the field emptied).
    bool AmendmentDateFormEditExit(QObject* Sender);
    void GoodsTurnEditEnter(QObject* Sender);
    void GoodsTurnEditExit(QObject* Sender);
    void GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void ShipmentDitailEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void EditSelTimerTimer();
    void EditPopupMenuPopup(QWidget* control);
    void InputTargetMenuClick();
    void TradeNameEditMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The right click on a remembered trade name: remembers it and opens UtiPopupMenu.
    void TradeNameCandidatePopup(const UnicodeString& candidate, const QPoint& at);
    void UDelMenuClick();
    void StockingDayNextBtn_Click(QObject* Sender);
    void StockingDayPrevBtn_Click(QObject* Sender);
    void FirstStockingDayNextBtnClick(QObject* Sender);
    void FirstStockingDayPrevBtnClick(QObject* Sender);
    void StockingDayRefBtnClick(QObject* Sender);
    void FirstStockingDayRefBtnClick(QObject* Sender);

    // ---- stock add and stock change
    // The writes of a stock add: the history row, the purchase date and the sums; true on
    // success. Runs inside the commit's transaction.
    bool AddStockProc(ClsStockData* record, double quantity, bool composed);

    // ---- set goods
    void AddSetBtnClick(QObject* Sender);
    void ModifySetBtnClick(QObject* Sender);
    void DeleteSetBtnClick(QObject* Sender);
    void DiagramBtnClick(QObject* Sender);
    // Asks, before any write begins, whether to go on for each component of the set list whose
    // stock shipping `multiplier` sets would take below zero. False after a No. The components
    // the person let go below zero are remembered for the commit (setShortagesAgreed_).
    bool ConfirmSetShortages(double multiplier);
    // A set composed from stock takes its components' stock value out of them: when 原価 is
    // left empty, it gets their cost for one set (each count times its 原価; components
    // without a cost add nothing, and none with one leaves 原価 empty), so that the stock
    // value stays where it was.
    void ProposeComponentsCost();
    // Calls each with every component of the set list that can be read: its count (0 when
    // unset) and its stock row, its sums loaded. Stops at a false answer and gives it.
    bool EachSetComponent(const std::function<bool(double count, const ClsStockData& component)>& each);
    // The record's set flag and components as SetListView holds them (no list: no set).
    void SetListComponents(ClsStockData& record) const;
    // Rebuilds the record's components from SetListView and checks each exists; with ship,
    // ships each component times the multiplier. One transaction (a savepoint inside the
    // caller's); false, after its message, when a component is missing, refused or not
    // shipped. A component the counts as stored now take below zero, though the person was
    // not asked about it, is refused with setShortageMoved_ set: the caller asks again.
    bool AddSetCellGoodsTurn(ClsStockData& record, double multiplier, bool ship);
    // One component shipped out of stock as a component row; true on success.
    bool ShipmentParts(const UnicodeString& goodsTurn, double quantity);
    // Warehousing of a new set goods by collecting existing stock of its components.
    void WarehousingSets();

    // ---- division of set goods
    // Divides count pieces of the set (a count below 1 is asked); true when written.
    bool DivideStock(const UnicodeString& goodsTurn, double count);
    // One component taken back into stock; true on success.
    bool DivideAddStock(const UnicodeString& goodsTurn, double quantity);
    // The set shipped out of stock as a division row; true on success.
    bool ShipmentDivideStock(const UnicodeString& goodsTurn, double quantity);

    // ---- movement buttons: the main window's commands
    void ShipmentBtnClick(QObject* Sender);
    void ShipmentReferenceBtnClick(QObject* Sender);
    void ShipmentReturnSubBtnClick(QObject* Sender);
    void ShipmentReturnBtnClick(QObject* Sender);

    // ---- history grid
    // Loads the history of the list's selected row and shows it.
    void HistoryRefTimerTimer();
    void ShipmentGridClick(QObject* Sender);
    void ShipmentGridCellAttr(QObject* Sender, int ARow, int ACol, TColor& BackColor, int& FontNumber, StrPosX& PosX,
                              StrPosY& PosY);
    void ShipmentGridSort(QObject* Sender, int Row1, int Row2, int& iSort);
    void ShipmentGridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void WHistPopupMenuPopup();
    void ShipmentHistPopupMenuPopup();

    // ---- history corrections of the selected history row
    void ShipmentCancelMenuClick();
    void cancelPartsCancellationClick();
    void CancelDivideMenuClick();
    void BillMenuClick();
    void DeleteWHistMenuClick();
    void cancelReductionMenuClick();
    void CancelSynthesisMenuClick();

protected:
    // Tab in the note field is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The commits of stock change and stock add.
    virtual void CommitStockChange();
    virtual void CommitStockAdd();

private:
    enum class StoreResult { Stored, NumberTaken, Failed };

    struct InputControl {
        QWidget* widget;
        int tag; // 0: subject to the input-target table
    };

    void BuildControls();
    void BuildMenus();
    void BuildHistoryMenus();
    template <class Control>
    Control* AddInput(QWidget* parent, const char* name, int left, int top, int width, int tag = 0);
    // Warehousing of new stock: validations, question, writes; the history row of the kind
    // given (a set composed by collecting its components, or a plain warehousing).
    void CommitNewStock(std::int32_t kind = whWarehousing);
    static void FocusStockGrid();
    // The figure a number field stands for: the value the program gave it (a stored figure may
    // hold more decimals than the field shows), or the one the person's input gave it.
    nsDouble NumberOf(const TMemo* memo) const;
    // The validations of new stock, a stock add and a stock change, in their order; each
    // refusal shows its box and puts the focus where the input is missing.
    enum class StockInput { New, Add, Change };
    bool ValidateStockInput(UnicodeString& goodsTurn, StockInput input);
    // The steps before a stock add or change writes: the inputs checked, the person asked and
    // a stock count below 0 confirmed; the goods number typed, or none when the write stops.
    std::optional<UnicodeString> ConfirmStockInput(StockInput input);
    // The inputs shared by stock add and stock change copied into a record.
    void CopyInputsInto(ClsStockData& record, const UnicodeString& goodsTurn) const;
    // The goods master's columns as the inputs hold them now.
    typGoodsMasterData GoodsMasterInputs() const;
    // With the option that updates the goods master: the master row of the goods ID takes what
    // the person changed of its columns since the form showed them, in the commit's transaction.
    // The stock stays written when the master row cannot be.
    void SaveGoodsMasterChanges() const;
    // Ships one row out of stock: a component row or a division row.
    bool ShipOutOfStock(const UnicodeString& goodsTurn, double quantity, std::int32_t kind);
    // After the message that another copy deleted the goods number's row (or moved it into the
    // trash) since the form showed it: the main list drops the row, and the form ends its
    // command showing the row the list then selects, or nothing.
    void DropGoneRow(const UnicodeString& goodsTurn);
    // Error box of a failed check before a commit's transaction.
    void ShowFailure(const UnicodeString& text);
    // A step inside a commit's transaction that failed: its text and the reason it met are
    // kept (the first one noted), since no box may wait while the transaction holds the file.
    void NoteFailure(const UnicodeString& text);
    // After a commit that failed, its transaction ended: the box of the failure a step noted,
    // or `otherwise` when none did.
    void ShowNotedFailure(const UnicodeString& otherwise);
    // Inside a correction's commit: whether the item and the warehousing row (none for an
    // empty ID) the grid showed are still stored. Gone, the re-read message is noted; not
    // read, `unread` is.
    bool CorrectedRowsStored(const UnicodeString& goodsTurn, const UnicodeString& warehousingID,
                             const UnicodeString& unread);
    // Inside a commit: the re-read message of a history row another copy cancelled is noted.
    void NoteHistoryRowGone();
    // After a commit that refused an item another copy moved into the trash since this copy
    // read it (none when goodsTurn is empty): its words, and the list drops it.
    void NoteTrashedItem(const UnicodeString& goodsTurn);
    // Inside a correction's commit, after its history row's deletion: whether it went. A row
    // another copy deleted first notes the re-read message; a failure notes `failure`.
    bool RowDeleted(Tavrel::RowDeletion deletion, const UnicodeString& failure);
    // The corrections of a history row, their common road.
    enum class ShipmentSideCorrection { Cancel, Parts, Divide };
    void DeleteShipmentSideRow(ShipmentSideCorrection which);
    void DeleteWarehousingSideRow(bool reduction);
    // The sums of the goods number's stock row, read again from the file, rewritten after a
    // history row went, in the caller's transaction: false after the message when the row
    // is gone (notFound, with the goods number) or cannot be written.
    bool RewriteSummaryOf(const UnicodeString& goodsTurn, const UnicodeString& notFound);
    // The shown goods number's history read and shown at once.
    void ReloadHistoryNow();
    // The corrected row shown in the form and in the main window's list.
    void ShowCorrectedStock(const UnicodeString& goodsTurn);
    // The list's selected row shown as the list now holds it, by the road a selection of the
    // row takes: the form filled from its record, its history loaded again, the list's row and
    // its totals drawn again.
    void ShowSelectedRowAgain();
    // The selected history row when the form shows a row in reference mode with its grid.
    const ClsWSHistory* CorrectableRow() const;
    StoreResult StoreNewStock(ClsStockData& record, ClsWarehousingHistory& history);
    // The writes of a new stock, inside the commit's transaction; result is set when the
    // goods number turns out to be taken.
    bool WriteNewStock(ClsStockData& record, ClsWarehousingHistory& history, StoreResult& result);
    // Runs the exit rule of the focused input as leaving it would; false when a date in it
    // was refused.
    bool ApplyFocusedExitRule();
    void SetPanelColor(TColor color);
    void SetReadOnlyInputs(std::initializer_list<QWidget*> controls);
    void SetButtonsEnabled(std::initializer_list<QWidget*> buttons, bool enabled);
    void SetButtonsVisible(std::initializer_list<QWidget*> buttons, bool visible);
    void LoadRememberedTradeNames();
    void EmptyPhotoSlots();
    void BuildPhotoSlots();
    void RequestPhotos(const std::array<UnicodeString, 3>& paths);
    // A goods master's reference taken into a slot: shown at once (emptied for none), and
    // kept by a round of the photo thread still to come.
    void TakeGoodsMasterPhoto(int slot, const UnicodeString& relativePath);
    void StartPhotoThread();
    void StopPhotoThread();
    void StepDate(TEdit* edit, int days);
    void ShowCalendarOn(TEdit* edit);
    void ShowFirstStockingDayControls(bool visible);
    void FillFromRecord(const ClsStockData& record);
    void FindGoodsIDCandidates();
    bool IsInputControl(const QWidget* widget) const;
    bool IsEditable(const QWidget* widget) const;

    std::vector<InputControl> inputs_;
    QWidget* selectTarget_ = nullptr;   // the edit EditSelTimer selects
    QWidget* popupControl_ = nullptr;   // the control EditPopupMenu was opened on
    XnsSrchItemEdit* RefListEdit = nullptr;
    UnicodeString RefListText;
    // The number fields: each one's figure field, the purchase figure it shows (none for the
    // quantity bought, the reorder figures and the planned price), and the text and value the
    // fill of the shown row gave it, while a stored row is shown.
    struct NumberInput {
        TMemo* memo = nullptr;
        std::optional<Tavrel::PurchaseFigures::Figure> figure;
        bool quantity = false; // two decimals whatever the accuracy
        std::unique_ptr<Tavrel::FigureField> field;
        std::optional<nsDouble> filled;
        UnicodeString filledText;
    };
    std::vector<NumberInput> numbers_;
    Tavrel::PurchaseFigures figures_;
    void BuildFigureInputs();
    const NumberInput* NumberInputOf(const QObject* memo) const;
    NumberInput* NumberInputOf(const QObject* memo);
    // A figure's value given (typed, or copied at the person's asking): the rules run on
    // today's options and the fields show what they give.
    void SetFigure(Tavrel::PurchaseFigures::Figure figure, const nsDouble& value);
    // Writes every figure the rules changed into its field.
    void ShowFigures();
    UnicodeString FigureText(const NumberInput& input, const nsDouble& value) const;
    // Entering and leaving a number field: the value written for editing, then in its format,
    // a typed value cut to its decimals.
    void EnterFigure(TMemo* memo);
    void LeaveFigure(QObject* Sender);
    // The fill of a stored row writes a figure, which stands as stored.
    void FillFigure(TMemo* memo, const nsDouble& stored);
    void ForgetShownRow();
    // New stock: the figures start empty, with the count shown, and follow today's rules.
    void StartNewFigures();
    bool holdGoodsIDChanges_ = false;   // filling a stock-change row starts no look-up
    // The inputs and components of a stock change as the fill showed them: the commit takes
    // only what the person changed since, onto the row as stored then.
    ClsStockData changeShown_;
    // The goods master's columns as the form showed them: emptied for new stock, the row's for a
    // stock change or add, and what a goods-ID look-up put into the inputs. A commit writes into
    // the master only what the person changed since.
    typGoodsMasterData masterShown_;
    std::array<UnicodeString, 3> requestedPhotos_; // the paths of the last request
    // The failure a step of the running commit noted, shown once its transaction ended.
    struct NotedFailure {
        UnicodeString text;
        QString reason;
        // The goods number whose stock row another copy deleted or moved into the trash: the
        // list drops it once the words are shown.
        UnicodeString goneItem;
        // Another copy cancelled the history row first: the rollback read the item's lists
        // again, and the form and the list show it as stored once the words are shown.
        bool historyGone = false;
    };
    std::optional<NotedFailure> notedFailure_;
    // The components whose going below zero the person agreed to at the last shortage
    // questions, and whether a commit found another one short under the lock.
    std::vector<UnicodeString> setShortagesAgreed_;
    bool setShortageMoved_ = false;
    // The reasons the running commit's failure box names: begun with the commit for the boxes
    // of its checks, and again just before its writes, so that a write's box never names what
    // the checks or a window behind the questions met.
    vcl::FailureWatch failureWatch_;
    // Lets go of CurrentStock before the list frees it: the main window may read the list
    // again while this form is open in any mode, or hidden with its content kept.
    ClsStockDataList::Viewer stockViewer_;
};

extern TWarehousingForm* WarehousingForm;
