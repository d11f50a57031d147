// Set goods: the component list and its buttons, the component checks and shipments of a
// commit, the collecting warehousing of a new set and the composition tree.
#include "movements/WarehousingFrm.h"

#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/SerialNumber.h"
#include "model/StockRowGone.h"
#include "model/StockSummary.h"
#include "model/StrToHan.h"
#include "movements/AddSetFrm.h"
#include "movements/CellNumFrm.h"
#include "movements/DiagramFrm.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/StdCtrls.h"

#include <QTreeWidget>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------------------------
// The component list

void TWarehousingForm::AddSetBtnClick(QObject*)
{
    if (!AddSetForm || AddSetForm->ShowModal() != mrOk)
        return;
    const UnicodeString picked = AddSetForm->SelGoodsTurn;
    for (int i = 0; i < SetListView->topLevelItemCount(); ++i) {
        if (Tavrel::SameGoodsTurn(SetListView->topLevelItem(i)->text(0), picked)) {
            nsLib::ErrMsgBox(this, u"セット商品構成の中で同じ品番は設定できません");
            return;
        }
    }
    if (Tavrel::SameGoodsTurn(GoodsTurnEdit->Text().trimmed(), picked)) {
        nsLib::ErrMsgBox(this, u"品番とセット商品構成の品番は同じ品番は設定できません");
        return;
    }
    new QTreeWidgetItem(SetListView, {picked, AddSetForm->SelTradeName,
                                      Tavrel::QuantityText(nsDouble(AddSetForm->SelCellNum))});
}

void TWarehousingForm::ModifySetBtnClick(QObject*)
{
    QTreeWidgetItem* const item = SetListView->currentItem();
    if (!item || !item->isSelected()) {
        nsLib::ErrMsgBox(this, u"セット商品構成の行を選択してください");
        return;
    }
    if (!CellNumForm)
        return;
    CellNumForm->CellNumEdit->SetText(item->text(2));
    if (CellNumForm->ShowModal() != mrOk)
        return;
    item->setText(2, Tavrel::QuantityText(Tavrel::TypedNumber(CellNumForm->CellNumEdit->Text())));
}

void TWarehousingForm::DeleteSetBtnClick(QObject*)
{
    QTreeWidgetItem* const item = SetListView->currentItem();
    if (!item || !item->isSelected()) {
        nsLib::ErrMsgBox(this, u"セット商品構成の行を選択してください");
        return;
    }
    delete item;
}

// ---------------------------------------------------------------------------------------------
// Components of a commit

void TWarehousingForm::ShowFailure(const UnicodeString& text)
{
    nsLib::FailureMsgBox(this, text, failureWatch_.Reason());
}

void TWarehousingForm::NoteFailure(const UnicodeString& text)
{
    // The first failure is the cause; the steps that fail after it only follow from it.
    if (!notedFailure_)
        notedFailure_ = NotedFailure{text, failureWatch_.Reason(), {}, false};
}

bool TWarehousingForm::CorrectedRowsStored(const UnicodeString& goodsTurn, const UnicodeString& warehousingID,
                                           const UnicodeString& unread)
{
    // The item another copy deleted; one it moved into the trash since this copy read it, the
    // commit refused before.
    const std::optional<bool> item = Tavrel::StockRowStored(goodsTurn);
    const std::optional<bool> row =
        item == true && !warehousingID.isEmpty() ? Tavrel::WarehousingRowStored(warehousingID) : item;
    if (!item || !row) {
        NoteFailure(unread);
        return false;
    }
    // Not a failure of this copy: the words say what another copy did, with no reason behind.
    if (!notedFailure_ && !*item)
        notedFailure_ = NotedFailure{Tavrel::StockRowGoneText(goodsTurn), {}, goodsTurn, false};
    else if (!*row)
        NoteHistoryRowGone();
    return *item && *row;
}

void TWarehousingForm::NoteTrashedItem(const UnicodeString& goodsTurn)
{
    // Not a failure of this copy: the words say what another copy did, with no reason behind.
    if (!goodsTurn.isEmpty())
        notedFailure_ = NotedFailure{Tavrel::StockRowGoneText(goodsTurn), {}, goodsTurn, false};
}

void TWarehousingForm::NoteHistoryRowGone()
{
    // Not a failure of this copy: the words say what another copy did, with no reason behind.
    if (!notedFailure_)
        notedFailure_ = NotedFailure{Tavrel::HistoryRowGoneText(), {}, {}, true};
}

bool TWarehousingForm::RowDeleted(Tavrel::RowDeletion deletion, const UnicodeString& failure)
{
    if (deletion == Tavrel::RowDeletion::Gone)
        NoteHistoryRowGone();
    else if (deletion == Tavrel::RowDeletion::Failed)
        NoteFailure(failure);
    return deletion == Tavrel::RowDeletion::Deleted;
}

void TWarehousingForm::ShowNotedFailure(const UnicodeString& otherwise)
{
    const std::optional<NotedFailure> noted = std::exchange(notedFailure_, std::nullopt);
    if (!noted) {
        ShowFailure(otherwise);
        return;
    }
    nsLib::FailureMsgBox(this, noted->text, noted->reason);
    if (!noted->goneItem.isEmpty())
        DropGoneRow(noted->goneItem);
    else if (noted->historyGone)
        ShowSelectedRowAgain();
}

bool TWarehousingForm::EachSetComponent(const std::function<bool(double count, const ClsStockData& component)>& each)
{
    for (int i = 0; i < SetListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = SetListView->topLevelItem(i);
        const nsDouble count(item->text(2));
        ClsStockDataList component;
        // A component that cannot be read is refused by the write, with its own message.
        if (!component.LoadFromGoodTurn(item->text(0), false) || component.empty())
            continue;
        if (!each(count.IsNull() ? 0.0 : count.value, component[0]))
            return false;
    }
    return true;
}

namespace {

// Whether shipping `need` of the component takes its stock below zero (an unset stock never
// falls short).
bool SetComponentFallsShort(const ClsStockData& component, double need)
{
    const nsDouble held = component.在庫数;
    return !held.IsNull() && need > held.value;
}

} // namespace

bool TWarehousingForm::ConfirmSetShortages(double multiplier)
{
    const auto name = Tavrel::StockColumnDispName;
    setShortagesAgreed_.clear();
    return EachSetComponent([this, multiplier, &name](double count, const ClsStockData& component) {
        if (!SetComponentFallsShort(component, count * multiplier))
            return true;
        if (nsLib::YesNoExcMsgBox(this, u"%s[%s]の%sが0未満になります。\n処理を続行しますか。", name(dfGoodsTurn),
                                  component.品番, name(dfStockCount)) != 0) {
            ShowFailure(u"「いいえ」を選択しましたので、処理を中止します。"_s);
            return false;
        }
        setShortagesAgreed_.push_back(component.品番);
        return true;
    });
}

void TWarehousingForm::ProposeComponentsCost()
{
    if (!NumberOf(CostEdit).IsNull())
        return;
    std::optional<double> cost;
    static_cast<void>(EachSetComponent([&cost](double count, const ClsStockData& component) {
        if (!component.原価.IsNull())
            cost = cost.value_or(0.0) + count * component.原価.value;
        return true;
    })); // never stopped
    if (cost)
        SetFigure(Tavrel::PurchaseFigures::Cost, nsDouble(Tavrel::MoneyText(*cost)));
}

void TWarehousingForm::SetListComponents(ClsStockData& record) const
{
    record.群体 = SetListView->topLevelItemCount() > 0;
    record.ColonyCells.clear();
    for (int i = 0; i < SetListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = SetListView->topLevelItem(i);
        const nsDouble count(item->text(2));
        record.ColonyCells.push_back({record.品番, item->text(0), {}, count.IsNull() ? 0.0 : count.value, i});
    }
    record.SetColonyKnown();
}

bool TWarehousingForm::AddSetCellGoodsTurn(ClsStockData& record, double multiplier, bool ship)
{
    SetListComponents(record);
    record.群体 = true;

    // Inside the caller's commit: its own failure undoes its own writes only.
    return Tavrel::WriteInTransaction(DB, [&] {
        for (const typCell& cell : record.ColonyCells) {
            ClsStockDataList component;
            if (!component.LoadFromGoodTurn(cell.子品番, false) || component.empty()) {
                NoteFailure(vcl::Format(u"セット商品の構成要素(品番:%s)の在庫情報が取得できません。\n処理を中止します。",
                                        cell.子品番));
                return false;
            }
            if (!ship)
                continue;
            // Whether to go on below zero was asked before the transaction (ConfirmSetShortages),
            // on the counts read then: a component another copy has taken short since, which
            // the person was not asked about, is asked about once everything is rolled back.
            if (SetComponentFallsShort(component[0], cell.個数.value * multiplier)
                && std::ranges::none_of(setShortagesAgreed_, [&cell](const UnicodeString& agreed) {
                       return Tavrel::SameGoodsTurn(agreed, cell.子品番);
                   })) {
                setShortageMoved_ = true;
                return false;
            }
            if (!ShipmentParts(cell.子品番, cell.個数.value * multiplier)) {
                NoteFailure(vcl::Format(u"セット商品の構成要素(品番:%s)の出庫に失敗しました。\n処理を中止します。",
                                        cell.子品番));
                return false;
            }
        }
        return true;
    });
}

bool TWarehousingForm::ShipmentParts(const UnicodeString& goodsTurn, double quantity)
{
    return ShipOutOfStock(goodsTurn, quantity, skComponent);
}

bool TWarehousingForm::ShipOutOfStock(const UnicodeString& goodsTurn, double quantity, std::int32_t kind)
{
    ClsStockDataList local;
    if (!local.LoadFromGoodTurn(goodsTurn, false) || local.empty())
        return false;
    ClsSalesData row;
    row.GoodsTurn = goodsTurn;
    row.ShipmentCount = quantity;
    row.SalesPrice = 0.0;
    row.TransferAmount = 0.0;
    row.GrossProfit = 0.0;
    row.SalesDate = Tavrel::MovementDateText(vcl::Date());
    row.Time = vcl::Now().toString(u"HHmmss"_s);
    row.Kind = kind;
    const int serial = Tavrel::GetSerialNumber();
    if (serial < 0)
        return false;
    row.SerialNumber = serial;
    return Sales.AddSales(&row, true) && AllSSList.SSLoad(goodsTurn)
           && Tavrel::UpdateOneStockSummaryField(&local[0], true);
}

void TWarehousingForm::WarehousingSets()
{
    CommitNewStock(whComposition);
}

// ---------------------------------------------------------------------------------------------
// Composition tree

void TWarehousingForm::DiagramBtnClick(QObject*)
{
    if (ManageMode != 1) {
        nsLib::ErrMsgBox(this, u"構成図は在庫参照時のみのご利用となります。\n処理を中止します。");
        return;
    }
    if (!CurrentStock || !CurrentStock->群体) {
        nsLib::ErrMsgBox(this, u"構成図はセット商品のみ表示の対象となります。\n処理を中止します。");
        return;
    }
    if (!DiagramForm)
        return;
    DiagramForm->DiagramGoodsTurn = CurrentStock->品番;
    DiagramForm->ShowModal();
}
