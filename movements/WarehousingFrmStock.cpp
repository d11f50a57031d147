// Stock add and stock change: the validations they share with the warehousing of new stock,
// the record built from the inputs, and their writes on the movement road. A stock add
// writes a history row, the purchase date and the sums (and, for a set composed from stock,
// the component shipments); a stock change rewrites the row, perhaps under a new goods
// number. Each is one transaction: a failure leaves nothing behind.
#include "movements/WarehousingFrm.h"

#include "controls/XnsSrchItemEdit.h"
#include "foundation/UnstorableTextBox.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/nsLib.h"
#include "model/GoodsTurn.h"
#include "model/Globals.h"
#include "model/InputData.h"
#include "model/MainListLinks.h"
#include "model/MovementCommit.h"
#include "model/SerialNumber.h"
#include "model/SetGoods.h"
#include "model/StockRowGone.h"
#include "model/StockRowModel.h"
#include "model/masters/GoodsMaster.h"
#include "movements/MovementTexts.h"
#include "movements/MovementsLinks.h"
#include "movements/SetMethodFrm.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StdCtrls.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The refusal of a goods number another item holds, in the trash or not.
UnicodeString GoodsTurnTakenText(bool isNew, const UnicodeString& goodsTurn)
{
    const auto name = Tavrel::StockColumnDispName;
    const auto taken = isNew ? u"%s[%s]は既に登録済みです。\n以前同じ%sを使用して在庫削除した場合はごみ箱に残っている場合があります。"
                             : u"%s[%s]は既に登録済みです。\n\n以前同じ%sを使用して在庫削除した場合はごみ箱に残っている場合があります。";
    return vcl::Format(taken, name(dfGoodsTurn), goodsTurn, name(dfGoodsTurn));
}

} // namespace

bool TWarehousingForm::ValidateStockInput(UnicodeString& goodsTurn, StockInput input)
{
    const auto name = Tavrel::StockColumnDispName;
    const auto refuse = [this](QWidget* focus, const UnicodeString& message) {
        nsLib::ErrMsgBox(this, u"%s", message);
        focus->setFocus();
        return false;
    };
    const bool isNew = input == StockInput::New;
    const bool counted = input != StockInput::Change; // a count and a date come with the stock
    if (goodsTurn.isEmpty())
        return refuse(GoodsTurnEdit, vcl::Format(u"%sが入力されていません", name(dfGoodsTurn)));
    // Every text the commit stores, before anything is looked up or asked: the store holds
    // CP932 only, and a goods number it cannot hold would be looked up as another one. The
    // inputs then show the look-alikes they are stored with, and so does the goods number.
    if (Tavrel::RefuseUnstorableText(
            this, {{GoodsTurnEdit, name(dfGoodsTurn), goodsTurn},
                   {GoodsIDEdit, name(dfGoodsID), GoodsIDEdit->GetText()},
                   {TradeNameEdit, name(dfTradeName), TradeNameEdit->GetText()},
                   {ProductsMemo, name(dfExplanation), ProductsMemo->Text()},
                   {UnitEdit, name(dfUnit), UnitEdit->GetText()},
                   {StockingDayEdit, name(dfPurchaseDate), StockingDayEdit->Text()},
                   {FirstStockingDayEdit, name(dfFirstPurchaseDate), FirstStockingDayEdit->Text()},
                   {NoteEdit, name(dfRemarks), NoteEdit->Text()},
                   {URLEdit, name(dfURL), URLEdit->Text()},
                   {ExStr1Edit, name(dfAddition1), ExStr1Edit->Text()},
                   {ExStr2Edit, name(dfAddition2), ExStr2Edit->Text()},
                   {ExStr3Edit, name(dfAddition3), ExStr3Edit->Text()},
                   {ExStr4Edit, name(dfAddition4), ExStr4Edit->Text()},
                   {StockPlaceEdit, name(dfStockPlace), StockPlaceEdit->GetText()},
                   {ChargePersonEdit, name(dfChargePerson), ChargePersonEdit->GetText()},
                   {SupplierEdit, name(dfSupplier), SupplierEdit->GetText()}}))
        return false;
    // Stored in upper case whatever reached the input (a paste or a drop passes no key filter),
    // and shown as stored. An existing item's number the person left as the store compares it
    // keeps its stored spelling, also one an earlier version stored in lower case: the labels
    // printed with it go on finding it, and no rename is written.
    goodsTurn = Tavrel::GoodsTurnAsStored(goodsTurn);
    if (!isNew && CurrentStock && Tavrel::SameGoodsTurn(CurrentStock->品番, goodsTurn))
        goodsTurn = CurrentStock->品番;
    if (GoodsTurnEdit->Text().trimmed() != goodsTurn)
        GoodsTurnEdit->SetText(goodsTurn);
    for (int i = 0; i < SetListView->topLevelItemCount(); ++i) {
        if (Tavrel::SameGoodsTurn(SetListView->topLevelItem(i)->text(0), goodsTurn))
            return refuse(GoodsTurnEdit, u"セット商品構成の中で同じ品番は設定できません"_s);
    }
    // An existing item keeps its own number; only another one's is taken.
    const bool renamed = isNew || (CurrentStock && !Tavrel::SameGoodsTurn(CurrentStock->品番, goodsTurn));
    if (renamed && Tavrel::ChkSameGoodsTurn(goodsTurn))
        return refuse(GoodsTurnEdit, GoodsTurnTakenText(isNew, goodsTurn));
    if (input == StockInput::Add && NStockEdit->Text().trimmed().isEmpty())
        return refuse(NStockEdit, vcl::Format(u"[%s]を入力してください。", name(dfPurchaseCount)));
    if (TradeNameEdit->GetText().isEmpty())
        return refuse(TradeNameEdit, vcl::Format(u"%sが入力されていません", name(dfTradeName)));
    if (counted && StockingDayEdit->Text().isEmpty())
        return refuse(StockingDayEdit, vcl::Format(u"%sが入力されていません", name(dfPurchaseDate)));
    if (counted && NumberOf(StockNumEdit).IsNull())
        return refuse(StockNumEdit, vcl::Format(u"%sが無効です。", name(dfStockCount)));
    return true;
}

void TWarehousingForm::CopyInputsInto(ClsStockData& record, const UnicodeString& goodsTurn) const
{
    record.品番 = goodsTurn;
    record.商品ID = GoodsIDEdit->GetText();
    record.商品名 = TradeNameEdit->GetText();
    record.商品説明 = ProductsMemo->Text();
    record.単位 = UnitEdit->GetText();
    record.発注点 = NumberOf(OPEdit);
    record.発注量 = NumberOf(OQEdit);
    record.仕入 = NumberOf(StockingFeeEdit);
    record.仕入税 = NumberOf(StockingTaxEdit);
    record.経費１ = NumberOf(ProcessCostEdit);
    record.経費２ = NumberOf(DiscrimDocFeeEdit);
    record.予定価格 = NumberOf(PlannedPriceEdit);
    record.原価 = NumberOf(CostEdit);
    record.仕入日 = StockingDayEdit->Text();
    record.初回仕入日 = FirstStockingDayEdit->Text();
    record.写真１ = PhotoPaths[0];
    record.写真２ = PhotoPaths[1];
    record.写真３ = PhotoPaths[2];
    record.備考 = NoteEdit->Text();
    record.URL = URLEdit->Text();
    record.追加１ = ExStr1Edit->Text();
    record.追加２ = ExStr2Edit->Text();
    record.追加３ = ExStr3Edit->Text();
    record.追加４ = ExStr4Edit->Text();
    record.保管場所 = StockPlaceEdit->GetText();
    record.担当者 = ChargePersonEdit->GetText();
    record.仕入先 = SupplierEdit->GetText();
}

// ---------------------------------------------------------------------------------------------
// Stock add

std::optional<UnicodeString> TWarehousingForm::ConfirmStockInput(StockInput input)
{
    LastWarehousedList.clear();
    notedFailure_.reset();
    failureWatch_ = vcl::FailureWatch();
    if (!CurrentStock)
        return std::nullopt;
    const auto name = Tavrel::StockColumnDispName;
    UnicodeString goodsTurn = GoodsTurnEdit->Text().trimmed();
    if (!ValidateStockInput(goodsTurn, input))
        return std::nullopt;
    // A continuous add goes on without asking for each goods number.
    const bool adding = input == StockInput::Add;
    const QStringView question =
        adding ? u"%s[%s]の在庫追加してもよろしいですか" : u"%s[%s]の在庫情報変更してもよろしいですか";
    if ((!adding || !ContinuousAdd) && nsLib::YesNoMsgBox(this, question, name(dfGoodsTurn), goodsTurn) != 0) {
        FocusStockGrid();
        return std::nullopt;
    }
    const nsDouble stockCount = NumberOf(StockNumEdit);
    if (!stockCount.IsNull() && stockCount.value < 0
        && nsLib::YesNoExcMsgBox(this, u"%sが0未満になります。\n処理を続行しますか。", name(dfStockCount)) != 0) {
        StockNumEdit->SetFocus();
        return std::nullopt;
    }
    return goodsTurn;
}

void TWarehousingForm::CommitStockAdd()
{
    const std::optional<UnicodeString> typed = ConfirmStockInput(StockInput::Add);
    if (!typed)
        return;
    const UnicodeString& goodsTurn = *typed;

    // The row as the list showed it, and the record the add writes.
    const ClsStockData shown(*CurrentStock);
    ClsStockData record(shown);
    // Members that cannot be read leave the add uncomposed.
    static_cast<void>(record.LoadColony());
    bool composed = false;
    if (record.群体 && record.ColonyCells.size() >= 2) {
        if (!SetMethodForm || SetMethodForm->ShowModal() != mrOk)
            return;
        composed = SetMethodForm->CollectMode;
    }
    const nsDouble added = NumberOf(NStockEdit);
    const double quantity = added.IsNull() ? 0.0 : added.value;
    CopyInputsInto(record, goodsTurn);

    std::vector<UnicodeString> goods{goodsTurn};
    if (composed) {
        for (const typCell& cell : record.ColonyCells)
            goods.push_back(cell.子品番);
    }
    // A row another copy moved into the trash since this copy read it: the commit refuses it.
    UnicodeString trashed;
    const Tavrel::MovementLists lists{.GoodsTurns = goods,
                                      .Sales = composed,
                                      .Inputs = true,
                                      .WarehousingHistory = &WarehousingHistory,
                                      .CurrentStock = &CurrentStock,
                                      .Trashed = &trashed};
    bool stored = false;
    // Another copy deleted the row or changed its number since the form showed it.
    bool rowGone = false;
    // Asked before the transaction begins: the write lock never waits for a person. When
    // another copy took a component short since, the commit is rolled back and asked again
    // on the counts stored then.
    do {
        if (composed && !ConfirmSetShortages(quantity))
            return;
        setShortageMoved_ = false;
        notedFailure_.reset();
        failureWatch_ = vcl::FailureWatch(); // the writes' own reasons only
        try {
            stored = Tavrel::CommitMovement(lists, [&] {
                // The row read again under the lock, before anything is written for it.
                const std::optional<bool> held = Tavrel::StockRowStored(shown.品番);
                if (!held)
                    return false;
                if (!*held) {
                    rowGone = true; // told once everything is rolled back
                    return false;
                }
                if (composed && !AddSetCellGoodsTurn(record, quantity, true))
                    return false;
                // The counter advances; the stock row keeps its own number.
                const int serial = Tavrel::GetSerialNumber();
                if (serial < 0)
                    return false;
                record.通し番号 = serial;
                Inpts.AddInputData(TradeNameEdit->objectName(), TradeNameEdit->GetText());
                return AddStockProc(&record, quantity, composed);
            });
        } catch (const Exception& e) {
            vcl::ReportFailure(e.Message); // for the failure box
        }
    } while (setShortageMoved_ && !rowGone && trashed.isEmpty());
    if (rowGone || !trashed.isEmpty()) {
        const UnicodeString goneTurn = trashed.isEmpty() ? goodsTurn : trashed;
        nsLib::ErrMsgBox(this, u"%s\n在庫追加を中止します。", Tavrel::StockRowGoneText(goneTurn));
        DropGoneRow(goneTurn);
        return;
    }
    if (!stored) {
        ShowNotedFailure(u"在庫追加に失敗しました。"_s);
        return;
    }

    const Tavrel::MovementsLinks& links = Tavrel::GetMovementsLinks();
    if (ContinuousAdd) {
        Tavrel::StockRowModel& rows = Tavrel::ShownStock();
        const int row = rows.Find(goodsTurn);
        if (row < 0) {
            LastWarehousedList = {record};
            if (links.UpdateGridWarehousing)
                links.UpdateGridWarehousing(LastWarehousedList);
        } else {
            rows.SetCurrent(row);
            if (links.DispSelRowStockInf)
                links.DispSelRowStockInf();
        }
    } else {
        if (links.DispSelRowStockInf)
            links.DispSelRowStockInf();
        if (links.UpdateSelRowStockData)
            links.UpdateSelRowStockData();
        Tavrel::DispLatestInfo(false, false);
    }
    FocusStockGrid();
}

bool TWarehousingForm::AddStockProc(ClsStockData* record, double quantity, bool composed)
{
    ClsWarehousingHistory history;
    history.GoodsTurn = record->品番;
    const int serial = Tavrel::GetSerialNumber();
    if (serial < 0)
        return false;
    history.SerialNumber = serial;
    history.Supplier = SupplierEdit->GetText().trimmed();
    history.WarehousingCount = quantity;
    history.Date = StockingDayEdit->Text();
    history.Time = vcl::Now().toString(u"HHmmss"_s);
    history.ChargePerson = ChargePersonEdit->GetText();
    history.Purchase = NumberOf(StockingFeeEdit);
    history.PurchaseTax = NumberOf(StockingTaxEdit);
    history.Expense1 = NumberOf(ProcessCostEdit);
    history.Expense2 = NumberOf(DiscrimDocFeeEdit);
    history.Cost = NumberOf(CostEdit);
    history.Kind = composed ? whComposition : whWarehousing;
    if (!WarehousingHistory.Add(&history, true)) {
        NoteFailure(u"入庫履歴の追加に失敗しました。"_s);
        return false;
    }
    if (!Tavrel::UpdateStockingDay(record->品番, record->仕入日)
        || !Stock.UpdateStockDataList(*record, true, true, true)) {
        NoteFailure(u"在庫追加に失敗しました。"_s);
        return false;
    }
    SaveGoodsMasterChanges();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stock change

void TWarehousingForm::CommitStockChange()
{
    const std::optional<UnicodeString> typed = ConfirmStockInput(StockInput::Change);
    if (!typed)
        return;
    const UnicodeString& goodsTurn = *typed;
    const auto name = Tavrel::StockColumnDispName;

    const UnicodeString oldGoodsTurn = CurrentStock->品番;
    const bool renamed = !Tavrel::SameGoodsTurn(goodsTurn, oldGoodsTurn);
    ClsStockData record;
    // A row another copy moved into the trash since this copy read it: the commit refuses it.
    UnicodeString trashed;
    const Tavrel::MovementLists lists{.GoodsTurns = {oldGoodsTurn, goodsTurn},
                                      .Sales = renamed,
                                      .Inputs = true,
                                      .WarehousingHistory = &WarehousingHistory,
                                      .CurrentStock = &CurrentStock,
                                      .Trashed = &trashed};
    failureWatch_ = vcl::FailureWatch(); // the writes' own reasons only
    bool stored = false;
    bool numberTaken = false;
    // Another copy deleted the row or changed its number since the form showed it.
    bool rowGone = false;
    try {
        stored = Tavrel::CommitMovement(lists, [&] {
            // Drawing the running number takes the database's write lock first, so that no
            // other copy can store the new number between this check and the rename: the
            // check before the question may be old by now. A check that cannot be read
            // counts the number as taken.
            const int serial = Tavrel::GetSerialNumber();
            if (serial < 0)
                return false;
            if (renamed && !Tavrel::SameGoodsTurn(oldGoodsTurn, goodsTurn) && Tavrel::ChkSameGoodsTurn(goodsTurn)) {
                numberTaken = true;
                return false;
            }
            if (renamed && !Tavrel::ChangeGoodsTurn(oldGoodsTurn, goodsTurn)) {
                NoteFailure(vcl::Format(u"%sの変更に失敗しました", name(dfGoodsTurn)));
                return false;
            }
            // The inputs as they stand now, beside what the fill showed: the write takes the
            // fields the person changed onto the row as stored then, so that what another copy
            // wrote since the row was shown (a stock add's 仕入日, a new 原価, the folder) stays.
            record = changeShown_;
            record.通し番号 = serial;
            CopyInputsInto(record, goodsTurn);
            if (SetListView->topLevelItemCount() == 0) {
                SetListComponents(record);
            } else if (!AddSetCellGoodsTurn(record, 0.0, false)) {
                NoteFailure(u"セット商品関連情報の設定に失敗しました。"_s);
                return false;
            }
            Inpts.AddInputData(TradeNameEdit->objectName(), TradeNameEdit->GetText());
            const ClsStockDataList::ChangeWrite written = Stock.UpdateChangedStockData(changeShown_, record, true);
            if (written == ClsStockDataList::ChangeWrite::Gone) {
                rowGone = true; // told once everything is rolled back
                return false;
            }
            if (written != ClsStockDataList::ChangeWrite::Written) {
                NoteFailure(u"在庫情報の更新に失敗しました。"_s);
                return false;
            }
            SaveGoodsMasterChanges();
            return true;
        });
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message); // for the failure box
    }
    if (numberTaken) {
        // Another copy stored the number since the check before the question.
        nsLib::ErrMsgBox(this, u"%s", GoodsTurnTakenText(false, goodsTurn));
        GoodsTurnEdit->SetFocus();
        return;
    }
    if (rowGone || !trashed.isEmpty()) {
        const UnicodeString goneTurn = trashed.isEmpty() ? oldGoodsTurn : trashed;
        nsLib::ErrMsgBox(this, u"%s", Tavrel::StockRowGoneText(goneTurn));
        DropGoneRow(goneTurn);
        return;
    }
    if (!stored) {
        ShowNotedFailure(u"在庫情報の更新に失敗しました。"_s);
        return;
    }
    if (renamed) {
        // The record the list and the grid hold takes the new number; the one the rename
        // read in beside it goes.
        if (ClsStockData* held = Stock.GetStockDataFromGoodsTurn(oldGoodsTurn)) {
            static_cast<void>(Stock.EraseGoodsTurn(goodsTurn));
            held->品番 = goodsTurn;
            // A reread that fails keeps the row as written: the next refresh reads it.
            static_cast<void>(Stock.ReloadStockData(held, true));
        }
        CurrentStock = Stock.GetStockDataFromGoodsTurn(goodsTurn);
        CurrentGoodsTurn = goodsTurn;
    }
    LastWarehousedList.push_back(record);
    const Tavrel::MovementsLinks& links = Tavrel::GetMovementsLinks();
    if (links.DispSelRowStockInf)
        links.DispSelRowStockInf();
    if (links.UpdateSelRowStockData)
        links.UpdateSelRowStockData();
    FocusStockGrid();
}

// ---------------------------------------------------------------------------------------------
// A row gone

void TWarehousingForm::DropGoneRow(const UnicodeString& goodsTurn)
{
    const Tavrel::MovementsLinks& links = Tavrel::GetMovementsLinks();
    if (!links.DropStockRow)
        return; // no list to drop it from: the form keeps its inputs
    // The command ends with the row: what the form kept of it goes before the list frees the
    // record (the list's notice lets go of CurrentStock), and the list then shows in the form
    // the row it selects, or nothing.
    changeShown_ = ClsStockData();
    LastWarehousedList.clear();
    if (links.SetButtonAndMenuEnabled)
        links.SetButtonAndMenuEnabled(0);
    links.DropStockRow(goodsTurn);
    FocusStockGrid();
}
