#include "model/ItemHistorySnapshot.h"

#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/GoodsHistories.h"
#include "model/GoodsTurn.h"
#include "model/HistoryAmounts.h"
#include "model/HistorySumsByEngine.h"
#include "model/StockSummaryRead.h"
#include "model/StockSummarySql.h"
#include "platform/dao/Database.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Tavrel {

namespace {

// One goods number's figures as read under the lock.
struct HeldFigures {
    long long at = -1; // the write count they hold for; -1: none yet
    std::vector<ClsShipSummary> ships;
    std::vector<ClsWareSummary> wares;
    // The history they were worked out of, when it alone tells them and a row added to it
    // tells the new figures; none otherwise.
    std::optional<GoodsHistory> history;
    bool stockRow = false;
    // Or the sums the engine made of that history, which take a row added in the same way.
    std::optional<HistorySumsByEngine> engine;
};

struct Snapshot {
    const dao::Database* database = nullptr;
    std::unordered_map<UnicodeString, HeldFigures, GoodsTurnHash> figures;
    // The goods numbers whose sums the engine could not tell: read row by row at once the next
    // time, not summed in vain again.
    std::unordered_set<UnicodeString, GoodsTurnHash> notSummed;
};

// Of the thread whose commit holds it: a commit run off the window's thread (an import) keeps
// the window's own reads out of it.
std::optional<Snapshot>& Held()
{
    thread_local std::optional<Snapshot> snapshot;
    return snapshot;
}

// The held snapshot when it belongs to the connection open now.
Snapshot* Current()
{
    std::optional<Snapshot>& held = Held();
    if (!held)
        return nullptr;
    if (held->database != DB.GetDataBase()) {
        held->figures.clear();
        held->notSummed.clear();
        held->database = DB.GetDataBase();
    }
    return &*held;
}

void WorkOut(const UnicodeString& goodsNumber, HeldFigures& held)
{
    held.ships.clear();
    held.wares.clear();
    if (held.engine)
        held.engine->Entries(goodsNumber, held.ships, held.wares);
    else if (held.stockRow)
        SummaryEntriesOf(goodsNumber, *held.history, held.ships, held.wares);
}

bool Read(const UnicodeString& goodsNumber, HeldFigures& held, std::unordered_set<UnicodeString, GoodsTurnHash>& notSummed)
{
    const long long at = ProjectWriteCount();
    if (!notSummed.contains(goodsNumber)) {
        if (HistorySumsByEngine sums; sums.Sum(goodsNumber)) {
            held = HeldFigures{.at = at, .ships = {}, .wares = {}, .history = std::nullopt, .stockRow = false, .engine = std::move(sums)};
            WorkOut(goodsNumber, held);
            return true;
        }
        notSummed.insert(goodsNumber);
    }
    std::vector<ClsShipSummary> ships;
    std::vector<ClsWareSummary> wares;
    StockCosts costs;
    GoodsHistories histories;
    if (!ReadGoodsSummaryEntries({goodsNumber}, ships, wares, costs, histories))
        return false;
    held = HeldFigures{.at = at, .ships = std::move(ships), .wares = std::move(wares), .history = std::nullopt, .stockRow = false, .engine = std::nullopt};
    // A history read off alone keeps telling the figures as rows are added, when a warehousing
    // row is summed by its presence in it.
    const auto history = histories.find(goodsNumber);
    if (history != histories.end() && WaresBoundAsHistories()) {
        held.history = std::move(history->second);
        held.stockRow = costs.contains(goodsNumber);
    }
    return true;
}

// The row of the goods number with that ID as the history reads it (none when it is not
// there, or lies outside the bounds the history is read within).
bool ReadRow(bool shipment, const UnicodeString& goodsNumber, const UnicodeString& id, std::vector<HistoryAmounts>& rows)
{
    return shipment ? ReadSalesAmountsOfRow(goodsNumber, id, ShipmentCondition(), rows)
                    : ReadOwnWareAmountsOfRow(goodsNumber, id, rows);
}

// After a write touching the goods number, the figures held for write count `before`: those of
// another item hold for the count after it; the item's own are read again unless `putIn` puts the
// write into the history they hold (the reading back writes nothing, so they then hold for the
// count after it).
template <class PutIn>
void FiguresAfterWrite(const UnicodeString& goodsNumber, long long before, PutIn putIn)
{
    Snapshot* snapshot = Current();
    if (!snapshot)
        return;
    const long long now = ProjectWriteCount();
    for (auto& [goods, held] : snapshot->figures) {
        if (held.at != before)
            continue;
        if (!SameGoodsTurn(goods, goodsNumber)) {
            held.at = now; // another item's history
            continue;
        }
        held.at = -1; // read again unless the write goes in below
        if (goods != goodsNumber || (!held.history && !held.engine) || !putIn(held))
            continue;
        WorkOut(goods, held);
        held.at = ProjectWriteCount();
    }
}

} // namespace

ItemHistorySnapshot::ItemHistorySnapshot() : outermost_(!Held())
{
    if (outermost_)
        Held().emplace(Snapshot{.database = DB.GetDataBase(), .figures = {}, .notSummed = {}});
}

ItemHistorySnapshot::~ItemHistorySnapshot()
{
    if (outermost_)
        Held().reset();
}

std::optional<bool> SnapshotSums(const UnicodeString& goodsNumber, std::vector<ClsShipSummary>& ships,
                                 std::vector<ClsWareSummary>& wares)
{
    Snapshot* snapshot = Current();
    if (!snapshot) {
        // Outside a commit the engine's sums serve a window's reading once.
        HistorySumsByEngine sums;
        if (!sums.Sum(goodsNumber))
            return std::nullopt;
        sums.Entries(goodsNumber, ships, wares);
        return true;
    }
    HeldFigures& held = snapshot->figures[goodsNumber];
    if (held.at < 0 || held.at != ProjectWriteCount()) {
        if (!Read(goodsNumber, held, snapshot->notSummed)) {
            snapshot->figures.erase(goodsNumber);
            return false;
        }
    }
    ships = held.ships;
    wares = held.wares;
    return true;
}

WriteBesideHistories::WriteBesideHistories() : before_(ProjectWriteCount()) {}

WriteBesideHistories::~WriteBesideHistories()
{
    Snapshot* snapshot = Current();
    if (!snapshot)
        return;
    const long long now = ProjectWriteCount();
    for (auto& [goods, held] : snapshot->figures)
        if (held.at == before_)
            held.at = now;
}

void NoteMovementRowAdded(bool shipment, const UnicodeString& goodsNumber, const UnicodeString& id, long long before)
{
    FiguresAfterWrite(goodsNumber, before, [&](HeldFigures& held) {
        std::vector<HistoryAmounts> rows;
        if (!ReadRow(shipment, goodsNumber, id, rows) || rows.size() > 1 || (rows.size() == 1 && rows.front().GoodsTurn != goodsNumber))
            return false;
        if (rows.empty())
            return true;
        return held.engine ? held.engine->TakeIn(rows.front(), +1) : AddToHistory(*held.history, std::move(rows.front()));
    });
}

HistoryRowChange::HistoryRowChange(bool shipment, const UnicodeString& goodsNumber, const UnicodeString& id)
    : shipment_(shipment), goods_(goodsNumber), id_(id)
{
    Snapshot* snapshot = Current();
    if (!snapshot)
        return;
    const auto held = snapshot->figures.find(goodsNumber);
    if (held == snapshot->figures.end() || (!held->second.history && !held->second.engine)
        || held->second.at != ProjectWriteCount())
        return;
    if (ReadRow(shipment, goodsNumber, id, was_) && was_.size() <= 1)
        before_ = ProjectWriteCount();
}

void HistoryRowChange::Written()
{
    if (before_ < 0)
        return;
    FiguresAfterWrite(goods_, before_, [this](HeldFigures& held) {
        std::vector<HistoryAmounts> now;
        if (!ReadRow(shipment_, goods_, id_, now) || now.size() > 1)
            return false;
        const auto own = [this](const std::vector<HistoryAmounts>& rows) { return rows.empty() || rows.front().GoodsTurn == goods_; };
        if (!own(was_) || !own(now))
            return false;
        if (held.engine)
            return (was_.empty() || held.engine->TakeIn(was_.front(), -1)) && (now.empty() || held.engine->TakeIn(now.front(), +1));
        GoodsHistory& history = *held.history;
        // A change that cannot be put in leaves the history to be read again.
        if (!was_.empty() && !RemoveFromHistory(history, was_.front()))
            return false;
        return now.empty() || (!TiesInHistory(history, now.front()) && AddToHistory(history, now.front()));
    });
}

long long ProjectWriteCount()
{
    const dao::Database* database = DB.GetDataBase();
    return database ? database->WriteCount() : 0;
}

} // namespace Tavrel
