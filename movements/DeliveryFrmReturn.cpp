// Returning warehoused goods to where they came from: the return view of a goods number's
// history, the inputs prefilled from a warehousing row, and the return row of 販売データ.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Clock.h"

#include <optional>

using Tavrel::HistoryName;
using Tavrel::StockColumnDispName;

namespace {

// A figure as the return input starts from it: two decimals, truncated, no separators.
UnicodeString PlainFigure(const nsDouble& value)
{
    return value.ToStr(2, vtTruncate, true);
}

} // namespace

bool TDeliveryForm::WareHousingReturn(const UnicodeString& goodsTurn)
{
    GoodsTurn = goodsTurn;
    if (GoodsTurnStock() && !isVisible())
        NoteStockShown();
    // The history is read once: a goods number without a stock row shows it read all the same.
    if (!SetControlDataFromDesignatedGoodsTurn(goodsTurn))
        ReloadHistory(goodsTurn);
    if (ShipmentGrid->isHidden()) {
        nsLib::ErrMsgBox(this, u"指定の%s[%s]の在庫情報には入出庫の履歴が存在しません。\n返品処理を中止します。",
                         StockColumnDispName(dfGoodsTurn), goodsTurn);
        return false;
    }
    const int row = ShipmentGrid->Row();
    const ClsWSHistory* merged = Tavrel::HistoryRowObject(*ShipmentGrid, row);
    DispShipmentData(merged ? merged->SalesData : nullptr, row);
    ShipmentGrid->SetSelectCellColor(Tavrel::kHistoryCurrentRowColor);
    ShipmentGrid->SetActiveCellColor(Tavrel::kHistoryCurrentRowColor);

    for (QWidget* control : std::initializer_list<QWidget*>{
             ShipmentMoneyEdit, ShipmentNameEdit, ChargePersonEdit, SalesNumberEdit, SellingPriceEdit, FeeEdit,
             PaymentMoneyEdit, ProcessCostEdit, SalesDayEdit, GrossProfitEdit, ProductsMemo, ZipNumberEdit,
             AddressEdit, Address2Edit, TELEdit, FAXEdit, MailEdit, NoteEdit, ExStr1Edit, ExStr2Edit})
        InputImpossibleControl(control);
    SalesDayRefBtn->setVisible(false);
    for (TButton* button : {ZipToAddressBtn, ShipmentManagementBtn, NextSalesDayBtn, PrevSalesDayBtn,
                            ShipmentChangeBtn, ShipmentCancelBtn, MakeBillBtn})
        button->SetVisible(false);
    for (TButton* button : {WarehousingReturnBtn, ReturnCancelBtn, cancelDivideBtn})
        button->SetVisible(true);

    GoodsTurn = goodsTurn;
    ManageMode = 1;
    if (isVisible())
        return true;
    centredOverOwner_ = true;
    PlaceForOpening();
    SetCaption(QStringLiteral("返品処理"));
    ShowModal();
    DropRowIfGone();
    return true;
}

void TDeliveryForm::ShowLatestListKeepingRow()
{
    const ClsStockData* const held = GoodsTurnStock();
    const std::optional<ClsStockData> kept = held ? std::optional<ClsStockData>(*held) : std::nullopt;
    Tavrel::DispLatestInfo(false, false);
    if (kept && !GoodsTurnStock())
        Stock.push_back(*kept);
}

void TDeliveryForm::WarehousingReturnBtnClick(QObject*)
{
    if (ManageMode == 1)
        EnterReturnInput();
    else if (ManageMode == 4)
        WriteReturn();
}

void TDeliveryForm::EnterReturnInput()
{
    const ClsWSHistory* merged = CurrentHistoryRow();
    if (!merged || merged->SalesData)
        return;
    const ClsWSHistory warehousing = *merged;
    OpenRowInputs({ShipmentNameEdit, ChargePersonEdit, SalesNumberEdit, SellingPriceEdit, SalesDayEdit, ProductsMemo,
                   SalesDayRefBtn, NextSalesDayBtn, PrevSalesDayBtn, ZipNumberEdit, AddressEdit, Address2Edit, TELEdit,
                   FAXEdit, MailEdit, NoteEdit, ExStr1Edit, ExStr2Edit, ZipToAddressBtn});
    ManageMode = 4;
    ShipmentNameEdit->SetText(warehousing.Supplier);
    // Goods going back to their supplier are no sale: no fee, transfer, shipping cost or
    // profit goes with them. The price a unit is what the supplier refunds, the row's cost
    // unless agreed otherwise, and the pieces are valued at that row's cost.
    StartMoney(Tavrel::ShipmentMoney::Return(MoneyRules(), warehousing.WarehousingCount, warehousing.Cost,
                                             warehousing.Cost),
               false);
    SalesNumberEdit->SetText(PlainFigure(warehousing.WarehousingCount));
    SellingPriceEdit->SetText(PlainFigure(warehousing.Cost));
    SalesDayEdit->SetText(Tavrel::MovementDateText(vcl::Date()));
    ShipmentNameEdit->setFocus(Qt::OtherFocusReason);
}

void TDeliveryForm::WriteReturn()
{
    const ClsStockData* found = GoodsTurnStock();
    if (!found) {
        nsLib::ErrMsgBox(this, u"返品処理に伴う品番[%s]の在庫情報の取得に失敗しました。", GoodsTurn);
        return;
    }
    const nsDouble quantity = money_.Value(Tavrel::ShipmentMoney::Quantity);
    if (quantity.IsNull()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofShipmentCount));
        return;
    }
    if (SalesDayEdit->Text().trimmed().isEmpty()) {
        nsLib::ErrMsgBox(this, u"%sが入力されていません", HistoryName(ofSalesDate));
        return;
    }
    if (ProductsMemo->Text().size() > kMaxDetailUnits) {
        nsLib::ErrMsgBox(this, u"%sの文字列が長すぎます。(全角2048文字以内)", HistoryName(ofShipmentDetail));
        return;
    }
    if (RefusesUnstorableInputs())
        return;
    if (nsLib::YesNoMsgBox(this, u"%s[%s] %s[%s]を返品してもよろしいですか", StockColumnDispName(dfGoodsTurn), GoodsTurn,
                           StockColumnDispName(dfTradeName), found->商品名)
        != 0)
        return;
    // A return for goods another copy deleted would leave a row for a later item of that
    // number to inherit: the row must still stand in the file, and its count is the fresh one.
    for (;;) {
        ClsStockData* stock = RereadStock();
        if (!stock)
            return;
        // The count just reread, as the commit reads it again: only another copy's write tells them apart.
        const nsDouble counted = stock->在庫数;
        if (static_cast<double>(quantity) > static_cast<double>(counted)
            && !AskBelowZero(quantity, u"%sが%sの場合、%sが0未満になります。\n処理を続行しますか。"))
            return;

        ClsSalesData row = SalesRowFromInputs();
        row.Kind = skReturn;
        // The refund price a unit is kept; nothing of a sale goes with it.
        row.Fee = row.TransferAmount = row.ShipmentExpense = row.GrossProfit = nsDouble();
        const CountedWrite written =
            WriteSalesRow(row, *stock, counted, u"品番[%s]の返品の登録に失敗しました。\n返品は行われていません。");
        if (written == CountedWrite::RowGone) {
            EndOnRowGone(u"返品処理を中止します。");
            return;
        }
        if (written == CountedWrite::Failed)
            return;
        if (written == CountedWrite::Stored)
            break;
        // Another copy moved the count the answer stood on: asked again from the count now.
    }
    // The history is read again once, by the return view below.
    ShowLatestListKeepingRow();
    ManageMode = 1;
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    WareHousingReturn(GoodsTurn);
}
