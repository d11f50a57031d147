// The commands that act on the selected stock rows: add, change, delete, shipment, return,
// stocktaking, division, and the stocktaking flag of the context menu. Each stops before
// an input under way in the docked form and reads its record again first, since another
// copy of the program may have deleted the row.
#include "mainwindow/MainFrm.h"

#include "controls/XnsGrid.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/HeldComponent.h"
#include "model/MovementCommit.h"
#include "model/StockRowGone.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/ReturnFrm.h"
#include "movements/WarehousingRefFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/dao/Database.h"
#include "platform/vcl/FailureReasons.h"

#include <QMenu>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

int TMainForm::ManageMode() const
{
    return WarehousingForm ? WarehousingForm->ManageMode : 0;
}

bool TMainForm::RefusedByInput(const UnicodeString& command, bool inWarehousing, bool inChange)
{
    const int mode = ManageMode();
    if (mode == 2 && inWarehousing) {
        nsLib::ErrMsgBox(this, u"入庫中は%sは行えません。", command);
        return true;
    }
    if (mode == 3 && inChange) {
        nsLib::ErrMsgBox(this, u"在庫変更中は%sは行えません。", command);
        return true;
    }
    return false;
}

bool TMainForm::RereadRecord(ClsStockData* record, const UnicodeString& stopLine)
{
    if (record && Stock.ReloadStockData(record, true) && !Tavrel::TrashedSinceRead(*record))
        return true;
    // Gone, or moved into the trash by another copy since it was listed: for a command of a
    // live list the same. The list drops it, and its totals follow.
    const UnicodeString goodsTurn = record ? record->品番 : UnicodeString();
    SayRecordGone(goodsTurn, stopLine);
    if (record)
        DropGoneRecord(goodsTurn);
    return false;
}

void TMainForm::DropGoneRecord(const UnicodeString& goodsTurn)
{
    // The list's notice lets go of the grid's rows and the docked form's record first; the
    // refill shows the row then selected in the docked form, or nothing.
    static_cast<void>(Stock.EraseGoodsTurn(goodsTurn));
    SetGridFromStockDataList();
}

void TMainForm::SayRecordGone(const UnicodeString& goodsTurn, const UnicodeString& stopLine)
{
    nsLib::ErrMsgBox(this, u"%s\n%s", Tavrel::StockRowGoneText(goodsTurn), stopLine);
}

void TMainForm::AddStockBtnClick(QObject* /*Sender*/)
{
    PopupMenu->close();
    if (RefusedByInput(u"在庫追加"_s, true, true))
        return;
    if (!StockGrid->isHidden() && StockGrid->SelectedRows().size() > 1) {
        nsLib::ErrMsgBox(this, u"複数行を選択した状態で在庫追加は行えません。");
        return;
    }
    if (ManageMode() == 4) {
        WarehousingForm->WarehousingBtnClick(WarehousingForm->AddStockBtn);
        return;
    }
    ClsStockData* const record = GetSelStockInfo();
    if (!record || !WarehousingForm)
        return;
    if (!RereadRecord(record, u"在庫追加を中止します。"_s))
        return;
    WarehousingForm->StockAddManagement(record->品番, false);
    UpdateSelRowStockData();
}

void TMainForm::StockChangeBtnClick(QObject* /*Sender*/)
{
    PopupMenu->close();
    if (ManageMode() == 3) {
        WarehousingForm->WarehousingBtnClick(WarehousingForm->ChangeStockBtn);
        return;
    }
    if (RefusedByInput(u"在庫変更"_s, true, false))
        return;
    ClsStockData* const record = GetSelStockInfo();
    if (!record || !WarehousingForm)
        return;
    if (!RereadRecord(record, u"在庫変更を中止します。"_s))
        return;
    WarehousingForm->StockChangeManagement(record->品番);
    UpdateSelRowStockData();
}

void TMainForm::DeleteStockBtnClick(QObject* /*Sender*/)
{
    if (RefusedByInput(u"在庫削除"_s, true, true))
        return;
    std::vector<UnicodeString> goods;
    GetAllSelStockGoodsTurn(goods);
    if (nsLib::YesNoMsgBox(this, u"選択されている在庫を削除してもよろしいですか") != 0)
        return;
    // An empty goods number ends the run; the rest go together, so that a set and its
    // components deleted in one selection are checked as one.
    goods.erase(std::find(goods.begin(), goods.end(), UnicodeString()), goods.end());
    const int32_t listFolder = SelectStockFolder.IsSelected() ? SelectStockFolder.ID() : 0;
    const vcl::FailureWatch watch;
    Tavrel::HeldComponent held;
    std::vector<UnicodeString> gone;
    const bool deleted = goods.empty() || Tavrel::DeleteStockData(goods, listFolder, &held, &gone);
    // The rows that went, and those another copy deleted meanwhile, have left Stock; a row
    // moved into the trash while the trash's list is shown stays, as it now lies there.
    SetGridFromStockDataList();
    if (!deleted) {
        if (!held.Set.isEmpty())
            nsLib::ErrMsgBox(this, Tavrel::kHeldComponentMsg, held.Component, held.Set);
        else
            nsLib::FailureMsgBox(this, u"在庫データ削除処理に失敗しました", watch.Reason());
    }
    for (const UnicodeString& g : gone)
        nsLib::ErrMsgBox(this, u"%s", Tavrel::StockRowGoneText(g));
}

void TMainForm::WarehousingRefBtnClick(QObject* /*Sender*/)
{
    if (RefusedByInput(u"入庫参照"_s, true, true))
        return;
    const UnicodeString goodsTurn = GetSelStockGoodsTurn();
    if (!goodsTurn.isEmpty() && WarehousingRefForm)
        WarehousingRefForm->ShipmentReference(goodsTurn);
}

void TMainForm::ShipmentReferenceBtnClick(QObject* /*Sender*/)
{
    PopupMenu->close();
    if (RefusedByInput(u"出庫参照"_s, false, true))
        return;
    const UnicodeString goodsTurn = GetSelStockGoodsTurn();
    if (!goodsTurn.isEmpty() && DeliveryForm)
        DeliveryForm->ShipmentReference(goodsTurn);
}

void TMainForm::ShipmentBtnClick(QObject* /*Sender*/)
{
    PopupMenu->close();
    if (RefusedByInput(u"出庫"_s, true, true) || !DeliveryForm || StockGrid->isHidden())
        return;
    for (const int row : StockGrid->SelectedRows()) {
        ClsStockData* const record = RecordOf(row);
        if (!RereadRecord(record, u"出庫処理を中止します。"_s))
            return;
    }
    std::vector<UnicodeString> goods;
    GetAllSelStockGoodsTurn(goods);
    if (goods.size() == 1) {
        if (!RereadRecord(GetSelStockInfo(), u"出庫を中止します。"_s))
            return;
        const UnicodeString goodsTurn = GetSelStockGoodsTurn();
        if (goodsTurn.isEmpty() || !DeliveryForm->ShipmentManagement(goodsTurn, false))
            return;
        SetRecordOf(StockGrid->Row(), Stock.GetStockDataFromGoodsTurn(goodsTurn));
        UpdateSelRowStockData();
        return;
    }
    if (goods.size() < 2)
        return;
    if (nsLib::YesNoExcMsgBox(this, u"複数の在庫を出庫しようとしています。\n出庫処理を続行しますか。\n%s:1\n%s=%s",
                              OSets[ofShipmentCount].GetDispName(), OSets[ofTransferAmount].GetDispName(),
                              DSets[dfPlannedPrice].GetDispName()) != 0) {
        PopupMenu->close();
        return;
    }
    // Every question of the run is asked before its transaction begins, from the counts read
    // now: the run never holds the file while a box waits for the person.
    if (!DeliveryForm->ConfirmAutomaticShipments(goods))
        return;
    // The run's windows first, while nothing is held: each keeps the row it ships. Then their
    // rows in one short transaction, all or nothing; no box waits inside it. When the run
    // stops or throws, nothing is written, the lists are read again and nothing more is
    // shown: an exception of the run ends here. When every window closed as shipped and yet
    // nothing is stored (a row refused, another copy moving a count answered before the run,
    // the commit refused, or the engine undoing the transaction by itself on a full disk),
    // or a window of the run could not ship, a box says so with the reason, after the
    // rollback.
    const vcl::FailureWatch failure;
    bool shipped = false;
    bool shownAsShipped = false;
    UnicodeString trashed; // a row of the run another copy moved into the trash since this copy read it
    try {
        const bool ran = DeliveryForm->AutomaticShipmentManagements(goods);
        shownAsShipped = ran || DeliveryForm->RunStoppedByFailure();
        shipped = ran && Tavrel::CommitMovement({.GoodsTurns = goods, .Sales = true, .Inputs = true, .Trashed = &trashed},
                                                [&] { return DeliveryForm->WriteRunShipments(); });
    } catch (const std::exception& e) {
        shownAsShipped = false;
        nsDebug::sprintf(u"several-row shipment rolled back: %s", QString::fromUtf8(e.what()));
    } catch (...) {
        shownAsShipped = false;
        nsDebug::sprintf(u"several-row shipment rolled back");
    }
    if (shipped) {
        // Its windows wrote nothing: the list, its totals and the docked form show what the
        // run stored only now.
        DispLatestInfo(false, false);
        return;
    }
    // The list shows the balances and sums that stand in the file.
    DispLatestInfo(true, false);
    if (!shownAsShipped)
        return;
    if (const UnicodeString gone = trashed.isEmpty() ? DeliveryForm->RunGoneGoods() : trashed; !gone.isEmpty()) {
        // Another copy deleted a row of the run, or moved it into the trash, while its windows
        // were up: told as at the run's start (unless its window already told it), and the
        // list drops it.
        if (!trashed.isEmpty() || !DeliveryForm->RunGoneTold())
            SayRecordGone(gone, u"出庫処理を中止します。"_s);
        DropGoneRecord(gone);
        return;
    }
    if (const UnicodeString& failed = DeliveryForm->RunFailedGoods(); !failed.isEmpty())
        nsLib::FailureMsgBox(this, vcl::Format(u"品番[%s]の出庫の登録に失敗しました。\n出庫は行われていません。", failed),
                             failure.Reason());
    nsLib::FailureMsgBox(this, u"複数の在庫の出庫の登録に失敗しました。\nいずれの在庫も出庫は行われていません。",
                         failure.Reason());
}

void TMainForm::ShipmentReturnBtnClick(QObject* /*Sender*/)
{
    const UnicodeString goodsTurn = GetSelStockGoodsTurn();
    if (goodsTurn.isEmpty() || !ReturnForm)
        return;
    ReturnForm->ShipmentReference(goodsTurn, true);
    DispLatestInfo(false, false);
}

void TMainForm::WareHousingReturnBtnClick(QObject* /*Sender*/)
{
    if (RefusedByInput(u"返品処理"_s, true, true))
        return;
    ClsStockData* const record = GetSelStockInfo();
    if (!record || !RereadRecord(record, u"返品処理を中止します。"_s))
        return;
    const UnicodeString goodsTurn = GetSelStockGoodsTurn();
    if (!goodsTurn.isEmpty() && DeliveryForm && DeliveryForm->WareHousingReturn(goodsTurn))
        DispLatestInfo(false, false);
}

void TMainForm::InventoryBtnClick(QObject* /*Sender*/)
{
    std::set<int> rows;
    if (StockGrid->GetSelectRows(rows) && rows.size() >= 2) {
        nsLib::ErrMsgBox(this, u"棚卸では複数件の在庫情報は選択できません。");
        return;
    }
    const UnicodeString goodsTurn = GetSelStockGoodsTurn();
    if (goodsTurn.isEmpty() || !InventoryForm)
        return;
    InventoryForm->ShipmentReference(goodsTurn, true);
    DispLatestInfo(false, false);
}

void TMainForm::DivideBtnClick(QObject* /*Sender*/)
{
    ClsStockData* const record = GetSelStockInfo();
    if (!record)
        return;
    // Told before any question, as every other command does; the commit checks again.
    if (!RereadRecord(record, u"分解を中止します。"_s))
        return;
    if (!record->群体) {
        nsLib::ErrMsgBox(this, u"分解はセット商品以外行う事は出来ません。");
        return;
    }
    if (nsLib::YesNoExcMsgBox(this, u"分解を行うと元に戻す事(分解取消)が出来ない可能性があります。\n処理を続行しますか？")
        != 0)
        return;
    // A copy: the division may add rows to Stock and read rows again.
    const UnicodeString goodsTurn = record->品番;
    if (!WarehousingForm || !WarehousingForm->DivideStock(goodsTurn, -1))
        return;
    if (ClsStockData* const held = Stock.GetStockDataFromGoodsTurn(goodsTurn)) {
        // Written already: a row that cannot be read back shows at the refresh below.
        static_cast<void>(Stock.ReloadStockData(held, true));
    }
    DispSelRowStockInf();
    DispLatestInfo(false, false);
}

bool TMainForm::StoreInventoryFlag(int row, ClsStockData& record, bool on)
{
    const nsLong previous = record.棚卸;
    const int col = DSets[dfInventory].GridCol;
    const auto show = [this, row, col](bool set) {
        if (col > 0)
            StockGrid->SetCells(col, row, set ? u"1"_s : UnicodeString());
    };
    // The flag alone is written, onto the row as stored now: what another copy wrote since
    // the list was read (a new 原価, a move to the trash) stays, and the sums follow it. The
    // command sets the flag whatever the list showed of it.
    ClsStockData flagged(record);
    flagged.棚卸 = on ? nsLong(1) : nsLong();
    ClsStockData unflagged(record);
    unflagged.棚卸 = on ? nsLong() : nsLong(1);
    show(on);
    const vcl::FailureWatch failure;
    // A movement's commit: it refuses a row another copy moved into the trash since this copy
    // read it, and reads the row again after any failure.
    UnicodeString trashed;
    ClsStockDataList::ChangeWrite written = ClsStockDataList::ChangeWrite::Failed;
    const bool stored = Tavrel::CommitMovement({.GoodsTurns = {record.品番}, .Trashed = &trashed}, [&] {
        written = Stock.UpdateChangedStockData(unflagged, flagged, false);
        return written == ClsStockDataList::ChangeWrite::Written;
    });
    if (stored) {
        record.棚卸 = flagged.棚卸; // the row itself was read again with its sums
        return true;
    }
    // A flag that is not stored is not shown either.
    record.棚卸 = previous;
    show(!previous.IsNull());
    if (written == ClsStockDataList::ChangeWrite::Gone || !trashed.isEmpty()) {
        // A copy: the drop frees the record.
        const UnicodeString goodsTurn = record.品番;
        SayRecordGone(goodsTurn, u"「棚卸」チェックを中止します。"_s);
        DropGoneRecord(goodsTurn);
    } else {
        nsLib::FailureMsgBox(this, u"棚卸の設定を保存できませんでした。", failure.Reason());
    }
    return false;
}

void TMainForm::CheckOnMenuClick(QObject* Sender)
{
    PopupMenu->close();
    const bool on = Sender == CheckOnMenu;
    std::set<int> rows;
    if (!StockGrid->isHidden())
        StockGrid->GetSelectRows(rows);
    for (const int row : rows)
        if (ClsStockData* const record = RecordOf(row))
            if (!StoreInventoryFlag(row, *record, on))
                break;
    UpdateTotals();
    StockGrid->Repaint();
}
