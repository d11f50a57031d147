// Warehousing of new stock: the validations in their order, the questions, the record built
// from the inputs and its writes. The writes of one commit (running numbers, the history
// row, the component shipments, the stock row with its components and its sums, the goods
// master row and the remembered trade name) take the movement road: a failure leaves
// nothing behind, in the database or in the lists.
#include "movements/WarehousingFrm.h"

#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "model/GoodsTurn.h"
#include "model/InputData.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/MovementCommit.h"
#include "model/SerialNumber.h"
#include "model/StockFolderList.h"
#include "model/StockSummary.h"
#include "model/masters/GoodsMaster.h"
#include "movements/MovementTexts.h"
#include "movements/MovementsLinks.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StdCtrls.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

void TWarehousingForm::FocusStockGrid()
{
    if (const auto& focus = Tavrel::GetMovementsLinks().FocusStockList)
        focus();
}

void TWarehousingForm::CommitNewStock(std::int32_t kind)
{
    LastWarehousedList.clear();
    notedFailure_.reset();
    failureWatch_ = vcl::FailureWatch();
    UnicodeString goodsTurn = GoodsTurnEdit->Text().trimmed();
    if (!ValidateStockInput(goodsTurn, StockInput::New))
        return;
    const auto name = Tavrel::StockColumnDispName;
    const UnicodeString tradeName = TradeNameEdit->GetText();
    // Shown before the question, so that the proposed cost can still be changed.
    if (kind == whComposition)
        ProposeComponentsCost();
    if (nsLib::YesNoMsgBox(this, u"%s[%s] %s[%s]を入庫してもよろしいですか", name(dfGoodsTurn), goodsTurn,
                           name(dfTradeName), tradeName) != 0) {
        FocusStockGrid();
        return;
    }
    const nsDouble stockCount = NumberOf(StockNumEdit);
    if (stockCount.value < 0 &&
        nsLib::YesNoExcMsgBox(this, u"%sが0未満になります。\n処理を続行しますか。", name(14)) != 0) {
        StockNumEdit->SetFocus();
        return;
    }

    ClsStockData record;
    record.品番 = goodsTurn;
    record.商品ID = GoodsIDEdit->GetText();
    record.商品名 = tradeName;
    record.商品説明 = ProductsMemo->Text();
    record.単位 = UnitEdit->GetText();
    record.発注点 = NumberOf(OPEdit);
    record.発注量 = NumberOf(OQEdit);
    record.仕入個数 = NumberOf(NStockEdit);
    record.仕入 = NumberOf(StockingFeeEdit);
    record.仕入税 = NumberOf(StockingTaxEdit);
    record.経費１ = NumberOf(ProcessCostEdit);
    record.経費２ = NumberOf(DiscrimDocFeeEdit);
    record.原価 = NumberOf(CostEdit);
    record.予定価格 = NumberOf(PlannedPriceEdit);
    record.仕入日 = StockingDayEdit->Text();
    record.初回仕入日 = record.仕入日;
    record.写真１ = PhotoPaths[0];
    record.写真２ = PhotoPaths[1];
    record.写真３ = PhotoPaths[2];
    record.備考 = NoteEdit->Text();
    record.フォルダＩＤ = SelectStockFolder.ID();
    record.URL = URLEdit->Text();
    record.追加１ = ExStr1Edit->Text();
    record.追加２ = ExStr2Edit->Text();
    record.追加３ = ExStr3Edit->Text();
    record.追加４ = ExStr4Edit->Text();
    record.保管場所 = StockPlaceEdit->GetText();
    record.担当者 = ChargePersonEdit->GetText();
    record.仕入先 = SupplierEdit->GetText();
    record.ColonyCells.clear();
    record.群体 = SetListView->topLevelItemCount() > 0;
    for (int i = 0; i < SetListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = SetListView->topLevelItem(i);
        const nsDouble count(item->text(2));
        record.ColonyCells.push_back({goodsTurn, item->text(0), item->text(1), count.IsNull() ? 0.0 : count.value, i});
    }

    ClsWarehousingHistory history;
    history.GoodsTurn = goodsTurn;
    history.Supplier = SupplierEdit->GetText().trimmed();
    history.WarehousingCount = record.仕入個数;
    history.Date = record.仕入日;
    history.Time = vcl::Now().toString(u"HHmmss"_s);
    history.ChargePerson = record.担当者;
    history.Purchase = record.仕入;
    history.PurchaseTax = record.仕入税;
    history.Expense1 = record.経費１;
    history.Expense2 = record.経費２;
    history.Cost = record.原価;
    history.Kind = kind;

    // Asked before the transaction begins: the write lock never waits for a person. When
    // another copy took a component short since, the commit is rolled back and asked again
    // on the counts stored then.
    StoreResult stored = StoreResult::Failed;
    do {
        if (record.群体 && !ConfirmSetShortages(record.仕入個数.IsNull() ? 0.0 : record.仕入個数.value))
            return;
        setShortageMoved_ = false;
        notedFailure_.reset();
        stored = StoreNewStock(record, history);
    } while (setShortageMoved_);
    using enum StoreResult;
    switch (stored) {
    case StoreResult::NumberTaken:
        // Another copy stored the number since the check above.
        nsLib::ErrMsgBox(this, u"%s[%s]は既に登録済みです。\n以前同じ%sを使用して在庫削除した場合はごみ箱に残っている場合があります。",
                         name(dfGoodsTurn), goodsTurn, name(dfGoodsTurn));
        GoodsTurnEdit->SetFocus();
        return;
    case StoreResult::Failed:
        // Refused for a folder another copy deleted: that is the reason told, and the tree shows
        // the folders stored.
        if (const std::optional<UnicodeString> folderGone =
                record.フォルダＩＤ.IsNull() ? std::nullopt : Tavrel::ShowStoredFoldersIfGone(record.フォルダＩＤ.value)) {
            nsLib::ErrMsgBox(this, u"%s", *folderGone);
            return;
        }
        // A refused component noted its own reason, shown in place of this one.
        ShowNotedFailure(vcl::Format(u"%s[%s]を入庫できませんでした。\n何も書き込まれていません。", name(dfGoodsTurn), goodsTurn));
        return;
    case StoreResult::Stored:
        break;
    }

    Stock.SetLastGoodsTurn(GoodsTurnEdit->Text());
    LastWarehousedList = {record};
    // The new row is shown and selected before the refresh, which keeps the selection: the
    // user goes on with the goods just written.
    if (const auto& append = Tavrel::GetMovementsLinks().UpdateGridWarehousing)
        append(LastWarehousedList);
    Tavrel::DispLatestInfo(false, false);
    FocusStockGrid();
}

TWarehousingForm::StoreResult TWarehousingForm::StoreNewStock(ClsStockData& record, ClsWarehousingHistory& history)
{
    StoreResult result = StoreResult::Failed;
    std::vector<UnicodeString> goods{record.品番};
    for (const typCell& cell : record.ColonyCells)
        goods.push_back(cell.子品番);
    const Tavrel::MovementLists lists{.GoodsTurns = goods,
                                      .Sales = record.群体,
                                      .Inputs = true,
                                      .WarehousingHistory = &WarehousingHistory,
                                      .CurrentStock = &CurrentStock};
    failureWatch_ = vcl::FailureWatch(); // the writes' own reasons only
    try {
        if (Tavrel::CommitMovement(lists, [&] { return WriteNewStock(record, history, result); }))
            return StoreResult::Stored;
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message); // for the failure box
    }
    // A number taken is only known from the writes; every other end is a failure.
    return result == StoreResult::NumberTaken ? result : StoreResult::Failed;
}

bool TWarehousingForm::WriteNewStock(ClsStockData& record, ClsWarehousingHistory& history, StoreResult& result)
{
    // Drawing a running number takes the database's write lock first, so that no other
    // copy can store this goods number between the check and the insert.
    const int stockSerial = Tavrel::GetSerialNumber();
    if (stockSerial < 0)
        return false;
    // A check that cannot be read counts the number as taken.
    if (Tavrel::ChkSameGoodsTurn(record.品番)) {
        result = StoreResult::NumberTaken;
        return false;
    }
    record.通し番号 = stockSerial;
    const int historySerial = Tavrel::GetSerialNumber();
    if (historySerial < 0)
        return false;
    history.SerialNumber = historySerial;
    if (!WarehousingHistory.Add(&history, true))
        return false;
    const nsDouble quantity = record.仕入個数;
    if (record.群体 && !AddSetCellGoodsTurn(record, quantity.IsNull() ? 0.0 : quantity.value, true))
        return false;
    if (!Stock.AddStockDataList(&record, false, true, false))
        return false;
    if (!Tavrel::UpdateOneStockSummaryField(&record, true))
        return false;
    if (ClsStockData* held = Stock.GetStockDataFromGoodsTurn(record.品番)) {
        if (Stock.ReloadStockData(held, true))
            record.CopyMe(*held);
    }
    // The master and the remembered trade name ride on the same commit: one warehousing is one
    // sync of the journal.
    SaveGoodsMasterChanges();
    Inpts.AddInputData(TradeNameEdit->objectName(), TradeNameEdit->GetText());
    return true;
}
