// Division of set goods: pieces of a set shipped out as a division row and each component
// taken back into stock as a reduction row, all in one transaction.
#include "movements/WarehousingFrm.h"

#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MovementCommit.h"
#include "model/SerialNumber.h"
#include "model/SetGoods.h"
#include "model/StockCountCheck.h"
#include "model/StockRowGone.h"
#include "model/StockSummary.h"
#include "model/StrToHan.h"
#include "model/masters/GoodsMaster.h"
#include "movements/DivideNumFrm.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Whether two lists of a set's components hold the same components with the same counts, in
// whatever order.
bool SameDivideComponents(std::vector<typCell> a, std::vector<typCell> b)
{
    if (a.size() != b.size())
        return false;
    const auto byGoods = [](const typCell& x, const typCell& y) { return x.子品番 < y.子品番; };
    std::ranges::sort(a, byGoods);
    std::ranges::sort(b, byGoods);
    return std::ranges::equal(a, b, [](const typCell& x, const typCell& y) {
        return x.子品番 == y.子品番 && x.個数.IsNull() == y.個数.IsNull() && x.個数.value == y.個数.value;
    });
}

} // namespace

bool TWarehousingForm::DivideStock(const UnicodeString& goodsTurn, double count)
{
    // The count is held against 在庫数 read just before the questions; when another copy moved
    // it before the commit held the file, the commit is rolled back and the set read again.
    for (;;) {
        ClsStockDataList local;
        if (!local.LoadFromGoodTurn(goodsTurn, false) || local.empty()) {
            nsLib::ErrMsgBox(this, u"品番[%s]の在庫情報取得に失敗しました。", goodsTurn);
            return false;
        }
        ClsStockData& set = local[0];
        const bool membersRead = set.LoadColony();
        if (!set.群体 || !membersRead || set.ColonyCells.size() < 2) {
            nsLib::ErrMsgBox(this, u"分解はセット商品以外行う事は出来ません。");
            return false;
        }
        // The count as its history gives it, read as the commit reads it again.
        const std::optional<nsDouble> counted = Tavrel::StockCountNow(goodsTurn);
        if (!counted) {
            nsLib::ErrMsgBox(this, u"品番[%s]の在庫情報取得に失敗しました。", goodsTurn);
            return false;
        }
        const double held = counted->IsNull() ? 0.0 : counted->value;
        if (count < 1) {
            if (!DivideNumForm)
                return false;
            DivideNumForm->LimitNum = held;
            if (DivideNumForm->ShowModal() != mrOk)
                return false;
            const nsDouble asked = Tavrel::TypedNumber(DivideNumForm->CellNumEdit->Text());
            count = asked.IsNull() ? 0.0 : asked.value;
        }
        if (count > held) {
            nsLib::ErrMsgBox(this, u"品番[%s]の在庫数[%s]より分解数が大きいです。\n分解数は在庫数以下に設定してください。",
                             goodsTurn, Tavrel::QuantityText(nsDouble(held)));
            return false;
        }
        const auto name = Tavrel::StockColumnDispName;
        if (nsLib::YesNoMsgBox(this, u"%s[%s] %s[%s]を分解してもよろしいですか", name(dfGoodsTurn), goodsTurn,
                               name(dfTradeName), set.商品名)
            != 0)
            return false;

        std::vector<UnicodeString> goods{goodsTurn};
        for (const typCell& cell : set.ColonyCells)
            goods.push_back(cell.子品番);
        bool divided = false;
        bool moved = false;
        bool recomposed = false;
        bool gone = false;
        // A row of the set or of its components another copy moved into the trash since this
        // copy read it: the commit refuses it.
        UnicodeString trashed;
        notedFailure_.reset();
        failureWatch_ = vcl::FailureWatch();
        try {
            divided = Tavrel::CommitMovement(
                {.GoodsTurns = goods,
                 .Sales = true,
                 .WarehousingHistory = &WarehousingHistory,
                 .CurrentStock = &CurrentStock,
                 .Trashed = &trashed},
                [&] {
                    // The set another copy deleted is divided no more.
                    const std::optional<bool> held = Tavrel::StockRowStored(goodsTurn);
                    if (!held)
                        return false;
                    if (!*held) {
                        gone = true; // told once everything is rolled back
                        return false;
                    }
                    std::optional<ClsStockData> now = Tavrel::StockRowNow(goodsTurn);
                    if (!now)
                        return false;
                    if (!Tavrel::StockCountIs(*now, *counted)) {
                        moved = true;
                        return false;
                    }
                    // The set is divided by its components as stored now, which must be the
                    // ones the person was asked on.
                    if (!now->LoadColony())
                        return false;
                    if (!now->群体 || !SameDivideComponents(now->ColonyCells, set.ColonyCells)) {
                        recomposed = true; // told once everything is rolled back
                        return false;
                    }
                    for (const typCell& cell : now->ColonyCells) {
                        if (!DivideAddStock(cell.子品番, cell.個数.value * count))
                            return false;
                    }
                    return ShipmentDivideStock(goodsTurn, count);
                });
        } catch (const Exception& e) {
            vcl::ReportFailure(e.Message); // for the failure box
        }
        if (gone || !trashed.isEmpty()) {
            const UnicodeString goneTurn = trashed.isEmpty() ? goodsTurn : trashed;
            notedFailure_.reset();
            nsLib::ErrMsgBox(this, u"%s\n分解を中止します。", Tavrel::StockRowGoneText(goneTurn));
            DropGoneRow(goneTurn);
            return false;
        }
        if (moved) {
            notedFailure_.reset(); // asked again from the counts read now
            continue;
        }
        if (recomposed) {
            notedFailure_.reset();
            nsLib::InfMsgBox(this, u"%s[%s]のセット商品構成は他のTavrelによって変更されました。\n変更後の構成で分解をやり直します。",
                             name(dfGoodsTurn), goodsTurn);
            continue; // asked again on the components stored now
        }
        if (!divided) {
            ShowNotedFailure(u"分解に関するデータベース操作に失敗しました。\n処理を中止します。"_s);
            return false;
        }
        return true;
    }
}

bool TWarehousingForm::DivideAddStock(const UnicodeString& goodsTurn, double quantity)
{
    LastWarehousedList.clear();
    if (!Stock.LoadFromGoodTurn(goodsTurn, true))
        return false;
    ClsStockData* const entry = Stock.GetStockDataFromGoodsTurn(goodsTurn);
    if (!entry)
        return false;
    const UnicodeString today = Tavrel::MovementDateText(vcl::Date());
    // The counter advances; the stored row keeps its own number.
    const int entrySerial = Tavrel::GetSerialNumber();
    if (entrySerial < 0)
        return false;
    entry->通し番号 = entrySerial;
    entry->仕入日 = today;

    ClsWarehousingHistory row;
    row.GoodsTurn = goodsTurn;
    const int serial = Tavrel::GetSerialNumber();
    if (serial < 0)
        return false;
    row.SerialNumber = serial;
    row.Supplier = SupplierEdit->GetText().trimmed();
    row.WarehousingCount = quantity;
    row.Date = today;
    row.Time = vcl::Now().toString(u"HHmmss"_s);
    row.ChargePerson = entry->担当者;
    row.Purchase = entry->仕入;
    row.PurchaseTax = entry->仕入税;
    row.Expense1 = entry->経費１;
    row.Expense2 = entry->経費２;
    row.Cost = entry->原価;
    row.Kind = whReturnToStock;
    if (!WarehousingHistory.Add(&row, true)) {
        NoteFailure(u"入庫履歴の追加に失敗しました。"_s);
        return false;
    }
    if (!Tavrel::UpdateStockingDay(goodsTurn, today) || !Stock.UpdateStockDataList(*entry, true, true, true)) {
        NoteFailure(u"在庫追加に失敗しました。"_s);
        return false;
    }
    // The division changes none of the component's values: its goods ID gets a master row when
    // it has none, and a stored row, another copy's edit included, stays as it is. The
    // component is back in stock even when its goods master row cannot be written.
    if (RateInf.ISUPDATEGOODSMASTER) {
        const typGoodsMasterData values = Tavrel::GoodsMasterDataFromStock(*entry);
        static_cast<void>(Tavrel::SaveChangedGoodsMaster(values, values));
    }
    if (!Tavrel::UpdateOneStockSummaryField(entry, true) || !Stock.ReloadStockData(entry, true))
        return false;
    LastWarehousedList.push_back(*entry);
    return true;
}

bool TWarehousingForm::ShipmentDivideStock(const UnicodeString& goodsTurn, double quantity)
{
    return ShipOutOfStock(goodsTurn, quantity, skDivision);
}
