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
#include "model/StockSummary.h"
#include "model/TakeBack.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

using Tavrel::HistoryName;
using Tavrel::StockColumnDispName;

namespace {

constexpr int kMaxDetailUnits = 4096;

double PiecesOrZero(const nsDouble& value)
{
    return value.IsNull() ? 0.0 : value.value;
}

} // namespace

bool TDeliveryForm::KeepsTakeBacksCovered(const ClsSalesData& row, const nsDouble& after, const UnicodeString& refusal,
                                          const char16_t* failedText)
{
    // A take-back row names no shipment: what came back is held against all the shipments
    // together, as the take-back's own limit holds it.
    if (row.Kind != skShipment)
        return true;
    const vcl::FailureWatch watch;
    const std::optional<bool> covered =
        Tavrel::ShipmentsStillCoverTakeBacks(row.GoodsTurn, row.ID, PiecesOrZero(row.ShipmentCount), PiecesOrZero(after));
    if (!covered)
        nsLib::FailureMsgBox(this, vcl::Format(failedText, row.GoodsTurn), watch.Reason());
    else if (!*covered)
        nsLib::ErrMsgBox(this, refusal);
    return covered.value_or(false);
}

bool TDeliveryForm::TakeBacksStillCovered(const ClsSalesData& row, const nsDouble& after, const UnicodeString& refusal)
{
    // Another copy may have taken some back since the question.
    if (row.Kind != skShipment)
        return true;
    const std::optional<bool> covered =
        Tavrel::ShipmentsStillCoverTakeBacks(row.GoodsTurn, row.ID, PiecesOrZero(row.ShipmentCount), PiecesOrZero(after));
    if (covered && !*covered)
        vcl::ReportFailure(refusal);
    return covered.value_or(false);
}

ClsWSHistory* TDeliveryForm::CurrentHistoryRow() const
{
    return ShipmentGrid->isHidden() ? nullptr : Tavrel::HistoryRowObject(*ShipmentGrid, ShipmentGrid->Row());
}

bool TDeliveryForm::WriteHistoryChange(const UnicodeString& goodsTurn, const std::function<bool()>& write,
                                       const char16_t* missingText, const char16_t* failedText)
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
    const bool written = Tavrel::CommitMovement(lists, [&] {
        if (!write() || !AllSSList.SSLoad(GoodsTurn))
            return false;
        stock = Stock.GetStockDataFromGoodsTurn(goodsTurn);
        missing = stock == nullptr;
        return stock && Tavrel::UpdateOneStockSummaryField(stock, true);
    });
    if (!written) {
        nsLib::FailureMsgBox(this, vcl::Format(missing ? missingText : failedText, goodsTurn), watch.Reason());
        return false;
    }
    // Stored already: a row that cannot be read back keeps the values it had.
    static_cast<void>(Stock.ReloadStockData(stock, true));
    return true;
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
    const UnicodeString belowTakeBacks =
        vcl::Format(u"%sが%sの場合、%sの合計が取戻された数量を下回ります。\n先に取戻取消を行ってください。",
                    HistoryName(ofShipmentCount), QString::number(PiecesOrZero(quantity), 'g', 15),
                    HistoryName(ofShipmentCount));
    const char16_t* const failedText = u"品番[%s]の出庫情報の変更に失敗しました。\n出庫情報は変更されていません。";
    if (RefusesUnstorableInputs() || !KeepsTakeBacksCovered(*CurrentSales, quantity, belowTakeBacks, failedText)
        || nsLib::YesNoMsgBox(this, u"出庫情報の変更をしてもよろしいですか") != 0)
        return;
    ClsStockData* stock = RereadStock();
    if (!stock)
        return;
    const double zeroIfUnset[] = {stock->在庫数.IsNull() ? 0.0 : stock->在庫数.value,
                                  quantity.IsNull() ? 0.0 : quantity.value, before.IsNull() ? 0.0 : before.value};
    if (zeroIfUnset[0] - zeroIfUnset[1] + zeroIfUnset[2] < 0
        && !AskBelowZero(quantity.IsNull() ? nsDouble(0.0) : quantity,
                         u"%sが%sの場合、%sが0未満になります。処理を続行しますか。"))
        return;

    // ID, time and kind stay; everything the inputs hold is taken, under a new running number.
    ClsSalesData row = SalesRowFromInputs();
    row.ID = CurrentSales->ID;
    row.Time = CurrentSales->Time;
    row.Kind = CurrentSales->Kind;
    const ClsSalesData stored = *CurrentSales;
    const bool written = WriteHistoryChange(
        GoodsTurn,
        [this, &row, &stored, &belowTakeBacks] {
            if (!TakeBacksStillCovered(stored, row.ShipmentCount, belowTakeBacks))
                return false;
            const int serial = Tavrel::GetSerialNumber();
            row.SerialNumber = serial;
            if (serial < 0 || !Sales.Update(&row))
                return false;
            Inpts.AddInputData(ShipmentNameEdit->objectName(), row.ShipmentName);
            return true;
        },
        u"出庫情報の変更に伴う品番[%s]の在庫情報の取得に失敗しました。", failedText);
    if (!written)
        return;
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
    const UnicodeString belowTakeBacks =
        vcl::Format(u"出庫取消を行うと%sの合計が取戻された数量を下回ります。\n先に取戻取消を行ってください。",
                    HistoryName(ofShipmentCount));
    const char16_t* const failedText = u"品番[%s]の履歴の削除に失敗しました。\n削除は行われていません。";
    if (!KeepsTakeBacksCovered(key, nsDouble(0.0), belowTakeBacks, failedText)
        || nsLib::YesNoMsgBox(this, u"選択返品情報の削除をしてもよろしいですか") != 0)
        return;
    if (!WriteHistoryChange(
            GoodsTurn,
            [this, &key, &belowTakeBacks] {
                return TakeBacksStillCovered(key, nsDouble(0.0), belowTakeBacks) && SalesList.Delete(&key);
            },
            u"返品情報の削除に伴う品番[%s]の在庫情報の取得に失敗しました。", failedText))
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
    if (!WriteHistoryChange(key.GoodsTurn, [this, &key] { return SalesList.Delete(&key); },
                            u"分解履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。",
                            u"品番[%s]の分解履歴の削除に失敗しました。\n分解取消は行われていません。"))
        return;
    SetControlDataFromDesignatedGoodsTurn(GoodsTurn);
    ShipmentGridClick(ShipmentGrid);
    Tavrel::DispLatestInfo(false, false);
}
