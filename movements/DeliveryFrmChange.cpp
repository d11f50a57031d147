// Corrections from the reference view: a shipment row changed in place, a shipment or
// return row cancelled, a division cancelled. Each one writes its row, the sums and the
// stock row's summary columns all or nothing, and the window and the main list then show
// what the file holds.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/MovementCommit.h"
#include "model/SerialNumber.h"
#include "model/StockCountCheck.h"
#include "model/StockSummary.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementTexts.h"
#include "movements/ShipmentCoverBox.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

using Tavrel::HistoryName;
using Tavrel::StockColumnDispName;

namespace {

constexpr int kMaxDetailUnits = 4096;

} // namespace

ClsWSHistory* TDeliveryForm::CurrentHistoryRow() const
{
    return ShipmentGrid->isHidden() ? nullptr : Tavrel::HistoryRowObject(*ShipmentGrid, ShipmentGrid->Row());
}

TDeliveryForm::CountedWrite TDeliveryForm::WriteHistoryChange(const UnicodeString& goodsTurn,
                                                              const std::function<bool()>& write,
                                                              const char16_t* missingText, const char16_t* failedText,
                                                              const nsDouble* answered)
{
    // The row, the sums, the summary columns and a remembered destination stand or fall
    // together: a row another copy removed, or a stock row gone, must not leave a half-made
    // correction behind.
    bool missing = false;
    ClsStockData* stock = nullptr;
    const Tavrel::MovementLists lists{.GoodsTurns = {goodsTurn},
                                      .Sales = true,
                                      .Inputs = true,
                                      .ReadAgain = [this] { ReloadHistory(GoodsTurn); }};
    const vcl::FailureWatch watch;
    bool moved = false;
    const bool written = Tavrel::CommitMovement(lists, [&] {
        if (answered) {
            const std::optional<bool> still = Tavrel::StockCountStill(goodsTurn, *answered);
            moved = still == false;
            if (!still || !*still)
                return false;
        }
        if (!write() || !AllSSList.SSLoad(GoodsTurn))
            return false;
        stock = Stock.GetStockDataFromGoodsTurn(goodsTurn);
        missing = stock == nullptr;
        return stock && Tavrel::UpdateOneStockSummaryField(stock, true);
    });
    if (moved)
        return CountedWrite::CountMoved;
    if (!written) {
        nsLib::FailureMsgBox(this, vcl::Format(missing ? missingText : failedText, goodsTurn), watch.Reason());
        return CountedWrite::Failed;
    }
    // Stored already: a row that cannot be read back keeps the values it had.
    static_cast<void>(Stock.ReloadStockData(stock, true));
    return CountedWrite::Stored;
}

// ---------------------------------------------------------------------------------------------
// 出庫変更

void TDeliveryForm::ShipmentChangeBtnClick(QObject*)
{
    if (ManageMode == 1)
        EnterChangeInput();
    else if (ManageMode == 3)
        ChangeShipment();
}

void TDeliveryForm::OpenRowInputs(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        MakePossibleInputControl(control, false);
    ShipmentCancelBtn->SetEnabled(false);
    MakeBillBtn->SetEnabled(false);
    CancelBtn->SetCaption(QStringLiteral("ｷｬﾝｾﾙ"));
}

void TDeliveryForm::EnterChangeInput()
{
    OpenRowInputs({ShipmentNameEdit, ChargePersonEdit, SalesNumberEdit, SellingPriceEdit, FeeEdit, PaymentMoneyEdit,
                   ProcessCostEdit, SalesDayEdit, GrossProfitEdit, ProductsMemo, SalesDayRefBtn, NextSalesDayBtn,
                   PrevSalesDayBtn, ZipNumberEdit, AddressEdit, Address2Edit, TELEdit, FAXEdit, MailEdit, NoteEdit,
                   ExStr1Edit, ExStr2Edit, ZipToAddressBtn});
    MakeImpossibleAllNoInputTargetControl();
    SetFirstFocus(ShipmentNameEdit);
    ManageMode = 3;
}

void TDeliveryForm::ChangeShipment()
{
    if (!GoodsTurnStock()) {
        nsLib::ExcMsgBox(this, u"指定された%s[%s]の在庫はありません、出庫処理は行えません",
                         StockColumnDispName(dfGoodsTurn), GoodsTurn);
        return;
    }
    if (!CurrentSales)
        return;
    const nsDouble quantity = money_.Value(Tavrel::ShipmentMoney::Quantity);
    if (quantity.IsNull()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofShipmentCount));
        return;
    }
    // A row without a sales day sorts before every other movement and would drop out of
    // the balance after a stocktaking: refused as the shipment refuses it.
    if (SalesDayEdit->Text().trimmed().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofSalesDate));
        return;
    }
    const nsDouble before = CurrentSales->ShipmentCount;
    if (ProductsMemo->Text().size() > kMaxDetailUnits) {
        nsLib::ErrMsgBox(this, u"%sの文字列が長すぎます。(全角2048文字以内)", HistoryName(ofShipmentDetail));
        return;
    }
    const char16_t* const failedText = u"品番[%s]の出庫情報の変更に失敗しました。\n出庫情報は変更されていません。";
    if (RefusesUnstorableInputs() || !Tavrel::ShipmentLoweringAllowed(this, *CurrentSales, quantity, failedText)
        || nsLib::YesNoMsgBox(this, u"出庫情報の変更をしてもよろしいですか") != 0)
        return;
    // A count moved by another copy reads the lists again, CurrentSales with them.
    const ClsSalesData shown = *CurrentSales;
    for (;;) {
        ClsStockData* stock = RereadStock();
        if (!stock)
            return;
        // The count just reread, as the commit reads it again: only another copy's write tells them apart.
        const nsDouble counted = stock->在庫数;
        const double zeroIfUnset[] = {counted.IsNull() ? 0.0 : counted.value, quantity.IsNull() ? 0.0 : quantity.value,
                                      before.IsNull() ? 0.0 : before.value};
        if (zeroIfUnset[0] - zeroIfUnset[1] + zeroIfUnset[2] < 0
            && !AskBelowZero(quantity.IsNull() ? nsDouble(0.0) : quantity,
                             u"%sが%sの場合、%sが0未満になります。処理を続行しますか。"))
            return;

        // ID, time and kind stay; everything the inputs hold is taken, under a new running number.
        ClsSalesData row = SalesRowFromInputs();
        row.ID = shown.ID;
        row.Time = shown.Time;
        row.Kind = shown.Kind;
        const CountedWrite written = WriteHistoryChange(
            GoodsTurn,
            [this, &row] {
                // The take-backs are held against the shipments as stored now by the update itself.
                const int serial = Tavrel::GetSerialNumber();
                row.SerialNumber = serial;
                if (serial < 0 || !Sales.Update(&row))
                    return false;
                Inpts.AddInputData(ShipmentNameEdit->objectName(), row.ShipmentName);
                return true;
            },
            u"出庫情報の変更に伴う品番[%s]の在庫情報の取得に失敗しました。", failedText, &counted);
        if (written == CountedWrite::Failed)
            return;
        if (written == CountedWrite::Stored)
            break;
        // Another copy moved the count the answer stood on: asked again from the count now.
    }
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    MakePossibleInputControl(ShipmentCancelBtn, false);
    MakePossibleInputControl(MakeBillBtn, false);
    ShipmentReference(GoodsTurn);
    Tavrel::DispLatestInfo(false, false);
}

// ---------------------------------------------------------------------------------------------
// 出庫取消, 返品取消, 分解取消

void TDeliveryForm::ShipmentCancelBtnClick(QObject*)
{
    const ClsWSHistory* merged = CurrentHistoryRow();
    if (!merged || !merged->SalesData)
        return;
    const ClsSalesData key = *merged->SalesData; // the list it lies in goes with the deletion
    const char16_t* const failedText = u"品番[%s]の履歴の削除に失敗しました。\n削除は行われていません。";
    if (!Tavrel::ShipmentLoweringAllowed(this, key, nsDouble(), failedText)
        || nsLib::YesNoMsgBox(this, u"選択返品情報の削除をしてもよろしいですか") != 0)
        return;
    if (WriteHistoryChange(
            GoodsTurn, [this, &key] { return SalesList.Delete(&key); },
            u"返品情報の削除に伴う品番[%s]の在庫情報の取得に失敗しました。", failedText)
        != CountedWrite::Stored)
        return;
    SetControlDataFromDesignatedGoodsTurn(GoodsTurn);
    ShipmentGridClick(ShipmentGrid);
    Tavrel::DispLatestInfo(false, false);
}

void TDeliveryForm::cancelDivideBtnClick(QObject*)
{
    const ClsWSHistory* merged = CurrentHistoryRow();
    if (!merged || !merged->SalesData)
        return;
    const ClsSalesData key = *merged->SalesData;
    ClsStockData* set = Stock.GetStockDataFromGoodsTurn(key.GoodsTurn);
    if (!set) {
        nsLib::ErrMsgBox(this, u"セット商品分解に伴う品番[%s]の在庫情報の取得に失敗しました。", key.GoodsTurn);
        return;
    }
    // The members are read for the record's sake; whether it is a set at all is its flag.
    static_cast<void>(set->LoadColony());
    if (!set->群体) {
        nsLib::ErrMsgBox(this, u"セット商品で無い在庫に対しては分解取消を行う事は出来ません。");
        return;
    }
    if (nsLib::YesNoMsgBox(this, u"選択分解履歴の取消をしてもよろしいですか？\n分解の取消の場合は、\nセットの履歴が消去"
                                 u"されてその分の在庫数が増えます。\nセットを構成する商品の在庫数は変化しません。\n(※"
                                 u"在庫情報の状態によっては処理が出来ない場合があります)")
        != 0)
        return;
    // Only the set's own row goes: the components it returned to stock stay where they are.
    if (WriteHistoryChange(key.GoodsTurn, [this, &key] { return SalesList.Delete(&key); },
                           u"分解履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。",
                           u"品番[%s]の分解履歴の削除に失敗しました。\n分解取消は行われていません。")
        != CountedWrite::Stored)
        return;
    SetControlDataFromDesignatedGoodsTurn(GoodsTurn);
    ShipmentGridClick(ShipmentGrid);
    Tavrel::DispLatestInfo(false, false);
}
