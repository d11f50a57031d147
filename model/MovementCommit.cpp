#include "model/MovementCommit.h"

#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/ItemHistorySnapshot.h"
#include "model/StockRowGone.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace {

std::function<void()>& BeforeCommit()
{
    static std::function<void()> step;
    return step;
}

// Whether a row's goods number is one of the goods numbers as the store compares them: a row
// under another case of one of them is one of its rows.
bool OneOf(const std::set<UnicodeString>& goods, const UnicodeString& goodsTurn)
{
    return std::any_of(goods.begin(), goods.end(),
                       [&goodsTurn](const UnicodeString& g) { return Tavrel::SameGoodsTurn(g, goodsTurn); });
}

// The rows of a list that belong to the goods numbers, and where the first of them stood.
template <class List>
struct HeldRows {
    std::vector<typename List::value_type> rows;
    std::set<UnicodeString> goods; // the goods numbers the list held rows of
};

template <class List>
HeldRows<List> NoteRows(const List& list, const std::set<UnicodeString>& goods)
{
    HeldRows<List> held;
    const auto ofGoods = [&goods](const auto& row) { return OneOf(goods, row.GoodsTurn); };
    // Sized once: an item's long history is copied without the copy growing under it.
    held.rows.reserve(static_cast<std::size_t>(std::count_if(list.begin(), list.end(), ofGoods)));
    for (const auto& row : list) {
        if (ofGoods(row)) {
            held.rows.push_back(row);
            held.goods.insert(row.GoodsTurn);
        }
    }
    return held;
}

// Takes the goods numbers' rows out of the list and puts in their place the rows read now,
// or, when they cannot be read, the rows held before the writes (the rollback gave the file
// back what it held then).
template <class List, class Read>
void ReadRowsAgain(List& list, const std::set<UnicodeString>& goods, const HeldRows<List>& held, Read read,
                   const char16_t* what)
{
    const auto touched = [&goods](const auto& row) { return OneOf(goods, row.GoodsTurn); };
    const auto first = std::find_if(list.begin(), list.end(), touched);
    const auto at = first - list.begin();
    list.erase(std::remove_if(list.begin(), list.end(), touched), list.end());
    List fresh;
    if (held.goods.empty()) {
        // Nothing of these goods numbers was held: nothing is read in.
    } else if (read(fresh, std::vector<UnicodeString>(held.goods.begin(), held.goods.end()))) {
        fresh.erase(std::remove_if(fresh.begin(), fresh.end(),
                                   [&held](const auto& row) { return !OneOf(held.goods, row.GoodsTurn); }),
                    fresh.end());
    } else {
        nsDebug::sprintf(u"%s not read again: the rows held before are kept", what);
        fresh.assign(held.rows.begin(), held.rows.end());
    }
    const auto position = std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(list.size()));
    list.insert(list.begin() + position, fresh.begin(), fresh.end());
}

// What the lists held of the goods numbers before the writes, and their reading again.
class NotedLists {
public:
    explicit NotedLists(const Tavrel::MovementLists& lists)
        : lists_(lists), goods_(lists.GoodsTurns.begin(), lists.GoodsTurns.end())
    {
        goods_.erase(UnicodeString());
        if (lists_.Stock) {
            for (const UnicodeString& goodsTurn : goods_)
                if (const ClsStockData* record = ::Stock.GetStockDataFromGoodsTurn(goodsTurn))
                    stock_.push_back(std::make_unique<ClsStockData>(*record));
        }
        if (lists_.Sales)
            sales_ = NoteRows(::Sales, goods_);
        if (lists_.WarehousingHistory)
            history_ = NoteRows(*lists_.WarehousingHistory, goods_);
        if (lists_.Inputs)
            inputs_ = Inpts;
        if (lists_.CurrentStock && *lists_.CurrentStock)
            currentGoodsTurn_ = (*lists_.CurrentStock)->品番;
    }

    // Never throws: the failure that called for it goes on to the caller.
    void ReadAgain() const noexcept
    {
        try {
            if (lists_.Stock)
                ReadStockAgain();
            if (lists_.Sales) {
                ReadRowsAgain(::Sales, goods_, sales_,
                              [](ClsSalesDataList& out, const std::vector<UnicodeString>& goods) {
                                  return out.LoadOfGoodsTurns(goods);
                              },
                              u"shipment rows");
            }
            if (lists_.WarehousingHistory) {
                ReadRowsAgain(*lists_.WarehousingHistory, goods_, history_,
                              [](ClsWarehousingHistoryList& out, const std::vector<UnicodeString>& goods) {
                                  return out.LoadWareHistOfGoodsTurns(goods);
                              },
                              u"warehousing history");
            }
            if (lists_.Inputs && !Inpts.Load()) {
                nsDebug::sprintf(u"remembered inputs not read again: the ones held before are kept");
                Inpts = inputs_;
            }
            if (lists_.CurrentStock && *lists_.CurrentStock)
                *lists_.CurrentStock = ::Stock.GetStockDataFromGoodsTurn(currentGoodsTurn_);
            if (lists_.ReadAgain)
                lists_.ReadAgain();
        } catch (const std::exception& e) {
            nsDebug::sprintf(u"lists not read again after a failed movement: %s", QString::fromUtf8(e.what()));
        } catch (...) {
            nsDebug::sprintf(u"lists not read again after a failed movement");
        }
    }

private:
    const ClsStockData* HeldRecord(const UnicodeString& goodsTurn) const
    {
        const auto found = std::find_if(stock_.begin(), stock_.end(),
                                        [&goodsTurn](const auto& record) { return Tavrel::SameGoodsTurn(record->品番, goodsTurn); });
        return found == stock_.end() ? nullptr : found->get();
    }

    void ReadStockAgain() const
    {
        const std::vector<UnicodeString> goods(goods_.begin(), goods_.end());
        if (!Tavrel::LoadGoodsSummaries(AllSSList, AllWSList, goods))
            nsDebug::sprintf(u"sums not read again after a failed movement");
        for (const UnicodeString& goodsTurn : goods) {
            const ClsStockData* held = HeldRecord(goodsTurn);
            if (!held) {
                // A record the writes added goes; the list did not show this goods number.
                while (::Stock.EraseGoodsTurn(goodsTurn)) {
                }
                continue;
            }
            ClsStockData* record = ::Stock.GetStockDataFromGoodsTurn(goodsTurn);
            if (!record)
                record = &::Stock.push_back(*held); // the writes took it out of the list
            // Components are read when asked for: those held before are the file's again.
            record->ColonyCells = held->ColonyCells;
            if (!::Stock.ReloadStockData(record, true)) {
                nsDebug::sprintf(u"stock [%s] not read again: the record held before is kept", goodsTurn);
                record->CopyMe(*held);
            }
        }
    }

    const Tavrel::MovementLists& lists_;
    std::set<UnicodeString> goods_;
    std::vector<std::unique_ptr<ClsStockData>> stock_;
    HeldRows<ClsSalesDataList> sales_;
    HeldRows<ClsWarehousingHistoryList> history_;
    ClsInputDataList inputs_;
    UnicodeString currentGoodsTurn_;
};

// Inside the commit's transaction: true when no row the movement acts on as this copy read it
// was moved into the trash box by another copy since; false when one was, or when that
// cannot be read.
bool NoneTrashedSinceRead(const Tavrel::MovementLists& lists)
{
    const std::optional<std::vector<UnicodeString>> trashed = Tavrel::RowsTrashedSinceRead(lists.GoodsTurns);
    if (!trashed)
        return false;
    if (trashed->empty())
        return true;
    vcl::ReportFailure(Tavrel::StockRowGoneText(trashed->front()));
    if (lists.Trashed)
        *lists.Trashed = trashed->front();
    return false;
}

} // namespace

namespace Tavrel {

bool CommitMovement(const MovementLists& lists, const std::function<bool()>& writes)
{
    const NotedLists noted(lists);
    bool committed = false;
    try {
        // One that was not committed is rolled back before anything is read again.
        committed = WriteInTransaction(DB, [&writes, &lists] {
            if (!NoneTrashedSinceRead(lists))
                return false;
            // Every step asks the items' figures of the one reading under the lock.
            const ItemHistorySnapshot snapshot;
            if (!writes())
                return false;
            if (const auto& before = BeforeCommit())
                before();
            return true;
        });
    } catch (...) {
        noted.ReadAgain();
        throw;
    }
    if (!committed) {
        nsDebug::sprintf(u"movement not committed: its lists are read again");
        noted.ReadAgain();
    }
    return committed;
}

std::function<void()> SetBeforeMovementCommit(std::function<void()> step)
{
    return std::exchange(BeforeCommit(), std::move(step));
}

} // namespace Tavrel
