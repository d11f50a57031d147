// The shipment commit: the checks in order, the re-read of the stock row, then the
// writes, all or nothing; and the run that ships several goods numbers one after the other.
#include "controls/XnsSrchItemEdit.h"
#include "foundation/UnstorableTextBox.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/MainListLinks.h"
#include "model/MovementCommit.h"
#include "model/SerialNumber.h"
#include "model/StockCountCheck.h"
#include "model/StockRowGone.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementTexts.h"
#include "movements/MovementsLinks.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/FailureReasons.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

using Tavrel::HistoryName;
using Tavrel::StockColumnDispName;

namespace {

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
    if (shipped) {
        SetModalResult(mrOk);
    } else if (inRun_) {
        // A run's window never waits for input: one that could not ship stops the run.
        runFailed_ = true;
        SetModalResult(mrCancel);
    }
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
    if (ProductsMemo->Text().size() > kMaxDetailUnits) {
        nsLib::ErrMsgBox(this, u"%sの文字列が長すぎます。(全角2047文字以内)", HistoryName(ofShipmentDetail));
        return false;
    }
    if (NoteEdit->Text().size() > kMaxNoteUnits) {
        nsLib::ErrMsgBox(this, u"%sの文字列が長すぎます。(全角127文字以内)", HistoryName(ofRemarks));
        return false;
    }
    if (RefusesUnstorableInputs())
        return false;
    return ContinuousShip
           || nsLib::YesNoMsgBox(this, u"%s[%s] %s[%s]を出庫してもよろしいですか", StockColumnDispName(dfGoodsTurn),
                                 GoodsTurn, StockColumnDispName(dfTradeName), stock.商品名)
                  == 0;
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
    const nsDouble quantity = money_.Value(Tavrel::ShipmentMoney::Quantity);
    for (;;) {
        // The count the question stands on is read just before it; the commit holds it.
        ClsStockData* stock = RereadStock();
        if (!stock)
            return false;
        // The count just reread, as the commit reads it again: only another copy's write tells them apart.
        nsDouble counted = stock->在庫数;
        if (inRun_) {
            // Inside a run the count is the one answered before the run's transaction.
            const auto answered = std::find_if(runCounts_.begin(), runCounts_.end(),
                                               [this](const auto& entry) { return Tavrel::SameGoodsTurn(entry.first, GoodsTurn); });
            if (answered != runCounts_.end())
                counted = answered->second;
        } else if (static_cast<double>(quantity) > static_cast<double>(counted)
                   && !AskBelowZero(quantity, u"%sが%sの場合、%sが0未満になります。\n処理を続行しますか。")) {
            return false;
        }
        ClsSalesData row = SalesRowFromInputs();
        row.Kind = skShipment;
        const CountedWrite written =
            WriteSalesRow(row, *stock, counted, u"品番[%s]の出庫の登録に失敗しました。\n出庫は行われていません。",
                          &money_);
        if (written == CountedWrite::RowGone) {
            EndOnRowGone(u"出庫を中止します。");
            return false;
        }
        if (written == CountedWrite::Failed || (written == CountedWrite::CountMoved && inRun_))
            return false;
        if (written == CountedWrite::Stored)
            break;
    }
    // A run's window has written nothing yet: the run refreshes once its rows are stored.
    if (inRun_)
        return true;
    SetControlDataFromDesignatedGoodsTurn(GoodsTurn);
    Tavrel::DispLatestInfo(false, false);
    return true;
}

void TDeliveryForm::NoteStockShown()
{
    rowGone_ = false;
}

void TDeliveryForm::EndOnRowGone(const char16_t* stopLine)
{
    nsLib::ErrMsgBox(this, u"%s\n%s", Tavrel::StockRowGoneText(GoodsTurn), QString::fromUtf16(stopLine));
    rowGone_ = true;
    SetModalResult(mrCancel);
}

void TDeliveryForm::DropRowIfGone()
{
    if (!std::exchange(rowGone_, false))
        return;
    // The list's notice lets go of what it shows of the record; this window keeps its goods number only.
    if (const auto& drop = Tavrel::GetMovementsLinks().DropStockRow)
        drop(GoodsTurn);
}

ClsStockData* TDeliveryForm::RereadStock()
{
    // Only the row as it stands in the database now may be written from. Read with the sums
    // of its history, its 在庫数 is the count Tavrel::StockCountNow gives, which the commit's
    // check compares a question's answer with.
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
        if (inRun_) {
            runGoneGoods_ = GoodsTurn;
            runGoneTold_ = true;
        }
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

TDeliveryForm::CountedWrite TDeliveryForm::WriteSalesRow(ClsSalesData& row, ClsStockData& stock,
                                                         const nsDouble& answered, const char16_t* failedText,
                                                         const Tavrel::ShipmentMoney* valued)
{
    if (inRun_) {
        // A run's window writes nothing: its rows are written together after its windows, so
        // that no window is shown while the run holds the file.
        std::optional<Tavrel::ShipmentMoney> money;
        if (valued)
            money = *valued;
        runShipments_.push_back({row, answered, money, ShipmentNameEdit->objectName()});
        return CountedWrite::Stored;
    }
    // The running number, the row and the sums stand or fall together; inside a caller's
    // transaction this commit nests and the caller's decides in the end. An exception goes
    // on to the exception box once the lists are read again.
    // The remembered destination goes in the same commit, so one movement syncs the file once.
    // A row another copy moved into the trash since this copy read it is refused by the commit.
    UnicodeString trashed;
    const Tavrel::MovementLists lists{.GoodsTurns = {GoodsTurn},
                                      .Sales = true,
                                      .Inputs = true,
                                      .ReadAgain = [this] { ReloadHistory(GoodsTurn); },
                                      .Trashed = &trashed};
    const vcl::FailureWatch watch;
    bool moved = false;
    bool gone = false;
    HeldHistory.BeforeOwnCommit();
    const bool written = Tavrel::CommitMovement(lists, [&] {
        // The row the window opened on, read under the lock: one another copy deleted takes no
        // movement.
        const std::optional<bool> held = Tavrel::StockRowStored(GoodsTurn);
        if (!held)
            return false;
        if (!*held) {
            gone = true; // told by the caller once everything is rolled back
            return false;
        }
        // One read of the row gives the count the answer stood on and the cost stored now.
        const std::optional<ClsStockData> now = Tavrel::StockRowNow(GoodsTurn);
        if (!now)
            return false;
        moved = !Tavrel::StockCountIs(*now, answered);
        if (moved)
            return false;
        // The 原価 may have been changed by another copy since the window read it: a
        // proposed profit counts the pieces at the cost stored now.
        if (valued)
            row.GrossProfit = valued->AtCost(now->原価).Value(Tavrel::ShipmentMoney::Profit);
        const int serial = Tavrel::GetSerialNumber();
        row.SerialNumber = serial;
        if (serial < 0 || !Sales.AddSales(&row, true))
            return false;
        Inpts.AddInputData(ShipmentNameEdit->objectName(), row.ShipmentName);
        if (!AllSSList.SSLoad(GoodsTurn) || !Tavrel::UpdateOneStockSummaryField(&stock, true))
            return false;
        // Read back while the commit holds the history's figures, rather than read again
        // after it; a failed commit reads the record again. A row that cannot be read back
        // keeps the values it was shipped with.
        static_cast<void>(Stock.ReloadStockData(&stock, true));
        return true;
    });
    if (moved)
        return CountedWrite::CountMoved;
    if (gone || !trashed.isEmpty())
        return CountedWrite::RowGone;
    if (!written) {
        nsLib::FailureMsgBox(this, vcl::Format(failedText, GoodsTurn), watch.Reason());
        // Inside a run of several shipments whose transaction the engine undid by itself (a
        // full disk), nothing more can be stored through this window: it closes.
        if (nsDAOTransaction::Lost(DB))
            SetModalResult(mrCancel);
        return CountedWrite::Failed;
    }
    HeldHistory.OwnCommit({{.shipment = true, .id = row.ID, .added = true}});
    return CountedWrite::Stored;
}

bool TDeliveryForm::ConfirmAutomaticShipments(const std::vector<UnicodeString>& goodsTurns)
{
    runCounts_.clear();
    for (const UnicodeString& goodsTurn : goodsTurns) {
        ClsStockData* stock = Stock.GetStockDataFromGoodsTurn(goodsTurn);
        if (!stock || !Stock.ReloadStockData(stock, true)) {
            nsLib::ErrMsgBox(this, u"自動出庫処理に伴う品番[%s]の在庫情報の取得に失敗しました。", goodsTurn);
            return false;
        }
        // Reread as the commit's check reads it (Tavrel::StockCountNow).
        const nsDouble counted = stock->在庫数;
        // Each goods number goes out one piece at a time.
        if (!counted.IsNull() && counted.value == 0.0) {
            if (nsLib::YesNoExcMsgBox(this, u"指定された%s[%s]の在庫はありません。\n出庫処理を続行しますか。",
                                      StockColumnDispName(dfGoodsTurn), goodsTurn)
                != 0)
                return false;
        } else if (1.0 > static_cast<double>(counted)
                   && !AskBelowZero(nsDouble(1.0), u"%sが%sの場合、%sが0未満になります。\n処理を続行しますか。")) {
            return false;
        }
        runCounts_.emplace_back(goodsTurn, counted);
    }
    return true;
}

bool TDeliveryForm::AutomaticShipmentManagements(const std::vector<UnicodeString>& goodsTurns)
{
    runFailed_ = false;
    runShipments_.clear();
    runFailedGoods_.clear();
    runGoneGoods_.clear();
    runGoneTold_ = false;
    const QScopedValueRollback inRun(inRun_, true);
    for (const UnicodeString& goodsTurn : goodsTurns) {
        const ClsStockData* stock = Stock.GetStockDataFromGoodsTurn(goodsTurn);
        if (!stock) {
            nsLib::ErrMsgBox(this, u"自動出庫処理に伴う品番[%s]の在庫情報の取得に失敗しました。", goodsTurn);
            return false;
        }
        // Set first, so that the money handlers run by the load look at this goods number.
        GoodsTurn = goodsTurn;
        NoteStockShown();
        SetControlDataFromDesignatedGoodsTurn(goodsTurn);
        PrepareShipmentInput(*stock);
        ManageMode = 2;
        PlaceForOpening();
        ContinuousShip = true;
        SetCaption(QStringLiteral("出庫処理"));
        // Shipped by the timer, or closed unshipped and the run goes on; a window that could
        // not ship stops the run, as it would leave its window waiting for input.
        ShowModal();
        if (runFailed_)
            return false;
    }
    return true;
}

bool TDeliveryForm::WriteRunShipments()
{
    runFailedGoods_.clear();
    runGoneGoods_.clear();
    for (RunShipment& shipment : runShipments_) {
        ClsSalesData& row = shipment.row;
        const UnicodeString goodsTurn = row.GoodsTurn;
        // The row its window opened on, read under the lock: one another copy deleted stops the
        // run (told after the rollback); one moved into the trash, the run's commit refused.
        const std::optional<bool> held = Tavrel::StockRowStored(goodsTurn);
        if (held == false) {
            runGoneGoods_ = goodsTurn;
            return false;
        }
        // One read of the row gives the count the answer stood on and the cost stored now.
        const std::optional<ClsStockData> now = held ? Tavrel::StockRowNow(goodsTurn) : std::nullopt;
        if (now && !Tavrel::StockCountIs(*now, shipment.answered)) {
            // Another copy moved the count: the run's own box tells it, with this as its reason.
            vcl::ReportFailure(vcl::Format(u"%s[%s]の%sは他のTavrelによって変更されました。", StockColumnDispName(dfGoodsTurn),
                                           goodsTurn, StockColumnDispName(dfStockCount)));
            return false;
        }
        if (now && shipment.valued)
            row.GrossProfit = shipment.valued->AtCost(now->原価).Value(Tavrel::ShipmentMoney::Profit);
        const int serial = now ? Tavrel::GetSerialNumber() : -1;
        row.SerialNumber = serial;
        if (serial < 0 || !Sales.AddSales(&row, true) || !AllSSList.SSLoad(goodsTurn)
            || !Tavrel::UpdateOneStockSummaryField(&*now, true)) {
            runFailedGoods_ = goodsTurn;
            return false;
        }
        Inpts.AddInputData(shipment.shipmentNameKey, row.ShipmentName);
        // Read back inside the run's transaction: its rollback reads the lists again.
        if (ClsStockData* held = Stock.GetStockDataFromGoodsTurn(goodsTurn))
            static_cast<void>(Stock.ReloadStockData(held, true));
    }
    return true;
}
