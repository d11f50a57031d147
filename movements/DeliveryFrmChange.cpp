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
#include "model/StockRowGone.h"
#include "model/StockSummary.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementTexts.h"
#include "movements/ShipmentCoverBox.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

using Tavrel::HistoryName;
using Tavrel::ShipmentMoney;
using Tavrel::StockColumnDispName;

ClsWSHistory* TDeliveryForm::CurrentHistoryRow() const
{
    return ShipmentGrid->isHidden() ? nullptr : Tavrel::HistoryRowObject(*ShipmentGrid, ShipmentGrid->Row());
}

TDeliveryForm::CountedWrite TDeliveryForm::WriteHistoryChange(const UnicodeString& goodsTurn,
                                                              const std::function<bool(CountedWrite& why)>& write,
                                                              const char16_t* missingText, const char16_t* failedText,
                                                              const nsDouble* answered,
                                                              const std::vector<Tavrel::HeldHistory::Written>& wrote)
{
    // The row, the sums, the summary columns and a remembered destination stand or fall
    // together: a row another copy removed, or a stock row gone, must not leave a half-made
    // correction behind.
    bool missing = false;
    ClsStockData* stock = nullptr;
    // A row another copy moved into the trash since this copy read it: the commit refuses it.
    UnicodeString trashed;
    const Tavrel::MovementLists lists{.GoodsTurns = {goodsTurn},
                                      .Sales = true,
                                      .Inputs = true,
                                      .ReadAgain = [this] { ReloadHistory(GoodsTurn); },
                                      .Trashed = &trashed};
    const vcl::FailureWatch watch;
    CountedWrite why = CountedWrite::Failed;
    UnicodeString goneText;
    HeldHistory.BeforeOwnCommit();
    const bool written = Tavrel::CommitMovement(lists, [&] {
        if (answered) {
            const std::optional<bool> still = Tavrel::StockCountStill(goodsTurn, *answered);
            if (still == false)
                why = CountedWrite::CountMoved;
            if (!still || !*still)
                return false;
        }
        if (!write(why)) {
            // Which row went is read while the file is as the write found it.
            if (why == CountedWrite::RowGone)
                goneText = Tavrel::HistoryRowGoneTextOf(goodsTurn);
            return false;
        }
        if (!AllSSList.SSLoad(GoodsTurn))
            return false;
        stock = Stock.GetStockDataFromGoodsTurn(goodsTurn);
        missing = stock == nullptr;
        if (!stock || !Tavrel::UpdateOneStockSummaryField(stock, true))
            return false;
        // Read back while the commit holds the history's figures, rather than read again
        // after it; a failed commit reads the record again. A row that cannot be read back
        // keeps the values it had.
        static_cast<void>(Stock.ReloadStockData(stock, true));
        return true;
    });
    if (!written && !trashed.isEmpty()) {
        // The item is gone for this window: it closes, and the list drops the row after.
        nsLib::ErrMsgBox(this, u"%s", Tavrel::StockRowGoneText(trashed));
        rowGone_ = true;
        SetModalResult(mrCancel);
        return CountedWrite::RowGone;
    }
    if (!written && why == CountedWrite::CountMoved)
        return why;
    if (!written && why == CountedWrite::RowGone) {
        // Told only now that the transaction is over and the lists show what the file holds.
        nsLib::ErrMsgBox(this, u"%s", goneText);
        return why;
    }
    if (!written) {
        nsLib::FailureMsgBox(this, vcl::Format(missing ? missingText : failedText, goodsTurn), watch.Reason());
        return CountedWrite::Failed;
    }
    HeldHistory.OwnCommit(wrote);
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
    if (!CurrentSales)
        return;
    // The count the change is entered against is the file's now; the press reads it again,
    // which costs nothing while the file stays as it is.
    if (GoodsTurnStock() && !RereadStock())
        return;
    // What the window shows now is what the person's change is told from.
    changeShown_ = *CurrentSales;
    changeInputs_ = SalesRowFromInputs();
    changeMoney_ = money_;
    OpenRowInputs({ShipmentNameEdit, ChargePersonEdit, SalesNumberEdit, SellingPriceEdit, FeeEdit, PaymentMoneyEdit,
                   ProcessCostEdit, SalesDayEdit, GrossProfitEdit, ProductsMemo, SalesDayRefBtn, NextSalesDayBtn,
                   PrevSalesDayBtn, ZipNumberEdit, AddressEdit, Address2Edit, TELEdit, FAXEdit, MailEdit, NoteEdit,
                   ExStr1Edit, ExStr2Edit, ZipToAddressBtn});
    MakeImpossibleAllNoInputTargetControl();
    SetFirstFocus(ShipmentNameEdit);
    ManageMode = 3;
}

namespace {

// The money figures of a row of 販売データ, in the order of ShipmentMoney's figures.
constexpr nsDouble ClsSalesData::* kSalesFigureMembers[] = {
    &ClsSalesData::ShipmentCount,  &ClsSalesData::SalesPrice,      &ClsSalesData::Fee,
    &ClsSalesData::TransferAmount, &ClsSalesData::ShipmentExpense, &ClsSalesData::GrossProfit};
static_assert(std::size(kSalesFigureMembers) == Tavrel::ShipmentMoney::kFigureCount);

// The texts a shipment change takes from its inputs.
constexpr UnicodeString ClsSalesData::* kChangedSalesTexts[] = {
    &ClsSalesData::SalesDate, &ClsSalesData::ShipmentName, &ClsSalesData::ChargePerson, &ClsSalesData::ShipmentInfo,
    &ClsSalesData::ZipCode,   &ClsSalesData::Address,      &ClsSalesData::Address2,     &ClsSalesData::Phone,
    &ClsSalesData::Fax,       &ClsSalesData::Mail,         &ClsSalesData::Remarks,      &ClsSalesData::Addition1,
    &ClsSalesData::Addition2};

} // namespace

ClsSalesData TDeliveryForm::ChangedSalesRow(const ClsSalesData& stored, const ClsStockData& stock) const
{
    ClsSalesData row = stored;
    const ClsSalesData typed = SalesRowFromInputs();
    for (UnicodeString ClsSalesData::*text : kChangedSalesTexts)
        if (typed.*text != changeInputs_.*text)
            row.*text = typed.*text;
    ShipmentMoney::Figures storedFigures{};
    bool sameFigures = true;
    for (int figure = 0; figure < ShipmentMoney::kFigureCount; ++figure) {
        storedFigures[figure] = stored.*kSalesFigureMembers[figure];
        sameFigures = sameFigures
                      && ShipmentMoney::Same(storedFigures[figure], changeMoney_.Value(ShipmentMoney::Figure(figure)));
    }
    // The money as the window holds it when no other copy changed the figures it showed;
    // else the person's changes made again on the figures stored, so that what follows from
    // them (the fee, the transfer, the profit) counts the stored quantity and price.
    ShipmentMoney money = money_;
    if (!sameFigures) {
        money = ShipmentMoney::StoredSale(MoneyRules(), storedFigures, stock.原価, stock.予定価格);
        for (const ShipmentMoney::Figure figure : editedFigures_)
            if (!ShipmentMoney::Same(money_.Value(figure), changeMoney_.Value(figure)))
                static_cast<void>(money.Change(figure, money_.Value(figure))); // false: the value stood already
    }
    for (int figure = 0; figure < ShipmentMoney::kFigureCount; ++figure) {
        const nsDouble& value = money.Value(ShipmentMoney::Figure(figure));
        if (!ShipmentMoney::Same(value, storedFigures[figure]))
            row.*kSalesFigureMembers[figure] = value;
    }
    return row;
}

void TDeliveryForm::EndChangeInput()
{
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    MakePossibleInputControl(ShipmentCancelBtn, false);
    MakePossibleInputControl(MakeBillBtn, false);
    ShipmentReference(GoodsTurn);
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
    if (money_.Value(Tavrel::ShipmentMoney::Quantity).IsNull()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofShipmentCount));
        return;
    }
    // A row without a sales day sorts before every other movement and would drop out of
    // the balance after a stocktaking: refused as the shipment refuses it.
    if (SalesDayEdit->Text().trimmed().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofSalesDate));
        return;
    }
    if (ProductsMemo->Text().size() > kMaxDetailUnits) {
        nsLib::ErrMsgBox(this, u"%sの文字列が長すぎます。(全角2048文字以内)", HistoryName(ofShipmentDetail));
        return;
    }
    const char16_t* const failedText = u"品番[%s]の出庫情報の変更に失敗しました。\n出庫情報は変更されていません。";
    if (RefusesUnstorableInputs())
        return;
    const UnicodeString id = changeShown_.ID;
    // What was taken back stays covered by the count the change leaves on the row as stored.
    ClsSalesData onFile;
    if (Tavrel::ReadStoredSalesRow(GoodsTurn, id, onFile) == true) {
        const ClsSalesData changed = ChangedSalesRow(onFile, *GoodsTurnStock());
        if (!Tavrel::ShipmentLoweringAllowed(this, onFile, changed.ShipmentCount, failedText))
            return;
    }
    if (nsLib::YesNoMsgBox(this, u"出庫情報の変更をしてもよろしいですか") != 0)
        return;
    for (;;) {
        ClsStockData* stock = RereadStock();
        if (!stock)
            return;
        // The row as another copy may have left it: the count the question counts from, and
        // the fields the person did not change, are the stored ones.
        ClsSalesData stored;
        const vcl::FailureWatch watch;
        const std::optional<bool> found = Tavrel::ReadStoredSalesRow(GoodsTurn, id, stored);
        if (!found) {
            nsLib::FailureMsgBox(this, vcl::Format(failedText, GoodsTurn), watch.Reason());
            return;
        }
        if (!*found) {
            nsLib::ErrMsgBox(this, u"%s", Tavrel::HistoryRowGoneTextOf(GoodsTurn));
            EndChangeInput();
            Tavrel::DispLatestInfo(false, false);
            return;
        }
        const ClsSalesData changed = ChangedSalesRow(stored, *stock);
        const nsDouble quantity = changed.ShipmentCount;
        const nsDouble before = stored.ShipmentCount;
        if (!Tavrel::ShipmentLoweringAllowed(this, stored, quantity, failedText))
            return;
        // The count just reread, as the commit reads it again: only another copy's write tells them apart.
        const nsDouble counted = stock->在庫数;
        const double zeroIfUnset[] = {counted.IsNull() ? 0.0 : counted.value, quantity.IsNull() ? 0.0 : quantity.value,
                                      before.IsNull() ? 0.0 : before.value};
        if (zeroIfUnset[0] - zeroIfUnset[1] + zeroIfUnset[2] < 0
            && !AskBelowZero(quantity.IsNull() ? nsDouble(0.0) : quantity,
                             u"%sが%sの場合、%sが0未満になります。処理を続行しますか。"))
            return;

        const ClsStockData costed = *stock;
        const CountedWrite written = WriteHistoryChange(
            GoodsTurn,
            [this, &id, &costed, &before, &quantity](CountedWrite& why) {
                // Read again under the lock: a row gone or a count moved since the question
                // is told or asked again after the rollback.
                ClsSalesData now;
                const std::optional<bool> still = Tavrel::ReadStoredSalesRow(GoodsTurn, id, now);
                if (!still)
                    return false;
                if (!*still) {
                    why = CountedWrite::RowGone;
                    return false;
                }
                ClsSalesData row = ChangedSalesRow(now, costed);
                if (!ShipmentMoney::Same(now.ShipmentCount, before)
                    || !ShipmentMoney::Same(row.ShipmentCount, quantity)) {
                    why = CountedWrite::CountMoved;
                    return false;
                }
                // ID, time and kind stay; the changed fields are written under a new running number.
                const int serial = Tavrel::GetSerialNumber();
                row.SerialNumber = serial;
                if (serial < 0 || !ClsSalesDataList::UpdateChanged(now, row))
                    return false;
                Inpts.AddInputData(ShipmentNameEdit->objectName(), row.ShipmentName);
                return true;
            },
            u"出庫情報の変更に伴う品番[%s]の在庫情報の取得に失敗しました。", failedText, &counted,
            {{.shipment = true, .id = id, .added = false}});
        if (written == CountedWrite::Failed)
            return;
        if (written == CountedWrite::RowGone) {
            EndChangeInput();
            Tavrel::DispLatestInfo(false, false);
            return;
        }
        if (written == CountedWrite::Stored)
            break;
        // Another copy moved the count the answer stood on: asked again from the count now.
    }
    EndChangeInput();
    ShowLatestListKeepingRow();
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
    const CountedWrite written = WriteHistoryChange(
        GoodsTurn, [this, &key](CountedWrite& why) { return DeletionWritten(SalesList.Delete(&key), why); },
        u"返品情報の削除に伴う品番[%s]の在庫情報の取得に失敗しました。", failedText);
    ShowHistoryAfterDeletion(written);
}

bool TDeliveryForm::DeletionWritten(Tavrel::RowDeletion deletion, CountedWrite& why)
{
    if (deletion == Tavrel::RowDeletion::Gone)
        why = CountedWrite::RowGone;
    return deletion == Tavrel::RowDeletion::Deleted;
}

void TDeliveryForm::ShowHistoryAfterDeletion(CountedWrite written)
{
    if (written != CountedWrite::Stored && written != CountedWrite::RowGone)
        return;
    // A row another copy deleted first left the history to the rollback, which read it again
    // without the row; a row this copy deleted is shown gone from a fresh reading.
    if (written == CountedWrite::Stored)
        SetControlDataFromDesignatedGoodsTurn(GoodsTurn);
    ShipmentGridClick(ShipmentGrid);
    if (written == CountedWrite::Stored)
        ShowLatestListKeepingRow();
    else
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
    const CountedWrite written = WriteHistoryChange(
        key.GoodsTurn, [this, &key](CountedWrite& why) { return DeletionWritten(SalesList.Delete(&key), why); },
        u"分解履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。",
        u"品番[%s]の分解履歴の削除に失敗しました。\n分解取消は行われていません。");
    ShowHistoryAfterDeletion(written);
}
