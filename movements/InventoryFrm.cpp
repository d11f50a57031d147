// The stocktaking dialog: a count written as a stocktaking row, and such a row deleted.
// Each write goes with the stock record as the file holds it and its summary columns, all
// or nothing.
#include "movements/InventoryFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/SerialNumber.h"
#include "model/SetGoods.h"
#include "model/StockData.h"
#include "model/StrToHan.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"

#include <QSpinBox>

TInventoryForm* InventoryForm = nullptr;

namespace {

constexpr TColor kPanelColor = 0xDFFFDF;

} // namespace

using Tavrel::StockColumnDispName;

TInventoryForm::TInventoryForm(QWidget* parent) : TEntryDlgForm(parent)
{
    setObjectName(QStringLiteral("InventoryForm"));
    SetCaption(QStringLiteral("棚卸処理"));
    // These members are references to the base dialog's own pointers, so this names the shared
    // widgets and creates no new ones. The base constructor must have made them by now.
    NumberRemainEdit->setObjectName(QStringLiteral("NumberRemainEdit"));
    StockingDayEdit->setObjectName(QStringLiteral("StockingDayEdit"));
    StockingDayRefBtn->setObjectName(QStringLiteral("StockingDayRefBtn"));
    NewNumberRemainLbl->setObjectName(QStringLiteral("NewNumberRemainLbl"));
    // The stocktaking header keeps its own green, set once: nothing else paints the panel.
    CPanel->setAutoFillBackground(true);
    // The palette is copied and only its window colour replaced, so the panel's other colour roles
    // are kept.
    QPalette palette = CPanel->palette();
    palette.setColor(QPalette::Window, vcl::ToQColor(kPanelColor));
    CPanel->setPalette(palette);
    InventoryBtn = BottomButton(0, QStringLiteral("棚卸"), "InventoryBtn");
    InventoryCancelBtn = BottomButton(1, QStringLiteral("棚卸取消"), "InventoryCancelBtn");
    InventoryBtn->OnClick = [this](QObject* s) { InventoryBtnClick(s); };
    InventoryCancelBtn->OnClick = [this](QObject* s) { InventoryCancelBtnClick(s); };
}

Tavrel::HistoryGridStyle TInventoryForm::GridStyle() const
{
    // With TotalsWarehousingAmount false, HistoryCellAttr writes no sum for that column in the
    // totals row.
    return {.ShipmentFont = 3, .CentreKind = true, .CurrentRowFont = 2, .TotalsWarehousingAmount = false};
}

std::optional<nsDouble> TInventoryForm::TotalsStockCount() const
{
    // No stock record gives no value at all, which is different from a count of 0.
    if (const ClsStockData* stock = GoodsTurnStock())
        return stock->在庫数;
    return std::nullopt;
}

UnicodeString TInventoryForm::QuantityCaption() const
{
    return StockColumnDispName(dfStockCount);
}

UnicodeString TInventoryForm::DateCaption() const
{
    return StockColumnDispName(dfPurchaseDate);
}

void TInventoryForm::QuantityKeyPress(char16_t& key) const
{
    // Enter is dropped so that it puts no line break into the memo. Other characters below the
    // space, such as Backspace, pass; from the space upwards only digits, comma and full stop do,
    // so a minus sign cannot be typed.
    if (key == u'\r')
        key = 0;
    else if (key >= u' ' && !(key >= u'0' && key <= u'9') && key != u',' && key != u'.')
        key = 0;
}

QWidget* TInventoryForm::ReferenceFocus() const
{
    return CancelBtn;
}

bool TInventoryForm::DispShipmentData(ClsWSHistory* row)
{
    const ClsStockData* stock = GoodsTurnStock();
    NumberRemainEdit->SetText(stock ? Tavrel::QuantityText(stock->在庫数) : UnicodeString());
    // Without a visible grid and a row there is nothing to act on: both buttons go off and
    // CurrentRow is cleared so that it keeps no earlier row.
    if (ShipmentGrid->isHidden() || !row) {
        InventoryBtn->SetEnabled(false);
        InventoryCancelBtn->SetEnabled(false);
        StockingDayEdit->SetText({});
        ShipmentNameEdit->SetText({});
        CurrentRow = nullptr;
        return true;
    }
    InventoryBtn->SetEnabled(true);
    // Only a warehousing row of the stocktaking kind can be taken back; InventoryCancelBtnClick
    // tests the same condition again before it deletes.
    InventoryCancelBtn->SetEnabled(!row->IsShipment && row->Kind == whStocktaking);
    // The date, name and person shown belong to warehousing rows; a shipment row blanks them.
    StockingDayEdit->SetText(row->IsShipment ? UnicodeString() : row->Date);
    ShipmentNameEdit->SetText(row->IsShipment ? UnicodeString() : row->Supplier);
    ChargePersonEdit->SetText(row->IsShipment ? UnicodeString() : row->ChargePerson);
    CurrentRow = row;
    return true;
}

bool TInventoryForm::RereadRecord()
{
    // Both tests are needed: the load must succeed and the goods number must then have a record,
    // because StartInput uses GoodsTurnStock() without testing it for null.
    if (!Stock.LoadFromGoodTurn(GoodsTurn, true) || !GoodsTurnStock()) {
        nsLib::ErrMsgBox(this, u"対象品番[%s]の在庫情報取得に失敗しました。", GoodsTurn);
        return false;
    }
    return true;
}

// One button serves two steps. In mode 1 the click opens the inputs and StartInput sets mode 2;
// the next click, in mode 2, commits. The record is read afresh before either step, so each begins
// from what the file holds at that moment.
void TInventoryForm::InventoryBtnClick(QObject*)
{
    if (ManageMode != 1 && ManageMode != 2)
        return;
    if (!RereadRecord())
        return;
    if (ManageMode == 1)
        StartInput();
    else
        Commit();
}

void TInventoryForm::StartInput()
{
    // The inputs are opened without being emptied; the lines below then blank or refill them one
    // by one.
    for (QWidget* control : HeaderInputs())
        MakePossibleInputControl(control, false);
    // Deletion is shut off while a new count is being entered.
    InventoryCancelBtn->SetEnabled(false);
    CancelBtn->SetCaption(QStringLiteral("ｷｬﾝｾﾙ"));
    ShipmentNameEdit->SetFocus();
    ShipmentNameEdit->SetText({});
    ChargePersonEdit->SetText({});
    // The present stock is offered as the starting count, cut and not rounded to two decimals.
    NumberRemainEdit->SetText(GoodsTurnStock()->在庫数.ToStr(2, vtTruncate, true));
    StockingDayEdit->SetText(Tavrel::MovementDateText(vcl::Date()));
    // From here the same button commits instead of starting the input again.
    ManageMode = 2;
}

void TInventoryForm::Commit()
{
    const UnicodeString countText = NumberRemainEdit->Text();
    // A text of 130 characters or more is not parsed at all and gets the same answer as a missing
    // count.
    const std::optional<double> count =
        countText.size() < 130 ? Tavrel::TypedNumberOnly(countText) : std::optional<double>();
    // This asks whether there is a number, not whether it is nonzero, so counting the stock down
    // to 0 is possible.
    if (!count) {
        nsLib::ErrMsgBox(this, u"%sが入力されてません。", StockColumnDispName(dfStockCount));
        NumberRemainEdit->SetFocus();
        return;
    }
    const UnicodeString date = StockingDayEdit->Text().trimmed();
    if (date.isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されてません。", StockColumnDispName(dfPurchaseDate));
        StockingDayEdit->SetFocus();
        return;
    }
    // The box answers 0 for yes; any other answer leaves before anything is written.
    if (nsLib::YesNoMsgBox(this, u"棚卸処理を実行してもよろしいですか") != 0)
        return;

    // Both functions given to WriteHistory hold this local by reference, so they may run only
    // while this method is still on the stack.
    ClsWarehousingHistory row;
    row.GoodsTurn = GoodsTurn;
    row.Supplier = ShipmentNameEdit->GetText().trimmed();
    row.WarehousingCount = *count;
    row.Date = date;
    row.Time = vcl::Now().toString(QStringLiteral("HHmmss"));
    row.ChargePerson = ChargePersonEdit->GetText().trimmed();
    row.Kind = whStocktaking;
    const bool stored = WriteHistory(vcl::Format(u"対象品番[%s]の在庫情報取得に失敗しました。", GoodsTurn),
                                     [this, &row](ClsStockData& record, UnicodeString& failure) {
                                         // The serial number is drawn inside the write. A negative
                                         // one means failure, and the test order then keeps the
                                         // row from being added.
                                         const int serial = Tavrel::GetSerialNumber();
                                         row.SerialNumber = serial;
                                         if (serial < 0 || !WareHistList.Add(&row, true)) {
                                             failure = QStringLiteral("棚卸処理に伴う入庫履歴の追加に失敗しました。");
                                             return false;
                                         }
                                         // The row is already added at this point; returning false
                                         // with a text in failure reports that the write as a
                                         // whole did not succeed.
                                         if (!Stock.UpdateStockDataList(record, false, true, true)) {
                                             failure = QStringLiteral("棚卸処理に伴う在庫情報の更新に失敗しました。");
                                             return false;
                                         }
                                         return true;
                                     },
                                     [&row] {
                                         // The ID is read when this function runs, not when it is
                                         // created: nothing above sets it, and Add receives the
                                         // row's address.
                                         return std::vector<Tavrel::HeldHistory::Written>{
                                             {.shipment = false, .id = row.ID, .added = true}};
                                     });
    if (stored)
        Redisplay();
}

void TInventoryForm::InventoryCancelBtnClick(QObject*)
{
    const ClsWSHistory* selected = SelectedRow();
    // The selection is tested again here because the click must not rely on the button's enabled
    // state alone.
    if (!selected || selected->IsShipment || selected->Kind != whStocktaking) {
        nsLib::ErrMsgBox(this, u"棚卸取り消しを行うことは出来ません。");
        return;
    }
    const ClsWSHistory row = *selected; // the lists go with the deletion
    // This comes after the copy above because reloading may replace what selected points to, and
    // before the question so that nobody confirms a deletion whose record cannot be read.
    if (!RereadRecord())
        return;
    if (nsLib::YesNoMsgBox(this, u"選択されている棚卸履歴を削除してもよろしいですか") != 0)
        return;
    const bool stored = WriteHistory(vcl::Format(u"対象品番[%s]の在庫情報取得に失敗しました。", GoodsTurn),
                                     [this, &row](ClsStockData& record, UnicodeString& failure) {
                                         // The deletion must come before the search for the latest
                                         // date, or the row being removed would still count. If
                                         // the stocktaking row was the newest, the date falls back
                                         // to that of the newest row left.
                                         if (!RowDeleted(WareHistList.Delete(row.ID), failure,
                                                         QStringLiteral("棚卸の取消に伴う入庫履歴の削除失敗しました。")))
                                             return false;
                                         // The latest of every row left, not only of those the
                                         // search's date range loaded.
                                         UnicodeString latest;
                                         if (!Tavrel::GetLatestWarehousingDay(GoodsTurn, latest)) {
                                             failure = QStringLiteral("棚卸の取消に伴う在庫変更に失敗しました。");
                                             return false;
                                         }
                                         // The date goes into the record before the update, which
                                         // writes both together with the deletion.
                                         record.仕入日 = latest;
                                         if (!Stock.UpdateStockDataList(record, false, true, true)) {
                                             failure = QStringLiteral("棚卸の取消に伴う在庫変更に失敗しました。");
                                             return false;
                                         }
                                         return true;
                                     });
    if (stored)
        Redisplay();
}

