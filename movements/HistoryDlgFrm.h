#pragma once
// The frame of the three history dialogs (stocktaking, take-back, warehousing-history
// reference): a header of four inputs (supplier, quantity, date, person in charge), the
// merged history of one goods number in the movement forms' history grid, and a row of
// buttons whose commit works in two presses. Each dialog adds its entry and commands and
// says where it differs through the few virtual members below.
#include "controls/XnsGridTypes.h"
#include "model/FldDef.h"
#include "model/HeldHistory.h"
#include "model/RowDeletion.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <optional>
#include <vector>

class ClsStockData;
class QSpinBox;
class XnsGrid;
class XnsSrchItemEdit;

class THistoryDlgForm : public TForm {
    Q_OBJECT
public:
    explicit THistoryDlgForm(QWidget* parent = nullptr);

    TPanel* CPanel = nullptr;
    XnsSrchItemEdit* ShipmentNameEdit = nullptr;
    XnsSrchItemEdit* ChargePersonEdit = nullptr;
    // The quantity and the date; each dialog names them as its own (NumberRemainEdit, ...).
    TMemo* QuantityEdit = nullptr;
    TEdit* DateEdit = nullptr;
    TSpeedButton* DayRefBtn = nullptr;
    // The day stepper: its arrows move the date a day forward or back.
    QSpinBox* DateUpDown = nullptr;
    TLabel* ShipmentNameLbl = nullptr;
    TLabel* QuantityLbl = nullptr;
    TLabel* StockingDayLbl = nullptr;
    TLabel* ChargePersonLbl = nullptr;
    TLabel* Label35 = nullptr;
    TLabel* NoShipmentLabel = nullptr;
    XnsGrid* ShipmentGrid = nullptr;
    TButton* CancelBtn = nullptr;

    // 0 before the first opening, 1 reference, 2 input, 3 change (reference dialog).
    int ManageMode = 0;
    UnicodeString GoodsTurn;
    std::vector<DFldStru> HistoryColumns;
    ClsSalesDataList SalesList;
    ClsWarehousingHistoryList WareHistList;
    std::vector<ClsWSHistory> WSHistoryList;
    // What the lists were read from, and the rows this dialog's commits wrote since.
    Tavrel::HeldHistory HeldHistory;
    // The merged row shown in the header; null when the grid is hidden.
    ClsWSHistory* CurrentRow = nullptr;

    // Title row, column map and labels.
    void SetTitlePart();
    // The candidate lists of the person and supplier inputs, from their masters.
    void SetChargePersonList();
    // Reloads the sales and history lists of the goods number (taking in only what this dialog's
    // own commits wrote since, when nothing else changed), merges them and fills the grid.
    void ReloadHistory(const UnicodeString& goodsTurn);
    // Whether the goods number has a record in Stock; empties the quantity and date inputs.
    bool SetControlDataFromDesignatedGoodsTurn(const UnicodeString& goodsTurn);
    // The merged row of the grid's current row; null when the grid shows none.
    ClsWSHistory* SelectedRow() const;
    // Shows a merged row in the header and sets the buttons (each dialog's rules).
    virtual bool DispShipmentData(ClsWSHistory* row) = 0;

    // Input states.
    void InputImpossibleControl(QWidget* control);
    void MakePossibleInputControl(QWidget* control, bool clear);

    // Events.
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void GoodsTurnEditEnter(QObject* Sender);
    void GoodsTurnEditExit(QObject* Sender);
    void GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void AmendmentDateFormEditExit(QObject* Sender);
    void SalesDayBtnClick(QObject* Sender);
    // The stepper moved by delta: the date a day forward (above 0) or back.
    void DateUpDownChangingEx(int delta);
    virtual void ShipmentGridClick(QObject* Sender) = 0;
    void ShipmentGridCellAttr(QObject* Sender, int ARow, int ACol, TColor& BackColor, int& FontNumber, StrPosX& PosX,
                              StrPosY& PosY);
    void ShipmentGridSort(QObject* Sender, int Row1, int Row2, int& iSort);
    void ShipmentGridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

protected:
    // The dialog's commit button and what it does (F2 presses it).
    virtual TButton* CommitButton() const = 0;
    // How the grid differs in this dialog.
    virtual Tavrel::HistoryGridStyle GridStyle() const = 0;
    // The 在庫数 the totals row shows; none for an empty cell.
    virtual std::optional<nsDouble> TotalsStockCount() const = 0;
    // Captions of the quantity and date labels.
    virtual UnicodeString QuantityCaption() const = 0;
    virtual UnicodeString DateCaption() const = 0;
    // Typed characters.
    virtual void QuantityKeyPress(char16_t& key) const = 0;
    virtual void DateKeyPress(char16_t& key) const;
    virtual void NameKeyPress(char16_t& key) const;
    // Leaving the quantity input; entering it rewrites the figure without separators.
    virtual void QuantityExit();
    virtual UnicodeString QuantityForEditing(const UnicodeString& text) const;
    // Whether entering a header input colours it (the reference dialog: date and quantity only).
    virtual bool TakesFocusColour(const QWidget* control) const;

    // The inputs of the header with the calendar button and the stepper.
    std::vector<QWidget*> HeaderInputs() const;
    // Runs the focused input's exit rule, as leaving it would; false when it refused the text.
    bool ExitFocusedInput();
    // Every control the reset at creation and close makes usable and empty again.
    virtual std::vector<QWidget*> AllControls() const;
    // Places the commit and history-cancel buttons (bottom row, from the left).
    TButton* BottomButton(int index, const UnicodeString& caption, const char* name);
    // Runs a commit's or a history cancel's writes on the stock record of the goods number as
    // the file holds it now (so that another copy's changes survive and a retry never
    // adjusts twice), all in one movement commit. writes names what failed in failure. On
    // any failure nothing is stored, the lists are read again and the failure is shown
    // (readFailure when the record is gone). True when stored. wrote, asked once the commit
    // went through, names every history row the writes changed (none, or no wrote: the history
    // is read whole after them).
    using WrittenRows = std::function<std::vector<Tavrel::HeldHistory::Written>()>;
    bool WriteHistory(const UnicodeString& readFailure,
                      const std::function<bool(ClsStockData& record, UnicodeString& failure)>& writes,
                      const WrittenRows& wrote = {});
    // Inside WriteHistory's writes, after a history row's deletion: whether it went. A row
    // another copy deleted first names the re-read message in failure (the item was just read),
    // a failed one failedText; the rollback reads the history again.
    static bool RowDeleted(Tavrel::RowDeletion deletion, UnicodeString& failure, const UnicodeString& failedText);
    // The stock record of the goods number in Stock; null when none.
    ClsStockData* GoodsTurnStock() const;
    // A whole number as the grid reads 粗利: separators ignored, at most 32 characters,
    // digits with an optional leading "-"; none for any other text.
    static std::optional<long long> WholeNumber(const UnicodeString& text);
    // Shows the main window's selected row again (and refreshes its grid row when asked).
    static void TellMainWindow(bool refreshRow);
    // Runs work (a redisplay that refills the grid) with the grid's own click event suspended.
    void WithoutGridClick(const std::function<void()>& work);

    void ProcFocusCtrl(QWidget* control);
    void ProcDeFocusCtrl(QWidget* control);

private:
    void BuildFrame();
    int stepperValue_ = 0;
};
