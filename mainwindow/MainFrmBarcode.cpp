// The barcode field: the mode and key buttons, a scan typed into the field (or anywhere in
// the window while the docked form shows a row) and the five commands a scan runs on the
// scanned row.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/ReturnFrm.h"
#include "movements/SelectStockDataFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/KeyRoute.h"
#include "platform/vcl/TickCount.h"

#include <QApplication>

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// Enter runs DoBarCodeEdit, which picks a command from the mode button that is down. The command
// turns the code into a stock record through FindBarCodeRow and hands the record's 品番 to the
// warehousing, delivery, inventory or return form. Characters reach the field directly or through
// FormKeyDown and FormKeyPress, which edit it while another control has the focus.
// BarCodeChangeTick ties edits to the timer that moves the focus back to leftover text after more
// than 3000 ms.
constexpr std::uint32_t kRefocusAfterMs = 3000;

} // namespace

// Fixed settings of one command. Prompt titles the choice dialog when a goods ID matches several
// rows, and Stop is the text handed to RereadRecord.
struct TMainForm::BarCodeCommand {
    const char16_t* Prompt;
    const char16_t* Stop;
    // Whether a row already in the list is appended to the grid when not shown.
    bool AppendHeldRow;
};

void TMainForm::BarWarehousingBtnClick(QObject*)
{
    int mode = -1; // no mode button down: scans do nothing until one is pressed
    if (BarWarehousingBtn->Down())
        mode = 0;
    else if (BarShipmentReturnBtn->Down())
        mode = 1;
    else if (BarInventoryBtn->Down())
        mode = 2;
    else if (BarWareHousingReturnBtn->Down())
        mode = 4;
    else if (BarShipmentBtn->Down())
        mode = 3;
    // The numbers do not follow the button order: shipment is 3 and shipment return is 1.
    // DoBarCodeEdit tests the buttons themselves, not this value.
    RateInf.MODE_BARMODE = mode;
    for (TSpeedButton* button :
         {BarWarehousingBtn, BarShipmentBtn, BarShipmentReturnBtn, BarInventoryBtn, BarWareHousingReturnBtn})
        SetSpeedButtonDisp(button);
}

void TMainForm::BarGoodsTurnBtnClick(QObject*)
{
    // 0 searches by 品番 and 1 by goods ID. BarGoodsIDBtn is not read: whenever BarGoodsTurnBtn is
    // up, goods ID applies, as in FindBarCodeRow.
    RateInf.MODE_BARSRCHKEY = BarGoodsTurnBtn->Down() ? 0 : 1;
    for (TSpeedButton* button : {BarGoodsTurnBtn, BarGoodsIDBtn})
        SetSpeedButtonDisp(button);
}

void TMainForm::BarCodeEditKeyDown(QObject*, Word& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    // A zero key counts as handled, so Enter goes no further once it has started the scan.
    Key = 0;
    DoBarCodeEdit();
}

void TMainForm::BarCodeEditChange(QObject*)
{
    BarCodeChangeTick = vcl::GetTickCount();
}

void TMainForm::BarCodeEditExit(QObject*)
{
    // Text routed in from another control arrives without the field having the focus, so it is not
    // cleared here; BarEditTimerTimer picks it up instead.
    BarCodeEdit->SetText({});
}

void TMainForm::BarEditTimerTimer(QObject*)
{
    // A tick of 0 means no edit yet. After a change at tick 10000, a timer event at 13000 still
    // waits and one at 13001 goes on.
    if (BarCodeChangeTick == 0 || vcl::GetTickCount() - BarCodeChangeTick <= kRefocusAfterMs
        || BarCodeEdit->Text().isEmpty())
        return;
    // The next scan replaces what was left in the field.
    BarCodeEdit->SetFocus();
    BarCodeEdit->selectAll();
}

namespace {

// Keys typed anywhere in the main window go into the barcode field while the docked form
// only shows a row and the focus is in none of the window's own text inputs.
bool RoutesKeysToBarCode(const QWidget* focused, std::initializer_list<const QWidget*> ownInputs)
{
    // Mode 1 is the docked form showing a row. Keys typed in another window, such as a dialog,
    // stay there.
    if (!WarehousingForm || WarehousingForm->ManageMode != 1 || !focused || focused->window() != MainForm)
        return false;
    return std::find(ownInputs.begin(), ownInputs.end(), focused) == ownInputs.end();
}

} // namespace

QWidget* TMainForm::KeyFocus() const
{
    // The control the key was typed into, which may lie in a window of its own (the search
    // dialog); else the application's focus.
    if (QWidget* typedInto = vcl::KeyWidgetInRoute())
        return typedInto;
    return QApplication::focusWidget();
}

void TMainForm::FormKeyDown(QObject*, Word& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        // Escape is handled before the routing test, so it works from any focus. Without a usable
        // cancel button the key is passed on unchanged.
        if (WarehousingForm && WarehousingForm->CancelBtn->Visible() && WarehousingForm->CancelBtn->Enabled()) {
            WarehousingForm->CancelBtn->click();
            Key = 0;
        }
        return;
    }
    // F1 reaches the help through its menu shortcut.
    if ((Shift & (ssAlt | ssCtrl)) != 0 || !RoutesKeysToBarCode(KeyFocus(), {BarCodeEdit, GoodsTurnEdit, TradeNameEdit}))
        return;
    if (Key == VK_BACK) {
        Key = 0;
        const int caret = BarCodeEdit->cursorPosition();
        if (caret > 0) {
            UnicodeString text = BarCodeEdit->Text();
            text.remove(caret - 1, 1);
            BarCodeEdit->SetText(text);
            // Replacing the text moves a Qt line edit's caret to the end, so it is put back. With
            // "4902" and the caret at 2, the 9 goes and the caret ends at 1 in "402".
            BarCodeEdit->setCursorPosition(caret - 1);
        }
    } else if (Key == VK_RETURN) {
        Key = 0;
        DoBarCodeEdit();
    }
}

void TMainForm::FormKeyPress(QObject*, char16_t& Key)
{
    if (!RoutesKeysToBarCode(KeyFocus(), {BarCodeEdit, GoodsTurnEdit, TradeNameEdit}))
        return;
    // Lower case is raised first because the accepted range stops at Z: b becomes B and passes.
    if (Key >= u'a' && Key <= u'z')
        Key = static_cast<char16_t>(Key - u'a' + u'A');
    // Space, control characters and the signs from [ to ` fall outside both ranges and stay with
    // the focused control.
    const bool printable = (Key >= u'!' && Key <= u'Z') || (Key >= u'{' && Key <= u'~');
    if (!printable)
        return;
    // DoBarCodeEdit leaves the old code selected, so the first character of the next scan replaces
    // it and the following ones append.
    if (BarCodeEdit->hasSelectedText())
        BarCodeEdit->del();
    BarCodeEdit->insert(QString(QChar(Key)));
    Key = 0;
}

void TMainForm::DoBarCodeEdit()
{
    // Without a docked form the mode is 0, which blocks nothing. Modes 2, 3 and 4 are work in
    // progress that a scan must not interrupt.
    const int formMode = WarehousingForm ? WarehousingForm->ManageMode : 0;
    const char16_t* busy = formMode == 4 ? u"在庫追加中です。"
                           : formMode == 3 ? u"在庫変更中です。"
                           : formMode == 2 ? u"入庫中です。"
                                           : nullptr;
    if (busy) {
        nsLib::ErrMsgBox(this, busy);
        BarCodeEdit->selectAll();
        return;
    }
    const UnicodeString code = BarCodeEdit->Text().trimmed();
    // Selected before the command runs, so the next scan overwrites this code whichever way the
    // command ends.
    BarCodeEdit->selectAll();
    if (code.isEmpty())
        return;
    // With no folder selected the virtual test is false. Only the warehousing command needs it,
    // since it can start a new entry.
    const ClsStockFolderData* folder = SelectStockFolder.Get();
    if (BarWarehousingBtn->Down())
        static_cast<void>(BarWarehousing(code, folder && !folder->VIRTUAL.isEmpty())); // each says what failed
    else if (BarShipmentBtn->Down())
        static_cast<void>(BarCodeShipment(code));
    else if (BarInventoryBtn->Down())
        static_cast<void>(BarCodeInventry(code));
    else if (BarShipmentReturnBtn->Down())
        static_cast<void>(ShipmentReturn(code));
    else if (BarWareHousingReturnBtn->Down())
        static_cast<void>(BarCodeWareHousingReturn(code));
}

// Returns the record to work on, or null to stop. notFound is set only when a 品番 search fails,
// leaving the caller to report it or start a new entry; other null results need nothing more from
// the caller.
ClsStockData* TMainForm::FindBarCodeRow(const UnicodeString& code, const BarCodeCommand& command, bool& notFound)
{
    notFound = false;
    ClsStockData* record = nullptr;
    if (BarGoodsTurnBtn->Down()) {
        record = Stock.GetStockDataFromGoodsTurn(code);
        bool newlyRead = false;
        // The held list is searched first; on a miss the row is loaded and then looked up again in
        // the list.
        if (!record && Stock.LoadFromGoodTurn(code, true)) {
            record = Stock.GetStockDataFromGoodsTurn(code);
            newlyRead = record != nullptr;
        }
        if (!record) {
            notFound = true;
            return nullptr;
        }
        // A newly read row goes into the grid for every command, a held one only if the command
        // asks for it and it is not displayed. Data rows start at 2, so a smaller result means not
        // shown.
        if (newlyRead || (command.AppendHeldRow && GetRowFromGoodsTurn(code) < 2))
            UpdateGridWarehousing(record);
    } else {
        std::vector<UnicodeString> goodsTurns;
        static_cast<void>(Stock.getGoodTurnsFromGoodsID(code, goodsTurns)); // searches the list held only
        if (goodsTurns.empty()) {
            // Reported here with notFound left false, so FindBarCodeRowOrSay does not add a second
            // message.
            nsLib::ErrMsgBox(this, u"%s[%s]の在庫情報が見つかりません。", DSets[dfGoodsID].GetDispName(), code);
            return nullptr;
        }
        if (goodsTurns.size() == 1) {
            record = Stock.GetStockDataFromGoodsTurn(goodsTurns.front());
        } else {
            if (!SelectStockDataForm)
                return nullptr;
            SelectStockDataForm->TitleLbl->SetCaption(QString::fromUtf16(command.Prompt));
            const ClsStockData* picked = SelectStockDataForm->GetStockDataFromMulti(goodsTurns);
            if (!picked)
                return nullptr;
            // The dialog gives back a const row, so the list's own record is fetched by its 品番.
            record = Stock.GetStockDataFromGoodsTurn(picked->品番);
        }
        if (!record)
            return nullptr;
    }
    // Both search kinds pass through this reread before a command may act on the record.
    if (!RereadRecord(record, QString::fromUtf16(command.Stop)))
        return nullptr;
    // A row found by goods ID is not appended above, so it may have no grid row; the record is
    // returned all the same.
    if (const int row = GetRowFromGoodsTurn(record->品番); row >= 2)
        StockGrid->SetRow(row);
    return record;
}

namespace {

void NotFoundMessage(QWidget* owner, const UnicodeString& code)
{
    nsLib::ErrMsgBox(owner, u"%s[%s]の在庫情報が見つかりません。", DSets[dfGoodsTurn].GetDispName(), code);
}

} // namespace

// For commands where an unknown 品番 is an error. BarWarehousing calls FindBarCodeRow directly
// because there it can begin a new entry.
ClsStockData* TMainForm::FindBarCodeRowOrSay(const UnicodeString& code, const BarCodeCommand& command)
{
    bool notFound = false;
    ClsStockData* record = FindBarCodeRow(code, command, notFound);
    if (notFound)
        NotFoundMessage(this, code);
    return record;
}

void TMainForm::RedrawGridRow(const UnicodeString& goodsTurn)
{
    if (const int row = GetRowFromGoodsTurn(goodsTurn); row >= 2) {
        // The record is looked up again by 品番 instead of reusing a pointer from before the form's
        // work. A row not in the grid is skipped.
        SetRecordOf(row, Stock.GetStockDataFromGoodsTurn(goodsTurn));
        StockGrid->Invalidate();
    }
}

bool TMainForm::BarWarehousing(const UnicodeString& code, bool inVirtualFolder)
{
    static const BarCodeCommand command{u"在庫追加を行う在庫データを選択してください", u"在庫追加を中止します。", true};
    bool notFound = false;
    ClsStockData* record = FindBarCodeRow(code, command, notFound);
    if (notFound) {
        // An unknown 品番 would open a new entry, which is refused in a virtual folder; a known one
        // goes on to the stock addition below.
        if (inVirtualFolder) {
            nsLib::ExcMsgBox(this,
                             u"仮想フォルダ(青色フォルダ)選択中は、%s指定のバーコード取込による入庫操作を行うことは出来ませ"
                             u"ん。\n通常フォルダを選択してから操作してください。",
                             DSets[dfGoodsTurn].GetDispName());
            return false;
        }
        if (!WarehousingForm)
            return false;
        WarehousingForm->CallWarehousingManage();
        WarehousingForm->GoodsTurnEdit->SetText(code);
        // True here means the entry was opened with the code filled in, not that stock was added.
        return true;
    }
    if (!record || !WarehousingForm)
        return false;
    const UnicodeString goodsTurn = record->品番;
    // The docked form shows the row before the command changes its mode; no event loop runs
    // meanwhile, so the next scan cannot start inside this one.
    StockRefTimerTimer(StockRefTimer);
    RedrawGridRow(goodsTurn);
    WarehousingForm->StockAddManagement(goodsTurn, ContinuousCaptureBtn->Down());
    return true;
}

bool TMainForm::BarCodeShipment(const UnicodeString& code)
{
    static const BarCodeCommand command{u"出庫を行う在庫データを選択してください", u"出庫を中止します。", true};
    ClsStockData* record = FindBarCodeRowOrSay(code, command);
    if (!record || !DeliveryForm)
        return false;
    const UnicodeString goodsTurn = record->品番;
    const bool shipped = DeliveryForm->ShipmentManagement(goodsTurn, ContinuousCaptureBtn->Down());
    // The row is redrawn only after a successful shipment, while both return commands redraw
    // whatever the result.
    if (shipped)
        RedrawGridRow(goodsTurn);
    return shipped;
}

bool TMainForm::BarCodeInventry(const UnicodeString&)
{
    static const BarCodeCommand command{u"棚卸を行う在庫データを選択してください", u"棚卸を中止します。", true};
    // The code as the field holds it now.
    const UnicodeString code = BarCodeEdit->Text().trimmed();
    ClsStockData* record = FindBarCodeRowOrSay(code, command);
    if (!record || !InventoryForm)
        return false;
    const UnicodeString goodsTurn = record->品番;
    // Read once so both later tests agree. A 品番 scan refreshes the docked form and redraws the row
    // before the inventory form is called; a goods ID scan redraws it afterwards.
    const bool waited = BarGoodsTurnBtn->Down();
    if (waited)
        StockRefTimerTimer(StockRefTimer);
    if (waited)
        RedrawGridRow(goodsTurn);
    const bool shown = InventoryForm->ShipmentReference(goodsTurn, true);
    if (!waited)
        RedrawGridRow(goodsTurn);
    return shown;
}

bool TMainForm::ShipmentReturn(const UnicodeString& code)
{
    // With false, a held row missing from the grid is not appended, and the redraw below then does
    // nothing for it.
    static const BarCodeCommand command{u"取戻を行う在庫データを選択してください", u"取戻を中止します。", false};
    ClsStockData* record = FindBarCodeRowOrSay(code, command);
    if (!record || !ReturnForm)
        return false;
    const UnicodeString goodsTurn = record->品番;
    const bool shown = ReturnForm->ShipmentReference(goodsTurn, true);
    RedrawGridRow(goodsTurn);
    return shown;
}

bool TMainForm::BarCodeWareHousingReturn(const UnicodeString& code)
{
    static const BarCodeCommand command{u"返品を行う在庫データを選択してください", u"返品を中止します。", false};
    ClsStockData* record = FindBarCodeRowOrSay(code, command);
    if (!record || !DeliveryForm)
        return false;
    const UnicodeString goodsTurn = record->品番;
    // Goods returns also run through the delivery form, but without the continuous capture state
    // that shipments pass.
    const bool returned = DeliveryForm->WareHousingReturn(goodsTurn);
    RedrawGridRow(goodsTurn);
    return returned;
}
