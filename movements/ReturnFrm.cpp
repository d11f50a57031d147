// The take-back dialog: a shipped quantity taken back as a take-back row, which raises
// 仕入個数, and such a row deleted, which lowers it again. Each write goes with the stock
// record as the file holds it and its summary columns, all or nothing.
#include "movements/ReturnFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/SerialNumber.h"
#include "model/StockData.h"
#include "model/StrToHan.h"
#include "model/TakeBack.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"

#include <QSpinBox>

TReturnForm* ReturnForm = nullptr;

namespace {


// Lets the sums on 仕入個数 start from 0 when the record has no count yet.
double ZeroIfUnset(const nsDouble& value)
{
    return value.IsNull() ? 0.0 : value.value;
}

} // namespace

using Tavrel::HistoryName;
using Tavrel::StockColumnDispName;

// The edits, the day button and the label must exist before this body runs, as it names them
// through their pointers; the two command buttons are fetched here by their position.
TReturnForm::TReturnForm(QWidget* parent) : TEntryDlgForm(parent)
{
    setObjectName(QStringLiteral("ReturnForm"));
    SetCaption(QStringLiteral("取戻処理"));
    SalesNumberEdit->setObjectName(QStringLiteral("SalesNumberEdit"));
    SalesDayEdit->setObjectName(QStringLiteral("SalesDayEdit"));
    StockingDayRefBtn->setObjectName(QStringLiteral("StockingDayRefBtn"));
    NumberDeliveryLbl->setObjectName(QStringLiteral("NumberDeliveryLbl"));
    ReturnBtn = BottomButton(0, QStringLiteral("取戻実行"), "ReturnBtn");
    ReturnCancelBtn = BottomButton(1, QStringLiteral("取戻取消"), "ReturnCancelBtn");
    ReturnBtn->OnClick = [this](QObject* s) { ReturnBtnClick(s); };
    ReturnCancelBtn->OnClick = [this](QObject* s) { ReturnCancelBtnClick(s); };
}

// The shipment's amount is shared out by quantity and negated: 2 taken back of 5 shipped for 1000
// gives -(1000 * 2 / 5) = -400. An unset figure, or a shipped count of 0 that would divide by
// zero, gives an unset profit.
nsDouble TReturnForm::TakeBackGrossProfit(const nsDouble& transferAmount, const nsDouble& shipped,
                                          const nsDouble& quantity)
{
    if (transferAmount.IsNull() || shipped.IsNull() || quantity.IsNull() || shipped.value == 0.0)
        return {};
    return nsDouble(-(transferAmount.value * quantity.value / shipped.value));
}

Tavrel::HistoryGridStyle TReturnForm::GridStyle() const
{
    return {.ShipmentFont = 2, .CentreKind = true, .CurrentRowFont = 0};
}

std::optional<nsDouble> TReturnForm::TotalsStockCount() const
{
    // The balance after the latest movement by date and time; the first of equal ones.
    const ClsWSHistory* latest = nullptr;
    // The keys are compared as text, which follows time order as long as dates are zero-padded
    // "yyyy/mm/dd" and times "HHmmss": "2016/01/05 093000" sorts before "2016/01/05 101500". The
    // strict comparison keeps the first of equal keys.
    UnicodeString latestKey;
    for (const ClsWSHistory& row : WSHistoryList) {
        const UnicodeString key = row.Date + u' ' + row.Time;
        if (!latest || key > latestKey) {
            latest = &row;
            latestKey = key;
        }
    }
    // No value means an empty history; with rows present the latest row's count is passed on as it
    // is, even when unset.
    if (!latest)
        return std::nullopt;
    return latest->StockCount;
}

UnicodeString TReturnForm::QuantityCaption() const
{
    return HistoryName(ofWarehousingCount);
}

UnicodeString TReturnForm::DateCaption() const
{
    return StockColumnDispName(dfPurchaseDate);
}

// Setting the key to 0 swallows it. Enter goes, and so does every printable character but digits,
// comma and minus; control characters below the space, such as backspace, pass. A minus can be
// typed, but Commit refuses a quantity of 0 or less.
void TReturnForm::QuantityKeyPress(char16_t& key) const
{
    if (key == u'\r')
        key = 0;
    else if (key >= u' ' && !(key >= u'0' && key <= u'9') && key != u',' && key != u'-')
        key = 0;
}

// On leaving the field the number is written back with English thousands separators, so 1234
// becomes "1,234" whatever the user's locale; text that yields no whole number is cleared.
void TReturnForm::QuantityExit()
{
    const std::optional<long long> value = WholeNumber(SalesNumberEdit->Text());
    SalesNumberEdit->SetText(value ? QLocale(QLocale::English).toString(*value) : UnicodeString());
    ProcDeFocusCtrl(SalesNumberEdit);
}

// The counterpart of QuantityExit: "1,234" comes back as "1234" for typing.
UnicodeString TReturnForm::QuantityForEditing(const UnicodeString& text) const
{
    const std::optional<long long> value = WholeNumber(text);
    return value ? QString::number(*value) : UnicodeString();
}

QWidget* TReturnForm::ReferenceFocus() const
{
    return ShipmentGrid;
}

// Shows its own message when there is no answer, so callers just return on an empty result. A
// result of 0 is a valid answer, which StartInput and Commit judge themselves.
std::optional<double> TReturnForm::Outstanding(const ClsWSHistory& shipment)
{
    // The shipment as stored now: one another copy cancelled holds nothing to take back.
    const std::optional<Tavrel::TakeBackRoom> room = Tavrel::TakeBackOutstanding(shipment.GoodsTurn, shipment.ID);
    if (!room || room->Gone) {
        nsLib::ErrMsgBox(this, u"取戻処理を行うことは出来ません。");
        return std::nullopt;
    }
    return room->Left;
}

UnicodeString TReturnForm::OutstandingText(const ClsWSHistory& shipment, double outstanding)
{
    return vcl::Format(u"%s%sのうち、まだ取り戻されていないのは%sです。", HistoryName(ofShipmentCount),
                       Tavrel::QuantityText(shipment.ShipmentCount), Tavrel::QuantityText(nsDouble(outstanding)));
}

// Sets buttons and fields for the selected history row. Without a row, or with the grid hidden,
// both commands are disabled. CurrentRow keeps the pointer handed in, so it is good only while
// that row's list is not rebuilt.
bool TReturnForm::DispShipmentData(ClsWSHistory* row)
{
    if (ShipmentGrid->isHidden() || !row) {
        ReturnBtn->SetEnabled(false);
        ReturnCancelBtn->SetEnabled(false);
        SalesNumberEdit->SetText({});
        SalesDayEdit->SetText({});
        ShipmentNameEdit->SetText({});
        CurrentRow = nullptr;
        return true;
    }
    if (row->IsShipment) {
        ReturnCancelBtn->SetEnabled(false);
        // Other shipment-side kinds offer neither command. The fields stay blank here, because
        // StartInput fills them from the shipment once the take-back begins.
        ReturnBtn->SetEnabled(row->Kind == skShipment);
        SalesNumberEdit->SetText({});
        SalesDayEdit->SetText({});
        ShipmentNameEdit->SetText({});
        ChargePersonEdit->SetText({});
    } else {
        // A warehousing-side row shows its own figures, but only a take-back row can be cancelled
        // in this dialog.
        ReturnCancelBtn->SetEnabled(row->Kind == whTakeBack);
        ReturnBtn->SetEnabled(false);
        SalesNumberEdit->SetText(Tavrel::QuantityText(row->WarehousingCount));
        SalesDayEdit->SetText(row->Date);
        ShipmentNameEdit->SetText(row->Supplier);
        ChargePersonEdit->SetText(row->ChargePerson);
    }
    CurrentRow = row;
    return true;
}

// Both commands call this before they look at the selected row, so they decide on the record as
// stored now. A false result has already been reported to the user.
bool TReturnForm::RereadRecord()
{
    if (!Stock.LoadFromGoodTurn(GoodsTurn, true)) {
        nsLib::ErrMsgBox(this, u"取戻処理を行うことは出来ません。");
        return false;
    }
    if (!GoodsTurnStock()) {
        nsLib::ErrMsgBox(this, u"取戻処理に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn);
        return false;
    }
    return true;
}

// One button serves two steps: in mode 1 it opens the fields for input, and in mode 2, which
// StartInput sets, it writes the take-back.
void TReturnForm::ReturnBtnClick(QObject*)
{
    if (ManageMode == 1)
        StartInput();
    else if (ManageMode == 2)
        Commit();
}

void TReturnForm::StartInput()
{
    // Only a shipment is taken back; the button says so, and F2 must not read past it.
    const ClsWSHistory* row = SelectedRow();
    if (!row || !row->IsShipment || row->Kind != skShipment)
        return;
    // What this shipment still holds out is proposed; one given back whole offers nothing.
    const std::optional<double> outstanding = Outstanding(*row);
    if (!outstanding)
        return;
    // With 10 shipped and 10 already taken back nothing is left, so the dialog stays in mode 1 and
    // shows the figures.
    if (*outstanding <= 0) {
        nsLib::ErrMsgBox(this, u"取戻せる数量がありません。\n%s", OutstandingText(*row, 0));
        return;
    }
    // The header inputs are locked so that the goods number cannot change under the take-back
    // being entered.
    for (QWidget* control : HeaderInputs())
        MakePossibleInputControl(control, false);
    ReturnCancelBtn->SetEnabled(false);
    CancelBtn->SetCaption(QStringLiteral("ｷｬﾝｾﾙ"));
    ShipmentNameEdit->SetFocus();
    ShipmentNameEdit->SetText(row->ShipmentName);
    SalesNumberEdit->SetText(nsDouble(*outstanding).ToStr(2, vtTruncate, true));
    ChargePersonEdit->SetText(row->ChargePerson);
    SalesDayEdit->SetText(Tavrel::MovementDateText(vcl::Date()));
    // The mode changes last, so each early return above leaves the dialog in reference mode.
    ManageMode = 2;
}

// Checks run from cheap to final: the record is read again, the selected row must still be a
// shipment, quantity and date must be filled in, and the quantity must fit what is outstanding.
// Only then is the user asked and the row written. A failed check leaves the mode and the input as
// they are, so the user can correct and retry.
void TReturnForm::Commit()
{
    if (!RereadRecord())
        return;
    const ClsWSHistory* selected = SelectedRow();
    if (!selected || !selected->IsShipment || selected->Kind != skShipment) {
        nsLib::ErrMsgBox(this, u"取戻処理を行うことは出来ません。");
        return;
    }
    const ClsWSHistory shipment = *selected; // the lists are read again by the write
    const UnicodeString quantityText = SalesNumberEdit->Text();
    // Text of 130 characters or more is not parsed at all and counts as no input.
    const std::optional<double> quantity =
        quantityText.size() < 130 ? Tavrel::TypedNumberOnly(quantityText) : std::optional<double>();
    if (!quantity) {
        nsLib::ErrMsgBox(this, u"%sが入力されてません。", HistoryName(ofWarehousingCount));
        SalesNumberEdit->SetFocus();
        return;
    }
    if (*quantity <= 0) {
        nsLib::ErrMsgBox(this, u"%sには0より大きい値を入力してください。", HistoryName(ofWarehousingCount));
        SalesNumberEdit->SetFocus();
        return;
    }
    if (SalesDayEdit->Text().trimmed().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されてません。", StockColumnDispName(dfPurchaseDate));
        SalesDayEdit->SetFocus();
        return;
    }
    // More than the shipment still holds out would raise the stock past what ever left it.
    const std::optional<double> outstanding = Outstanding(shipment);
    if (!outstanding)
        return;
    // With 10 shipped and 4 already back, 6 are outstanding: 6 passes and 7 is refused. The focus
    // returns to the quantity.
    if (*quantity > *outstanding) {
        nsLib::ErrMsgBox(this, u"%s[%s]が取戻せる数量を超えています。\n%s", HistoryName(ofWarehousingCount),
                         Tavrel::QuantityText(nsDouble(*quantity)), OutstandingText(shipment, *outstanding));
        SalesNumberEdit->SetFocus();
        return;
    }
    // 0 is the answer for yes; any other result leaves without writing.
    if (nsLib::YesNoMsgBox(this, u"取戻処理を実行してもよろしいですか") != 0)
        return;

    ClsWarehousingHistory row;
    row.GoodsTurn = shipment.GoodsTurn;
    row.Supplier = ShipmentNameEdit->GetText().trimmed();
    row.WarehousingCount = *quantity;
    row.Date = SalesDayEdit->Text();
    // The time of writing goes beside the date the user chose, so a back-dated take-back sorts by
    // that day and the present time of day.
    row.Time = vcl::Now().toString(QStringLiteral("HHmmss"));
    row.ChargePerson = ChargePersonEdit->GetText().trimmed();
    row.Kind = whTakeBack;
    // The step works on the record WriteHistory hands it. Returning false with failure filled
    // gives up the write, so the history row and the stock record change together or not at all.
    const bool stored = WriteHistory(vcl::Format(u"取戻処理に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn),
                                     [this, &row, &shipment](ClsStockData& record, UnicodeString& failure) {
                                         // Another copy may have taken some back, or cancelled the
                                         // shipment, since the question.
                                         const std::optional<Tavrel::TakeBackRoom> room =
                                             Tavrel::TakeBackOutstanding(shipment.GoodsTurn, shipment.ID);
                                         // The cost and the profit of what comes back are the
                                         // shipment's as stored now, not as the grid read it.
                                         ClsSalesData shipped;
                                         const std::optional<bool> found =
                                             Tavrel::ReadStoredSalesRow(shipment.GoodsTurn, shipment.ID, shipped);
                                         // The same limit as before the question is tested again
                                         // on fresh figures, since the message box may have stood
                                         // open for long. A failed read, a missing row or too
                                         // little left all end here, before anything is changed.
                                         if (!room || room->Gone || row.WarehousingCount.value > room->Left || !found
                                             || !*found) {
                                             failure = QStringLiteral("取戻処理を行うことは出来ません。");
                                             return false;
                                         }
                                         // Cost is copied whole, while the profit is the negative
                                         // share for the quantity taken back.
                                         row.Cost = shipped.Cost;
                                         row.GrossProfit = TakeBackGrossProfit(shipped.TransferAmount,
                                                                               shipped.ShipmentCount,
                                                                               row.WarehousingCount);
                                         // With 仕入個数 at 8, a take-back of 2 makes it 10; an unset
                                         // count starts from 0 and becomes 2.
                                         record.仕入個数 = ZeroIfUnset(record.仕入個数) + row.WarehousingCount.value;
                                         const int serial = Tavrel::GetSerialNumber();
                                         row.SerialNumber = serial;
                                         // A negative serial number means none was obtained; the
                                         // test comes first, so no history row is added without a
                                         // number.
                                         if (serial < 0 || !WareHistList.Add(&row, true)) {
                                             failure = QStringLiteral("入庫履歴の追加に失敗しました。");
                                             return false;
                                         }
                                         // The record is stored after the row has been added; a
                                         // failure here must also give up the added row, hence the
                                         // false result.
                                         if (!Stock.UpdateStockDataList(record, false, true, true)) {
                                             failure = QStringLiteral("取戻処理に失敗しました。");
                                             return false;
                                         }
                                         return true;
                                     });
    // The display is renewed only after a successful write; otherwise the fields keep what was
    // typed.
    if (stored)
        Redisplay();
}

// Deletes the selected take-back row and takes its count off the stock again. It mirrors Commit:
// read again, check the kind, ask, then write both changes as one.
void TReturnForm::ReturnCancelBtnClick(QObject*)
{
    if (!RereadRecord())
        return;
    const ClsWSHistory* selected = SelectedRow();
    if (!selected || selected->IsShipment || selected->Kind != whTakeBack) {
        nsLib::ErrMsgBox(this, u"取戻取り消しを行うことは出来ません。");
        return;
    }
    // A copy, because the pointer leads into the history list, which the write may read again; the
    // step below needs the ID after that.
    const ClsWSHistory row = *selected;
    if (nsLib::YesNoMsgBox(this, u"選択されている取戻履歴を削除してもよろしいですか") != 0)
        return;
    const bool stored = WriteHistory(vcl::Format(u"取戻処理に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn),
                                     [this, &row](ClsStockData& record, UnicodeString& failure) {
                                         // The take-back raised 仕入個数; its deletion lowers it again
                                         // by the count the file held.
                                         nsDouble removed;
                                         // Delete also reports the count of the stored row through
                                         // removed. That count is used instead of the grid's,
                                         // which may be out of date.
                                         if (!RowDeleted(WareHistList.Delete(row.ID, &removed), failure,
                                                         QStringLiteral("取戻履歴の削除に失敗しました。")))
                                             return false;
                                         // With 仕入個数 at 10 and a deleted count of 2 the record
                                         // goes back to 8. A row stored without a count leaves
                                         // 仕入個数 unchanged.
                                         if (!removed.IsNull())
                                             record.仕入個数 = ZeroIfUnset(record.仕入個数) - removed.value;
                                         // The record is stored even when the count did not
                                         // change. If that fails, the false result gives up the
                                         // deletion too.
                                         if (!Stock.UpdateStockDataList(record, false, true, true)) {
                                             failure = QStringLiteral("取戻履歴の削除に伴う在庫変更に失敗しました。");
                                             return false;
                                         }
                                         return true;
                                     });
    if (stored)
        Redisplay();
}

