// Corrections of a history row in reference mode: a movement undone by deleting its row,
// the stock row read again by its goods number and its figures rewritten, all in one
// transaction; a bill or delivery note from a shipment row; and the movement buttons that
// hand over to the main window's commands.
#include "movements/WarehousingFrm.h"

#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/MovementCommit.h"
#include "model/SetGoods.h"
#include "model/StockSummary.h"
#include "model/StockValue.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementsLinks.h"
#include "movements/ShipmentCoverBox.h"
#include "platform/vcl/Exception.h"
#include "printing/DocumentFrm.h"

#include <QScopedValueRollback>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The links are std::function members that may be unset; calling an empty one throws
// std::bad_function_call, so an unset link becomes a no-op here.
void CallLink(const std::function<void()>& link)
{
    if (link)
        link();
}

} // namespace

// Every correction handler starts here: a null result means there is nothing to correct and the
// handler ends without a message. The rows can be replaced by a reload of the history, so a caller
// that goes on to a commit copies the row first.
const ClsWSHistory* TWarehousingForm::CorrectableRow() const
{
    if (ManageMode != 1 || !isVisible() || ShipmentGrid->isHidden())
        return nullptr;
    return Tavrel::HistoryRowObject(*ShipmentGrid, ShipmentGrid->Row());
}

// Repeats the loading steps of HistoryRefTimerTimer for the goods number already shown, without
// asking the main list for its selection. It runs both as the ReadAgain callback of the commits
// and after a stored correction.
void TWarehousingForm::ReloadHistoryNow()
{
    // Empty when the timer found no selected row, in which case it has cleared the grid too.
    if (CurrentGoodsTurn.isEmpty())
        return;
    Tavrel::LoadMergedHistory(CurrentGoodsTurn, WarehousingHistory, SalesHistory, MergedHistory);
    // CurrentStock can be null while CurrentGoodsTurn is still set: drawing the grid's total cell
    // takes the selection anew, and the commits are handed the pointer's address. The history is
    // then shown without a running count being taken.
    if (CurrentStock)
        Tavrel::TakeRunningStockCount(*CurrentStock, MergedHistory);
    Tavrel::SetGridShipmentData(MergedHistory, ShipmentGrid, 0);
}

// Last step inside a commit, run after the history row is deleted. A false return makes the commit
// fail as a whole. notFound is a format whose %s takes the goods number.
bool TWarehousingForm::RewriteSummaryOf(const UnicodeString& goodsTurn, const UnicodeString& notFound)
{
    // Read into a list of its own, so the entry held in Stock stays as it was until
    // ShowCorrectedStock rereads it. The empty test must come before fresh[0] is used.
    ClsStockDataList fresh;
    if (!fresh.LoadFromGoodTurn(goodsTurn, false) || fresh.empty()) {
        NoteFailure(vcl::Format(notFound, goodsTurn));
        return false;
    }
    // The message says the history was not deleted although Delete has already run; that holds
    // only because the false return has the deletion rolled back with everything else.
    if (!Tavrel::UpdateOneStockSummaryField(&fresh[0], true)) {
        NoteFailure(vcl::Format(u"品番[%s]の在庫情報を更新できませんでした。\n履歴は削除されていません。", goodsTurn));
        return false;
    }
    return true;
}

// Brings the screen in line with the database once a correction is stored; call it only after the
// commit succeeded. The held stock row is reread before the controls are filled, and the main
// window's list is told last.
void TWarehousingForm::ShowCorrectedStock(const UnicodeString& goodsTurn)
{
    // The quick sums of every goods number, as the list shows them.
    if (!AllSSList.SSLoad(UnicodeString()))
        nsDebug::sprintf(u"shipment sums not read again after a correction");
    // Loads by CurrentGoodsTurn, not by the argument.
    ReloadHistoryNow();
    if (ClsStockData* held = Stock.GetStockDataFromGoodsTurn(goodsTurn)) {
        // Written already; a reread that fails shows the row at the next refresh.
        static_cast<void>(Stock.ReloadStockData(held, true));
    }
    SetControlDataFromDesignatedGoodsTurn(goodsTurn);
    ShowSelectedRowAgain();
}

void TWarehousingForm::ShowSelectedRowAgain()
{
    const Tavrel::MovementsLinks& links = Tavrel::GetMovementsLinks();
    CallLink(links.DispSelRowStockInf);
    CallLink(links.UpdateSelRowStockData);
}

// ---------------------------------------------------------------------------------------------
// Shipment side

void TWarehousingForm::ShipmentCancelMenuClick()
{
    // Serves both 出庫取消 and 返品取消 in the shipment menu, so the question and failure texts are the
    // same for the two.
    DeleteShipmentSideRow(ShipmentSideCorrection::Cancel);
}

void TWarehousingForm::cancelPartsCancellationClick()
{
    DeleteShipmentSideRow(ShipmentSideCorrection::Parts);
}

void TWarehousingForm::CancelDivideMenuClick()
{
    DeleteShipmentSideRow(ShipmentSideCorrection::Divide);
}

// Shared path of the shipment menu's deletions. The checks and questions come first, outside the
// transaction; the commit then deletes the sales row and rewrites the stock summary, and the lists
// in memory follow only when that was stored. No count is subtracted here, unlike in
// DeleteWarehousingSideRow.
void TWarehousingForm::DeleteShipmentSideRow(ShipmentSideCorrection which)
{
    const ClsWSHistory* const selected = CorrectableRow();
    if (!selected)
        return;
    // Copies: the history is read again before the deletion is shown.
    const ClsWSHistory row = *selected;
    const bool parts = which == ShipmentSideCorrection::Parts;
    UnicodeString notFound;
    if (which == ShipmentSideCorrection::Divide) {
        // The held entry serves only to tell whether the goods are a set; the figures written
        // later come from a fresh read in RewriteSummaryOf.
        ClsStockData* const held = Stock.GetStockDataFromGoodsTurn(row.GoodsTurn);
        if (!held) {
            nsLib::ErrMsgBox(this, u"セット商品分解に伴う品番[%s]の在庫情報の取得に失敗しました。", row.GoodsTurn);
            return;
        }
        // Members that cannot be read keep the ones held.
        static_cast<void>(held->LoadColony());
        if (!held->群体) {
            nsLib::ErrMsgBox(this, u"セット商品で無い在庫に対しては分解取消を行う事は出来ません。");
            return;
        }
        // YesNoMsgBox gives 0 for yes, so any other answer leaves everything untouched.
        if (nsLib::YesNoMsgBox(this, u"選択分解履歴の取消をしてもよろしいですか？\n分解の取消の場合は、\nセットの履歴が消去されてその分の在庫数が増えます。\nセットを構成する商品の在庫数は変化しません。\n(※在庫情報の状態によっては処理が出来ない場合があります)")
            != 0)
            return;
        notFound = u"分解履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。"_s;
    } else {
        // What was taken back stays covered by the shipments, as the shipment window holds it.
        if (row.SalesData
            && !Tavrel::ShipmentLoweringAllowed(this, *row.SalesData, nsDouble(),
                                                u"品番[%s]の履歴の削除に失敗しました。\n削除は行われていません。"))
            return;
        if (nsLib::YesNoMsgBox(this, parts ? u"部品履歴の削除をしてもよろしいですか" : u"出庫履歴の削除をしてもよろしいですか")
            != 0)
            return;
        if (!row.IsShipment) {
            nsLib::ErrMsgBox(this, parts ? u"部品履歴の削除は行うことは出来ません。" : u"出庫履歴の削除は行うことは出来ません。");
            return;
        }
        notFound = parts ? u"部品履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。"_s
                         : u"出庫履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。"_s;
    }
    // The division branch has not looked at SalesData yet, and the other branch merely skips its
    // check when there is none. Without a sales record there is nothing to delete.
    if (!row.SalesData)
        return;
    // A copy of its own, because the history may be reloaded during the commit while Delete and
    // the later search of Sales still need these values.
    const ClsSalesData sales = *row.SalesData;

    // Clears what an earlier operation noted, so that the failure box speaks only of this one.
    notedFailure_.reset();
    failureWatch_ = vcl::FailureWatch();
    bool stored = false;
    UnicodeString trashed; // an item another copy moved into the trash since this copy read it
    try {
        // Only the sales side is named, since no warehousing row changes. stored stays false when
        // a step returns false or an exception ends the commit.
        stored = Tavrel::CommitMovement({.GoodsTurns = {row.GoodsTurn},
                                         .Sales = true,
                                         .CurrentStock = &CurrentStock,
                                         .ReadAgain = [this] { ReloadHistoryNow(); },
                                         .Trashed = &trashed},
                                        [&] {
                                            // Comes before the deletion. The empty second argument
                                            // is where the warehousing deletions pass their row's
                                            // ID; a shipment row has none to give.
                                            if (!CorrectedRowsStored(row.GoodsTurn, {}, vcl::Format(notFound, row.GoodsTurn)))
                                                return false;
                                            if (!RowDeleted(SalesHistory.Delete(&sales), u"出庫履歴の削除に失敗しました。"_s))
                                                return false;
                                            // Must follow the deletion, so that the summary is
                                            // rewritten without the deleted row.
                                            return RewriteSummaryOf(row.GoodsTurn, notFound);
                                        });
    } catch (const Exception& e) {
        // Caught here so that an exception ends in the same failure box as a false return instead
        // of leaving the menu handler.
        vcl::ReportFailure(e.Message); // for the failure box
    }
    // Goes before the test of stored, so that the failure box can take it into account.
    NoteTrashedItem(trashed);
    if (!stored) {
        ShowNotedFailure(u"出庫履歴の削除に失敗しました。"_s);
        return;
    }
    // The shipment list of the whole project holds the row no more.
    Sales.erase(std::remove_if(Sales.begin(), Sales.end(),
                               [&sales](const ClsSalesData& s) { return s.ID == sales.ID && Tavrel::SameGoodsTurn(s.GoodsTurn, sales.GoodsTurn); }),
                Sales.end());
    ShowCorrectedStock(row.GoodsTurn);
}

// Lends the modal document window a shipment and its stock entry for as long as it is open.
void TWarehousingForm::BillMenuClick()
{
    const ClsWSHistory* const row = CorrectableRow();
    if (!row)
        return;
    if (!row->IsShipment) {
        nsLib::ErrMsgBox(this, u"入庫履歴から請求書・納品書の作成を行うことは出来ません。");
        return;
    }
    ClsStockData* const held = Stock.GetStockDataFromGoodsTurn(row->GoodsTurn);
    if (!held) {
        nsLib::ErrMsgBox(this, u"請求書・納品書の作成に伴う品番[%s]の在庫情報の取得に失敗しました。", row->GoodsTurn);
        return;
    }
    if (!DocumentForm || !row->SalesData)
        return;
    // The window gets a pointer it can write through, so it works on a copy and the history row
    // stays unchanged.
    ClsSalesData sales = *row->SalesData;
    // Both rollbacks are declared after sales and so are destroyed before it: the window has its
    // former pointers back before the copy they replaced them with is gone.
    const QScopedValueRollback salesData(DocumentForm->SalesData, &sales);
    const QScopedValueRollback stockData(DocumentForm->StockData, held);
    DocumentForm->ShowModal();
}

// ---------------------------------------------------------------------------------------------
// Warehousing side

void TWarehousingForm::DeleteWHistMenuClick()
{
    // Serves 入庫取消, 取戻取消 and 棚卸取消; the stocktaking case is told apart later by the row's Kind.
    DeleteWarehousingSideRow(false);
}

void TWarehousingForm::cancelReductionMenuClick()
{
    DeleteWarehousingSideRow(true);
}

// Deletes a warehousing row and takes its count off the stock row in the same commit. reduction
// changes only the wording of questions and failures; the steps are the same.
void TWarehousingForm::DeleteWarehousingSideRow(bool reduction)
{
    const ClsWSHistory* const selected = CorrectableRow();
    if (!selected)
        return;
    const ClsWSHistory row = *selected;
    if (row.IsShipment) {
        nsLib::ErrMsgBox(this, reduction ? u"還元履歴の削除は行うことは出来ません。" : u"入庫履歴の削除は行うことは出来ません。");
        return;
    }
    if (nsLib::YesNoMsgBox(this, reduction ? u"選択されている還元履歴を削除してもよろしいですか"
                                           : u"選択されている入庫履歴を削除してもよろしいですか")
        != 0)
        return;
    const UnicodeString stockFailure = reduction ? u"還元履歴の削除に伴う在庫変更に失敗しました。"_s
                                                 : u"入庫履歴の削除に伴う在庫変更に失敗しました。"_s;

    notedFailure_.reset();
    failureWatch_ = vcl::FailureWatch();
    bool stored = false;
    UnicodeString trashed; // an item another copy moved into the trash since this copy read it
    try {
        stored = Tavrel::CommitMovement(
            {.GoodsTurns = {row.GoodsTurn},
             .WarehousingHistory = &WarehousingHistory,
             .CurrentStock = &CurrentStock,
             .ReadAgain = [this] { ReloadHistoryNow(); },
             .Trashed = &trashed},
            [&] {
                // Here the row's ID goes along, as the row to be deleted is a warehousing row.
                if (!CorrectedRowsStored(row.GoodsTurn, row.ID, stockFailure))
                    return false;
                // The counts fall by what the file held, not by what the grid showed.
                nsDouble stored;
                // Delete fills this inner stored with the deleted row's count. It hides the outer
                // bool of the same name, which receives the result of the whole commit.
                if (!RowDeleted(WarehousingHistory.Delete(row.ID, &stored),
                                reduction ? u"還元履歴の削除に失敗しました。"_s : u"入庫履歴の削除に失敗しました。"_s))
                    return false;
                // A row without a count takes nothing off, but is still deleted.
                const double removed = stored.IsNull() ? 0.0 : stored.value;
                // The row as stored now, so that a retry never corrects it twice.
                ClsStockDataList fresh;
                if (!fresh.LoadFromGoodTurn(row.GoodsTurn, false) || fresh.empty()) {
                    NoteFailure(stockFailure);
                    return false;
                }
                ClsStockData record = fresh[0];
                // Members that cannot be read leave the stored ones alone.
                static_cast<void>(record.LoadColony());
                // A stocktaking never raised 仕入個数; its counts come back from the history.
                if (row.Kind != whStocktaking) {
                    // With 3 pieces removed, 在庫数 10 becomes 7 and 仕入個数 12 becomes 9. An empty
                    // figure counts as 0.
                    const double stock = (record.在庫数.IsNull() ? 0.0 : record.在庫数.value) - removed;
                    record.在庫数 = stock;
                    record.仕入個数 = (record.仕入個数.IsNull() ? 0.0 : record.仕入個数.value) - removed;
                    // Computed from the lowered count, so the stock value matches the 在庫数 written
                    // with it.
                    record.在庫金額 = Tavrel::StockValue(record.原価, stock);
                }
                UnicodeString latest;
                // Asked after the deletion, so the removed row's day no longer counts. It applies
                // to a stocktaking row as well, whose counts are left alone above.
                if (!Tavrel::GetLatestWarehousingDay(row.GoodsTurn, latest)) {
                    NoteFailure(stockFailure);
                    return false;
                }
                record.仕入日 = latest;
                if (!Stock.UpdateStockDataList(record, false, true, true)) {
                    NoteFailure(stockFailure);
                    return false;
                }
                return true;
            });
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message); // for the failure box
    }
    NoteTrashedItem(trashed);
    if (!stored) {
        ShowNotedFailure(stockFailure);
        return;
    }
    ShowCorrectedStock(row.GoodsTurn);
}

// Undoes a synthesis by deleting the set's warehousing row. Only the set's own goods number takes
// part in the commit, so the components keep their counts, as the question tells the user.
void TWarehousingForm::CancelSynthesisMenuClick()
{
    const ClsWSHistory* const selected = CorrectableRow();
    if (!selected)
        return;
    const ClsWSHistory row = *selected;
    if (nsLib::YesNoMsgBox(this, u"選択合成履歴の取消をしてもよろしいですか？\n合成の取消の場合は、\nセットの履歴が消去されてその分の在庫数が減ります。\nセットを構成する商品の在庫数は変化しません。\n(※在庫情報の状態によっては処理が出来ない場合があります)")
        != 0)
        return;
    notedFailure_.reset();
    failureWatch_ = vcl::FailureWatch();
    bool stored = false;
    UnicodeString trashed; // an item another copy moved into the trash since this copy read it
    try {
        stored = Tavrel::CommitMovement({.GoodsTurns = {row.GoodsTurn},
                                         .WarehousingHistory = &WarehousingHistory,
                                         .CurrentStock = &CurrentStock,
                                         .ReadAgain = [this] { ReloadHistoryNow(); },
                                         .Trashed = &trashed},
                                        [&] {
                                            if (!CorrectedRowsStored(row.GoodsTurn, row.ID, u"入庫履歴の削除に失敗しました。"_s))
                                                return false;
                                            // The removed count is not asked for, because
                                            // RewriteSummaryOf rewrites the summary instead of
                                            // subtracting from it.
                                            if (!RowDeleted(WarehousingHistory.Delete(row.ID), u"入庫履歴の削除に失敗しました。"_s))
                                                return false;
                                            return RewriteSummaryOf(
                                                row.GoodsTurn, u"出庫履歴の削除に伴う品番[%s]の在庫情報の取得に失敗しました。"_s);
                                        });
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message); // for the failure box
    }
    NoteTrashedItem(trashed);
    if (!stored) {
        ShowNotedFailure(u"入庫履歴の削除に失敗しました。"_s);
        return;
    }
    ShowCorrectedStock(row.GoodsTurn);
}

// ---------------------------------------------------------------------------------------------
// Movement buttons

void TWarehousingForm::ShipmentBtnClick(QObject*)
{
    CallLink(Tavrel::GetMovementsLinks().ShipmentBtnClick);
}

void TWarehousingForm::ShipmentReferenceBtnClick(QObject*)
{
    CallLink(Tavrel::GetMovementsLinks().ShipmentReferenceBtnClick);
}

// Mind the names: this button runs the main window's WareHousingReturnBtnClick, while
// ShipmentReturnBtn runs ShipmentReturnBtnClick.
void TWarehousingForm::ShipmentReturnSubBtnClick(QObject*)
{
    CallLink(Tavrel::GetMovementsLinks().WareHousingReturnBtnClick);
}

void TWarehousingForm::ShipmentReturnBtnClick(QObject*)
{
    CallLink(Tavrel::GetMovementsLinks().ShipmentReturnBtnClick);
}
