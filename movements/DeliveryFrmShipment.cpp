// The shipment commit: the checks in order, the re-read of the stock row, then the
// writes, all or nothing; and the run that ships several goods numbers one after the other.
#include "controls/XnsSrchItemEdit.h"
#include "foundation/UnstorableTextBox.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/MovementCommit.h"
#include "model/SerialNumber.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/FailureReasons.h"

using Tavrel::HistoryName;
using Tavrel::StockColumnDispName;

namespace {

constexpr int kMaxShipmentDetailUnits = 4096;
constexpr int kMaxNoteUnits = 255;

} // namespace

void TDeliveryForm::ShipmentManagementBtnClick(QObject*)
{
    if (Shipment())
        SetModalResult(mrOk);
}

void TDeliveryForm::DeliveryTimerTimer(QObject*)
{
    DeliveryTimer->SetEnabled(false);
    const bool shipped = Shipment();
    ContinuousShip = false;
    if (shipped)
        SetModalResult(mrOk);
}

bool TDeliveryForm::ConfirmShipment(ClsStockData& stock)
{
    const nsDouble quantity = money_.Value(Tavrel::ShipmentMoney::Quantity);
    if (quantity.IsNull()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofShipmentCount));
        return false;
    }
    if (SalesDayEdit->Text().trimmed().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofSalesDate));
        return false;
    }
    const nsDouble stockCount = stock.在庫数;
    if (ProductsMemo->Text().size() > kMaxShipmentDetailUnits) {
        nsLib::ErrMsgBox(this, u"%sの文字列が長すぎます。(全角2047文字以内)", HistoryName(ofShipmentDetail));
        return false;
    }
    if (NoteEdit->Text().size() > kMaxNoteUnits) {
        nsLib::ErrMsgBox(this, u"%sの文字列が長すぎます。(全角127文字以内)", HistoryName(ofRemarks));
        return false;
    }
    if (RefusesUnstorableInputs())
        return false;
    if (!ContinuousShip
        && nsLib::YesNoMsgBox(this, u"%s[%s] %s[%s]を出庫してもよろしいですか", StockColumnDispName(dfGoodsTurn), GoodsTurn,
                              StockColumnDispName(dfTradeName), stock.商品名) != 0)
        return false;
    return static_cast<double>(quantity) <= static_cast<double>(stockCount)
           || AskBelowZero(quantity, u"%sが%sの場合、%sが0未満になります。\n処理を続行しますか。");
}

bool TDeliveryForm::AskBelowZero(const nsDouble& quantity, const char16_t* text)
{
    return nsLib::YesNoExcMsgBox(this, text, HistoryName(ofShipmentCount),
                                 QString::number(static_cast<double>(quantity), 'g', 15),
                                 StockColumnDispName(dfStockCount)) == 0;
}

bool TDeliveryForm::Shipment()
{
    ClsStockData* found = GoodsTurnStock();
    if (!found) {
        nsLib::ErrMsgBox(this, u"品番[%s]は存在しません", GoodsTurn);
        return false;
    }
    if (!ConfirmShipment(*found))
        return false;
    ClsStockData* stock = RereadStock();
    if (!stock)
        return false;
    ClsSalesData row = SalesRowFromInputs();
    row.Kind = skShipment;
    if (!WriteSalesRow(row, *stock, u"品番[%s]の出庫の登録に失敗しました。\n出庫は行われていません。"))
        return false;
    SetControlDataFromDesignatedGoodsTurn(GoodsTurn);
    Tavrel::DispLatestInfo(false, false);
    return true;
}

ClsStockData* TDeliveryForm::RereadStock()
{
    // Only the row as it stands in the database now may be written from.
    ClsStockData* stock = GoodsTurnStock();
    if (!stock) {
        nsLib::ErrMsgBox(this, u"出庫処理に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn);
        return nullptr;
    }
    if (!Stock.ReloadStockData(stock, true)) {
        const UnicodeString field = DSets.size() > dfGoodsTurn ? DSets[dfGoodsTurn].GetFieldName()
                                                               : DSetsMaster[dfGoodsTurn].GetFieldName();
        nsLib::ErrMsgBox(this, u"指定の%s[%s]の在庫情報は他のTavrelによって削除されたか、%sが変更されました。", field,
                         stock->品番, field);
        return nullptr;
    }
    return stock;
}

ClsSalesData TDeliveryForm::SalesRowFromInputs() const
{
    ClsSalesData row;
    row.GoodsTurn = GoodsTurn;
    // The money as the person gave it, never as a field shows it.
    row.ShipmentCount = money_.Value(Tavrel::ShipmentMoney::Quantity);
    row.ShipmentExpense = money_.Value(Tavrel::ShipmentMoney::Expense);
    row.SalesPrice = money_.Value(Tavrel::ShipmentMoney::Price);
    row.Fee = money_.Value(Tavrel::ShipmentMoney::Fee);
    row.TransferAmount = money_.Value(Tavrel::ShipmentMoney::Transfer);
    row.SalesDate = SalesDayEdit->Text();
    row.Time = vcl::Now().toString(QStringLiteral("HHmmss"));
    row.GrossProfit = money_.Value(Tavrel::ShipmentMoney::Profit);
    row.ShipmentName = ShipmentNameEdit->GetText();
    row.ChargePerson = ChargePersonEdit->GetText();
    row.ShipmentInfo = ProductsMemo->Text();
    row.ZipCode = ZipNumberEdit->Text();
    row.Address = AddressEdit->Text();
    row.Address2 = Address2Edit->Text();
    row.Phone = TELEdit->Text();
    row.Fax = FAXEdit->Text();
    row.Mail = MailEdit->Text();
    row.Remarks = NoteEdit->Text();
    row.Addition1 = ExStr1Edit->Text();
    row.Addition2 = ExStr2Edit->Text();
    return row;
}

bool TDeliveryForm::RefusesUnstorableInputs()
{
    return Tavrel::RefuseUnstorableText(this, {{SalesDayEdit, HistoryName(ofSalesDate), SalesDayEdit->Text()},
                                               {ShipmentNameEdit, HistoryName(ofShipmentName), ShipmentNameEdit->GetText()},
                                               {ChargePersonEdit, HistoryName(ofChargePerson), ChargePersonEdit->GetText()},
                                               {ProductsMemo, HistoryName(ofShipmentDetail), ProductsMemo->Text()},
                                               {ZipNumberEdit, HistoryName(ofZipCode), ZipNumberEdit->Text()},
                                               {AddressEdit, HistoryName(ofAddress), AddressEdit->Text()},
                                               {Address2Edit, HistoryName(ofAddress2), Address2Edit->Text()},
                                               {TELEdit, HistoryName(ofPhone), TELEdit->Text()},
                                               {FAXEdit, HistoryName(ofFax), FAXEdit->Text()},
                                               {MailEdit, HistoryName(ofMail), MailEdit->Text()},
                                               {NoteEdit, HistoryName(ofRemarks), NoteEdit->Text()},
                                               {ExStr1Edit, HistoryName(ofAddition1), ExStr1Edit->Text()},
                                               {ExStr2Edit, HistoryName(ofAddition2), ExStr2Edit->Text()}});
}

bool TDeliveryForm::WriteSalesRow(ClsSalesData& row, ClsStockData& stock, const char16_t* failedText)
{
    // The running number, the row and the sums stand or fall together; inside a caller's
    // transaction this commit nests and the caller's decides in the end. An exception goes
    // on to the exception box once the lists are read again.
    // The remembered destination goes in the same commit, so one movement syncs the file once.
    const Tavrel::MovementLists lists{.GoodsTurns = {GoodsTurn},
                                      .Sales = true,
                                      .Inputs = true,
                                      .ReadAgain = [this] { ReloadHistory(GoodsTurn); }};
    const vcl::FailureWatch watch;
    const bool written = Tavrel::CommitMovement(lists, [&] {
        const int serial = Tavrel::GetSerialNumber();
        row.SerialNumber = serial;
        if (serial < 0 || !Sales.AddSales(&row, true))
            return false;
        Inpts.AddInputData(ShipmentNameEdit->objectName(), row.ShipmentName);
        return AllSSList.SSLoad(GoodsTurn) && Tavrel::UpdateOneStockSummaryField(&stock, true);
    });
    if (!written) {
        nsLib::FailureMsgBox(this, vcl::Format(failedText, GoodsTurn), watch.Reason());
        // Inside a run of several shipments whose transaction the engine undid by itself (a
        // full disk), nothing more can be stored through this window: it closes.
        if (nsDAOTransaction::Lost(DB))
            SetModalResult(mrCancel);
        return false;
    }
    // Stored already: a row that cannot be read back keeps the values it was shipped with.
    static_cast<void>(Stock.ReloadStockData(&stock, true));
    return true;
}

bool TDeliveryForm::AutomaticShipmentManagements(const std::vector<UnicodeString>& goodsTurns)
{
    for (const UnicodeString& goodsTurn : goodsTurns) {
        const ClsStockData* stock = Stock.GetStockDataFromGoodsTurn(goodsTurn);
        if (!stock) {
            nsLib::ErrMsgBox(this, u"自動出庫処理に伴う品番[%s]の在庫情報の取得に失敗しました。", goodsTurn);
            return false;
        }
        // Set first, so that the money handlers run by the load look at this goods number.
        GoodsTurn = goodsTurn;
        SetControlDataFromDesignatedGoodsTurn(goodsTurn);
        if (!stock->在庫数.IsNull() && stock->在庫数.value == 0.0
            && nsLib::YesNoExcMsgBox(this, u"指定された%s[%s]の在庫はありません。\n出庫処理を続行しますか。",
                                     StockColumnDispName(dfGoodsTurn), goodsTurn) != 0)
            return false;
        PrepareShipmentInput(*stock);
        ManageMode = 2;
        PlaceForOpening();
        ContinuousShip = true;
        SetCaption(QStringLiteral("出庫処理"));
        // Shipped by the timer, or left for input and closed: either way the run goes on,
        // unless the engine undid the run's transaction, which no later shipment could join.
        ShowModal();
        if (nsDAOTransaction::Lost(DB))
            return false;
    }
    return true;
}
