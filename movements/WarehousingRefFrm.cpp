// The warehousing-history reference dialog: a warehousing row changed, a warehousing or
// reduction row deleted with 仕入個数 following, a composition row deleted with the set's
// figures recomputed. Each write goes with the stock record as the file holds it and its
// summary columns, all or nothing.
#include "movements/WarehousingRefFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/SerialNumber.h"
#include "model/StockData.h"
#include "model/StockRowGone.h"
#include "model/StockSummary.h"
#include "controls/WindowPos.h"
#include "model/StrToHan.h"
#include "movements/DeliveryFrmText.h"
#include "movements/InputControlState.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"

#include <QSpinBox>

#include <algorithm>

// Shows the movements of one goods number and lets the person correct or delete the incoming ones.
// ShipmentReference loads the history and opens the dialog, and DispShipmentData fills the inputs
// and enables the buttons that fit the selected row. ManageMode steers the rest: 1 is viewing, 3
// is a change in progress, and the change button, the cancel button and a grid click act
// differently in each. Every write checks the selected row again, asks the person and runs as a
// callback given to WriteHistory, which gets false and a failure text when a step fails. After a
// successful write the history is loaded anew.
TWarehousingRefForm* WarehousingRefForm = nullptr;

namespace {


// Lets the sums below treat an unset figure as 0; callers first check whether all operands are
// unset, because this result can no longer tell unset from zero.
double ZeroIfUnset(const nsDouble& value)
{
    return value.IsNull() ? 0.0 : value.value;
}

} // namespace

using Tavrel::HistoryName;

TWarehousingRefForm::TWarehousingRefForm(QWidget* parent) : THistoryDlgForm(parent)
{
    setObjectName(QStringLiteral("WarehousingRefForm"));
    SetCaption(QStringLiteral("入庫参照"));
    SalesNumberEdit->setObjectName(QStringLiteral("SalesNumberEdit"));
    SalesDayEdit->setObjectName(QStringLiteral("SalesDayEdit"));
    SalesDayRefBtn->setObjectName(QStringLiteral("SalesDayRefBtn"));
    NumberDeliveryLbl->setObjectName(QStringLiteral("NumberDeliveryLbl"));
    Label1 = vcl::Place<TLabel>(CPanel, {10, 66, 0, 0},
                                QStringLiteral("変更したい入庫情報を「 現在の入出庫情報」から】選択して「入庫変更」、「入庫履歴削除」、"
                                               "「還元履歴削除」のいずれかをクリックしてください。"));
    Label1->setObjectName(QStringLiteral("Label1"));
    // Two lines: the instruction is wider than the dialog.
    Label1->SetAutoSize(false);
    Label1->SetWordWrap(true);
    Label1->setGeometry(10, 62, 760, 32);
    MesLabel = vcl::Place<TLabel>(this, {120, 100, 0, 0},
                                  QStringLiteral("「仕入先」などの変更情報を入力して「入庫変更」で確定します。止める場合は「ｷｬﾝｾﾙ」をクリックします。"));
    MesLabel->setObjectName(QStringLiteral("MesLabel"));
    MesLabel->SetFont(vcl::PixelFont(MesLabel->font().family(), 12, clRed));
    MesLabel->setVisible(false);
    ShipmentChangeBtn = BottomButton(0, QStringLiteral("入庫変更"), "ShipmentChangeBtn");
    ShipmentCancelBtn = BottomButton(1, QStringLiteral("入庫履歴削除"), "ShipmentCancelBtn");
    cancelReductionBtn = BottomButton(2, QStringLiteral("還元履歴削除"), "cancelReductionBtn");
    cancelSynthesisBtn = BottomButton(3, QStringLiteral("合成履歴削除"), "cancelSynthesisBtn");
    showAfterTimer = new TTimer(this);
    showAfterTimer->SetEnabled(false);
    // Used as a one-shot: FormShow switches it on and its first tick switches it off, so the
    // window is placed just after the show handler has returned.
    showAfterTimer->SetInterval(1);
    showAfterTimer->OnTimer = [this](QObject* s) { showAfterTimerTimer(s); };
    ShipmentChangeBtn->OnClick = [this](QObject* s) { ShipmentChangeBtnClick(s); };
    ShipmentCancelBtn->OnClick = [this](QObject* s) { ShipmentCancelBtnClick(s); };
    // Shares the handler of the warehousing delete button; the handler compares Sender with
    // cancelReductionBtn to tell the two apart.
    cancelReductionBtn->OnClick = [this](QObject* s) { ShipmentCancelBtnClick(s); };
    cancelSynthesisBtn->OnClick = [this](QObject* s) { cancelSynthesisBtnClick(s); };
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    DateUpDown->setVisible(false);
}

Tavrel::HistoryGridStyle TWarehousingRefForm::GridStyle() const
{
    return {.ShipmentFont = 3, .CentreKind = false, .CurrentRowFont = 2};
}

// Gives no value, rather than zero, when the stock record of the goods number is not held.
std::optional<nsDouble> TWarehousingRefForm::TotalsStockCount() const
{
    if (const ClsStockData* stock = GoodsTurnStock())
        return stock->在庫数;
    return std::nullopt;
}

UnicodeString TWarehousingRefForm::QuantityCaption() const
{
    return HistoryName(ofWarehousingCount);
}

UnicodeString TWarehousingRefForm::DateCaption() const
{
    return HistoryName(ofPurchaseDate);
}

void TWarehousingRefForm::QuantityKeyPress(char16_t& key) const
{
    key = Tavrel::checkNumberKey(key);
}

// Text that does not parse as a whole number comes back empty, so editing then starts from a blank
// input.
UnicodeString TWarehousingRefForm::QuantityForEditing(const UnicodeString& text) const
{
    const std::optional<long long> value = WholeNumber(text);
    return value ? QString::number(*value) : UnicodeString();
}

bool TWarehousingRefForm::TakesFocusColour(const QWidget* control) const
{
    return control == SalesNumberEdit || control == SalesDayEdit;
}

// Locks by read-only and colour, not by disabling. The list, the buttons and the date picker go
// along with it, since they would otherwise still offer a way to enter a value.
void TWarehousingRefForm::setInputEnabled(bool enabled)
{
    ShipmentNameEdit->setReadOnly(!enabled);
    ChargePersonEdit->setReadOnly(!enabled);
    ShipmentNameEdit->SetButtonDisp(enabled);
    ChargePersonEdit->SetButtonDisp(enabled);
    ShipmentNameEdit->ShowList = enabled;
    ChargePersonEdit->ShowList = enabled;
    SalesNumberEdit->SetReadOnly(!enabled);
    SalesDayEdit->SetReadOnly(!enabled);
    SalesDayRefBtn->setVisible(enabled);
    const TColor color = enabled ? clWindow : Tavrel::kNoInputColor;
    for (QWidget* input : std::initializer_list<QWidget*>{ShipmentNameEdit, ChargePersonEdit, SalesNumberEdit, SalesDayEdit})
        Tavrel::SetInputColor(input, color);
}

void TWarehousingRefForm::FormCreate(QObject*)
{
    setInputEnabled(true);
}

// Runs inside the ShowModal of ShipmentReference, after the row has been filled in, so it locks
// the inputs without touching their text. Focus goes to the cancel button because nothing can be
// typed yet.
void TWarehousingRefForm::FormShow(QObject*)
{
    MesLabel->setVisible(false);
    SetTitlePart();
    SetChargePersonList();
    setInputEnabled(false);
    CancelBtn->SetFocus();
    showAfterTimer->SetEnabled(true);
}

void TWarehousingRefForm::showAfterTimerTimer(QObject*)
{
    showAfterTimer->SetEnabled(false);
    static_cast<void>(Tavrel::SetWindowPos(this, false)); // a stored place is a convenience only
}

void TWarehousingRefForm::FormClose(QObject*, TCloseAction&)
{
    // The dialog may close before the tick has come; stopping the timer keeps it from moving a
    // closed window.
    showAfterTimer->SetEnabled(false);
    // Where the dialog stood is a convenience: closing goes on when it cannot be stored.
    static_cast<void>(Tavrel::SaveWindowPos(this, false));
    // Closing in the middle of a change would otherwise leave the cancel caption in place for the
    // next opening.
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    setInputEnabled(true);
}

// Serves both as the way to open the dialog and as its refresh. The goods number is stored first
// and the history loaded before a row is shown, and the mode falls back to 1 whatever it was. On
// opening, the call returns only after the modal dialog has closed.
bool TWarehousingRefForm::ShipmentReference(const UnicodeString& goodsTurn)
{
    GoodsTurn = goodsTurn;
    SetControlDataFromDesignatedGoodsTurn(goodsTurn);
    ReloadHistory(goodsTurn);
    DispShipmentData(SelectedRow());
    ShipmentGrid->SetSelectCellColor(Tavrel::kHistoryCurrentRowColor);
    ShipmentGrid->SetActiveCellColor(Tavrel::kHistoryCurrentRowColor);
    setInputEnabled(false);
    SalesDayRefBtn->setVisible(false);
    StockingDayLbl->setVisible(true);
    DateUpDown->setVisible(false);
    ManageMode = 1;
    // A refresh comes from a handler of the open dialog; without this test it would start a second
    // modal loop inside the first.
    if (!isVisible())
        ShowModal();
    return true;
}

// Passing null, or an outgoing row, empties the inputs and disables all four action buttons. For
// an incoming row the Kind decides: a return to stock enables just the reduction delete, a
// composition just the synthesis delete, and a warehousing row both change and delete.
bool TWarehousingRefForm::DispShipmentData(ClsWSHistory* row)
{
    // Asks isHidden and not isVisible because ShipmentReference calls this before the dialog is
    // shown, when a child widget is not yet visible even though nobody hid it.
    const bool warehousing = !ShipmentGrid->isHidden() && row && !row->IsShipment;
    ShipmentChangeBtn->SetEnabled(warehousing && row->Kind == whWarehousing);
    ShipmentCancelBtn->SetEnabled(warehousing && row->Kind == whWarehousing);
    cancelReductionBtn->SetEnabled(warehousing && row->Kind == whReturnToStock);
    cancelSynthesisBtn->SetEnabled(warehousing && row->Kind == whComposition);
    SalesNumberEdit->SetText(warehousing ? Tavrel::QuantityText(row->WarehousingCount) : UnicodeString());
    SalesDayEdit->SetText(warehousing ? row->Date : UnicodeString());
    ShipmentNameEdit->SetText(warehousing ? row->Supplier : UnicodeString());
    // With no row at all the person in charge keeps the text it has, unlike the other three
    // inputs, which are cleared.
    if (!ShipmentGrid->isHidden() && row)
        ChargePersonEdit->SetText(warehousing ? row->ChargePerson : UnicodeString());
    CurrentRow = ShipmentGrid->isHidden() ? nullptr : row;
    return true;
}

// ---------------------------------------------------------------------------------------------
// 入庫変更

void TWarehousingRefForm::ShipmentChangeBtnClick(QObject*)
{
    // One button carries both steps: the first click opens the inputs, the second, in mode 3,
    // stores them. Other modes ignore it.
    if (ManageMode == 1)
        StartChange();
    else if (ManageMode == 3)
        CommitChange();
}

void TWarehousingRefForm::StartChange()
{
    // Only a warehousing row is changed here; F2 must not read past the button's rule.
    const ClsWSHistory* row = SelectedRow();
    if (!row || row->IsShipment || row->Kind != whWarehousing)
        return;
    setInputEnabled(true);
    // Taken before the person can type, as the baseline CommitChange compares with to find which
    // inputs were really changed.
    changeShown_ = ChangeInputs();
    // Deleting the row is shut off while its change is open.
    ShipmentCancelBtn->SetEnabled(false);
    CancelBtn->SetCaption(QStringLiteral("ｷｬﾝｾﾙ"));
    MesLabel->setVisible(true);
    ShipmentNameEdit->SetFocus();
    ManageMode = 3;
}

// The order is a contract with CommitChange, which works by index: 0 supplier, 1 count, 2 date, 3
// person in charge.
std::array<UnicodeString, 4> TWarehousingRefForm::ChangeInputs() const
{
    return {ShipmentNameEdit->GetText(), SalesNumberEdit->Text(), SalesDayEdit->Text(), ChargePersonEdit->GetText()};
}

// Runs in three stages: checks on what the dialog holds, the question to the person, then the
// write against the row as stored now. The early returns leave ManageMode at 3, so the typed
// inputs remain and the click can be repeated.
void TWarehousingRefForm::CommitChange()
{
    if (!GoodsTurnStock()) {
        nsLib::ErrMsgBox(this, u"入庫変更に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn);
        return;
    }
    const ClsWSHistory* selected = SelectedRow();
    if (!selected || selected->IsShipment || selected->Kind != whWarehousing) {
        nsLib::ErrMsgBox(this, u"出庫履歴の変更は行うことは出来ません。");
        return;
    }
    // The grid row is a display record; its ID leads to the warehousing record behind it.
    const auto stored = std::find_if(WareHistList.begin(), WareHistList.end(),
                                     [selected](const ClsWarehousingHistory& h) { return h.ID == selected->ID; });
    if (stored == WareHistList.end())
        return;
    if (SalesDayEdit->Text().trimmed().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されてません。", HistoryName(ofPurchaseDate));
        SalesDayEdit->SetFocus();
        return;
    }
    // Zero is the yes answer; anything else ends here with nothing written.
    if (nsLib::YesNoMsgBox(this, u"選択されている入庫履歴を変更してもよろしいですか") != 0)
        return;

    // The row as another copy may have left it takes the inputs the person changed; every
    // other column, the money ones (not editable here) among them, keeps what is stored.
    const UnicodeString id = stored->ID;
    // Empty text, or text of 130 characters or more, counts as unset and is not parsed.
    const auto count = [](const UnicodeString& quantityText) {
        return quantityText.isEmpty() || quantityText.size() >= 130 ? nsDouble()
                                                                    : Tavrel::TypedNumber(quantityText);
    };
    const std::array<UnicodeString, 4> typed = ChangeInputs();
    std::array<bool, 4> changed{};
    for (std::size_t i = 0; i < typed.size(); ++i)
        changed[i] = typed[i] != changeShown_[i];
    // The count by its value: entering and leaving its input writes the figure anew.
    const nsDouble after = count(typed[1]);
    changed[1] = after.value != count(changeShown_[1]).value;
    // Set inside the callback and read after it, to tell a row that was deleted meanwhile from
    // other failures: both return false, but only the first calls for a reload.
    bool gone = false;
    const bool written = WriteHistory(
        vcl::Format(u"入庫変更に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn),
        [this, &id, &typed, &changed, after, &gone](ClsStockData& record, UnicodeString& failure) {
            ClsWarehousingHistory now;
            // The result has three states: no value means the read failed, false means the row no
            // longer exists, and true means it was read into now.
            const std::optional<bool> found = Tavrel::ReadStoredWarehousingRow(id, now);
            gone = found == false;
            if (!found || !*found) {
                failure = found ? Tavrel::HistoryRowGoneTextOf(GoodsTurn) : QStringLiteral("入庫履歴の更新に失敗しました。");
                return false;
            }
            // The row keeps its time of day: stamped with the time of the correction it would move
            // after the movements of its day that followed it, and the running balance would misread.
            ClsWarehousingHistory row = now;
            if (changed[0])
                row.Supplier = typed[0].trimmed();
            if (changed[1])
                row.WarehousingCount = after;
            if (changed[2])
                row.Date = typed[2];
            if (changed[3])
                row.ChargePerson = typed[3].trimmed();
            // A row stored without a serial number, or with 0, gets one on this occasion. A
            // negative result means none could be drawn, and the change is given up before
            // anything is written.
            if (row.SerialNumber.IsNull() || row.SerialNumber.value == 0) {
                const int serial = Tavrel::GetSerialNumber();
                if (serial < 0) {
                    failure = QStringLiteral("入庫履歴の更新に失敗しました。");
                    return false;
                }
                row.SerialNumber = serial;
            }
            if (!ClsWarehousingHistoryList::UpdateChanged(now, row)) {
                failure = QStringLiteral("入庫履歴の更新に失敗しました。");
                return false;
            }
            // 仕入個数 moves by the change from the count the file held, not the one shown.
            const nsDouble& before = now.WarehousingCount;
            const nsDouble& stays = row.WarehousingCount;
            // With 仕入個数 at 10, a stored count of 3 and a new count of 5 the result is 10 - 3 + 5 =
            // 12. An unset figure counts as 0, but when all three are unset the column stays unset
            // instead of becoming 0. If the count was not changed, before and stays are equal and
            // cancel out.
            if (!(record.仕入個数.IsNull() && before.IsNull() && stays.IsNull()))
                record.仕入個数 = ZeroIfUnset(record.仕入個数) - ZeroIfUnset(before) + ZeroIfUnset(stays);
            // Returning false here, after the row was already updated, reports the whole write as
            // failed, so the row and 仕入個数 do not drift apart.
            if (!Stock.UpdateStockDataList(record, false, true, true)) {
                failure = QStringLiteral("入庫履歴の更新に伴う在庫変更に失敗しました。");
                return false;
            }
            return true;
        },
        [&id] { return std::vector<Tavrel::HeldHistory::Written>{{.shipment = false, .id = id, .added = false}}; });
    // A row another copy deleted leaves nothing to change: the dialog shows the history as stored.
    if (written || gone)
        Redisplay();
}

// Leaves change mode and reloads through ShipmentReference, which also locks the inputs again. The
// dialog is still open at this point, so no new modal loop starts.
void TWarehousingRefForm::Redisplay()
{
    ManageMode = 1;
    MesLabel->setVisible(false);
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    ShipmentReference(GoodsTurn);
    TellMainWindow(true);
}

// ---------------------------------------------------------------------------------------------
// 入庫履歴削除, 還元履歴削除, 合成履歴削除

void TWarehousingRefForm::ShipmentCancelBtnClick(QObject* Sender)
{
    // Serves two buttons; this flag picks the wording and the Kind the selected row must have,
    // while the deletion itself is the same for both.
    const bool reduction = Sender == cancelReductionBtn;
    const UnicodeString what = reduction ? QStringLiteral("還元履歴") : QStringLiteral("入庫履歴");
    if (!GoodsTurnStock()) {
        nsLib::ErrMsgBox(this, u"%s削除に伴う品番[%s]の在庫情報の取得に失敗しました。", what, GoodsTurn);
        return;
    }
    const ClsWSHistory* selected = SelectedRow();
    if (!selected || selected->IsShipment || selected->Kind != (reduction ? whReturnToStock : whWarehousing)) {
        nsLib::ErrMsgBox(this, u"%sの削除は行うことは出来ません。", what);
        return;
    }
    // Copied, so the callback does not depend on a pointer into the displayed rows once the write
    // has begun.
    const ClsWSHistory row = *selected;
    if (nsLib::YesNoMsgBox(this, u"選択されている%sを削除してもよろしいですか", what) != 0)
        return;
    const bool written = WriteHistory(
        vcl::Format(u"%s削除に伴う品番[%s]の在庫情報の取得に失敗しました。", what, GoodsTurn),
        [this, &row, &what](ClsStockData& record, UnicodeString& failure) {
            // 仕入個数 falls by the count the file held, not the one shown.
            nsDouble removed;
            // The deletion reports the count it removed through the second argument, and the
            // subtraction below relies on it, so the order cannot be turned round.
            if (!RowDeleted(WareHistList.Delete(row.ID, &removed), failure, vcl::Format(u"%sの削除に失敗しました。", what)))
                return false;
            // With 仕入個数 at 10 and a removed count of 3, 7 is left. A removed count that is unset
            // takes off 0, and if both are unset the column stays unset.
            if (!(record.仕入個数.IsNull() && removed.IsNull()))
                record.仕入個数 = ZeroIfUnset(record.仕入個数) - ZeroIfUnset(removed);
            if (!Stock.UpdateStockDataList(record, false, true, true)) {
                failure = vcl::Format(u"%s削除に伴う在庫変更に失敗しました。", what);
                return false;
            }
            return true;
        });
    if (written)
        Redisplay();
}

// Unlike the other two deletions, this one does no arithmetic on 仕入個数: it deletes the row and has
// the summary fields of the record recomputed. Its follow-up also differs, reloading the held sums
// and stock record itself instead of going through Redisplay.
void TWarehousingRefForm::cancelSynthesisBtnClick(QObject*)
{
    if (!GoodsTurnStock()) {
        nsLib::ErrMsgBox(this, u"合成履歴削除削除に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn);
        return;
    }
    const ClsWSHistory* selected = SelectedRow();
    if (!selected || selected->IsShipment || selected->Kind != whComposition)
        return;
    // A copy again, since both the callback and its error texts use the row after the question has
    // been answered.
    const ClsWSHistory row = *selected;
    if (nsLib::YesNoMsgBox(this, u"選択合成履歴の取消をしてもよろしいですか？\n合成の取消の場合は、\nセットの履歴が消去されてその分の在"
                                 u"庫数が減ります。\nセットを構成する商品の在庫数は変化しません。\n(※在庫情報の状態によっては処理"
                                 u"が出来ない場合があります)")
        != 0)
        return;
    // Only the set's own row goes; its 在庫数 falls through the recomputation.
    const bool written = WriteHistory(
        vcl::Format(u"出庫履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。", row.GoodsTurn),
        [this, &row](ClsStockData& record, UnicodeString& failure) {
            if (!RowDeleted(WareHistList.Delete(row.ID), failure, QStringLiteral("入庫履歴の削除に失敗しました。")))
                return false;
            // Must follow the deletion, otherwise the recomputed sums would still include the
            // deleted row.
            if (!Tavrel::UpdateOneStockSummaryField(&record, true)) {
                failure = vcl::Format(u"出庫履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。", row.GoodsTurn);
                return false;
            }
            return true;
        });
    if (!written)
        return;
    // Stored already: sums or a row that cannot be read again show at the next refresh.
    static_cast<void>(AllSSList.SSLoad(GoodsTurn));
    // Looked up afresh, as the record may not be held; in that case there is nothing to reload.
    if (ClsStockData* held = GoodsTurnStock())
        static_cast<void>(Stock.ReloadStockData(held, true));
    if (ManageMode == 3) {
        MesLabel->setVisible(false);
        CancelBtn->SetCaption(QStringLiteral("閉じる"));
        // ManageMode is still 3 until ShipmentReference ends, and a grid click in that mode starts
        // the same reload, so the grid is refilled with its click handling kept out.
        WithoutGridClick([this] {
            setInputEnabled(true);
            ShipmentReference(GoodsTurn);
        });
    } else {
        ShipmentReference(GoodsTurn);
    }
    Tavrel::DispLatestInfo(false, false);
}

void TWarehousingRefForm::CancelBtnClick(QObject*)
{
    // During a change the button abandons it: the reload replaces the typed text with the stored
    // row and sets ManageMode back to 1. The dialog stays open, and only a further click closes
    // it.
    if (ManageMode == 3) {
        MesLabel->setVisible(false);
        CancelBtn->SetCaption(QStringLiteral("閉じる"));
        ShipmentReference(GoodsTurn);
        setInputEnabled(false);
        return;
    }
    Close();
}

void TWarehousingRefForm::ShipmentGridClick(QObject*)
{
    // Clicking the grid during a change drops what was typed and reloads the history, so inputs
    // typed for one row cannot be stored on another.
    if (ManageMode == 3) {
        WithoutGridClick([this] {
            setInputEnabled(true);
            ShipmentReference(GoodsTurn);
        });
        return;
    }
    // While viewing, a click just shows the chosen row and sets the buttons to suit its kind;
    // nothing is loaded.
    DispShipmentData(SelectedRow());
}
